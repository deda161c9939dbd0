/*
 * Implements the pillar interface in memory, so that a test can see which teeth a tool changed and
 * in what order. The list setters note each tooth and hand its pillar or spacer to the single
 * setters, which count and store the parameters; direct calls to the single setters are therefore
 * counted but appear in no list order. Teeth are the keys of both lookup maps, and a tooth without
 * an entry yields null, which the single setters ignore.
 */
#pragma once
// A provisional's pillars and spacers for teeth 14, 15 and 16, behind the interface the pillar
// tool reaches them through, with counters of every regeneration: each pillar and spacer that
// gets new values counts one, and the teeth of every list apply are kept in order.  Pillar k
// stands at x = 10 k along +z; a tooth may be left without pillar or spacer.

#include "xILProvisionalReconstruction.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"

#include <vtkTransform.h>

#include <map>
#include <memory>
#include <vector>

struct PillarReconstructionFixture : xIPillarReconstruction {
  // Ids are the positions 0, 1, 2 in the list, whatever tooth numbers are passed.
  explicit PillarReconstructionFixture(std::vector<int> numbers = {4, 5, 6}, bool withPillars = true,
                                       bool withSpacers = true) {
    for (size_t k = 0; k < numbers.size(); ++k) {
      auto tooth = std::make_unique<xToothInfo>(1, numbers[k], QString(), 0);
      tooth->SetId(static_cast<int>(k));
      if (withPillars) {
        auto pillar = std::make_unique<xPillar>(nullptr, true);
        pillar->GetTransform()->Translate(10.0 * double(k), 0, 0);
        // The maps are keyed by the tooth's address. Moving the unique_ptr into teeth afterwards
        // leaves the tooth where it is, so the key stays valid.
        pillarOf[tooth.get()] = std::move(pillar);
      }
      if (withSpacers) {
        auto spacer = std::make_unique<xSpacer>(nullptr);
        spacer->GetPlacementTransform()->Translate(10.0 * double(k), 0, 0);
        spacerOf[tooth.get()] = std::move(spacer);
      }
      teeth.push_back(std::move(tooth));
    }
  }

  // Takes the position, not the tooth number: 0 is tooth 14 by default. The index is not checked.
  xToothInfo* Tooth(size_t k) const { return teeth[k].get(); }
  std::vector<xToothInfo*> AllTeeth() const {
    std::vector<xToothInfo*> out;
    for (const auto& tooth : teeth) out.push_back(tooth.get());
    return out;
  }
  xPillar* Pillar(size_t k) const { return GetPillar(Tooth(k)); }
  xSpacer* Spacer(size_t k) const { return GetSpacer(Tooth(k)); }
  // The bag the step panels hand the factory.
  std::unique_ptr<xObject> Bag() {
    auto bag = std::make_unique<xObject>();
    // The cast to the interface decides which address is stored; a reader has to take it back as
    // the same type.
    bag->SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xIPillarReconstruction*>(this)));
    return bag;
  }
  // One list apply to three teeth that all have pillars adds 3; a tooth without one adds nothing.
  int Regenerations() const {
    int sum = 0;
    for (const auto& entry : pillarRegenerations) sum += entry.second;
    for (const auto& entry : spacerRegenerations) sum += entry.second;
    return sum;
  }

  void SetPillarsParams(const std::vector<xToothInfo*>& list, const xPillarParameters& params) override {
    for (xToothInfo* tooth : list) {
      // Noted before the lookup, so a tooth without a pillar still appears in the order although
      // no regeneration is counted for it. A tooth listed twice is noted and counted twice.
      pillarListOrder.push_back(tooth);
      SetPillarParams(GetPillar(tooth), params);
    }
  }
  void SetPillarParams(xPillar* pillar, const xPillarParameters& params) override {
    if (!pillar) return;
    // The first access creates the counter at 0, so pillars never touched have no entry.
    ++pillarRegenerations[pillar];
    pillar->SetParams(params);
  }
  // Walks the teeth rather than the map, whose order follows addresses and could differ from run
  // to run.
  std::vector<xPillar*> GetPillars() const override {
    std::vector<xPillar*> out;
    for (const auto& tooth : teeth)
      if (xPillar* pillar = GetPillar(tooth.get())) out.push_back(pillar);
    return out;
  }
  xPillar* GetPillar(const xToothInfo* tooth) const override {
    // A lookup by find adds no entry for an unknown or null tooth, as the index operator would.
    const auto found = pillarOf.find(tooth);
    return found == pillarOf.end() ? nullptr : found->second.get();
  }
  void SetSpacersParams(const std::vector<xToothInfo*>& list, const xSpacerParameters& params) override {
    for (xToothInfo* tooth : list) {
      spacerListOrder.push_back(tooth);
      SetSpacerParams(GetSpacer(tooth), params);
    }
  }
  // Counts even when the new values equal the old ones.
  void SetSpacerParams(xSpacer* spacer, const xSpacerParameters& params) override {
    if (!spacer) return;
    ++spacerRegenerations[spacer];
    spacer->SetParams(params);
  }
  std::vector<xSpacer*> GetSpacers() const override {
    std::vector<xSpacer*> out;
    for (const auto& tooth : teeth)
      if (xSpacer* spacer = GetSpacer(tooth.get())) out.push_back(spacer);
    return out;
  }
  xSpacer* GetSpacer(const xToothInfo* tooth) const override {
    const auto found = spacerOf.find(tooth);
    return found == spacerOf.end() ? nullptr : found->second.get();
  }

  // Owns the teeth whose addresses the maps use as keys; declared before them, it is destroyed
  // after them.
  std::vector<std::unique_ptr<xToothInfo>> teeth;
  std::map<const xToothInfo*, std::unique_ptr<xPillar>> pillarOf;
  std::map<const xToothInfo*, std::unique_ptr<xSpacer>> spacerOf;
  // The counters and order lists hold plain pointers and are never reset here, so a test that
  // needs a fresh count clears them or compares with an earlier sum.
  std::map<xPillar*, int> pillarRegenerations;
  std::map<xSpacer*, int> spacerRegenerations;
  std::vector<xToothInfo*> pillarListOrder;
  std::vector<xToothInfo*> spacerListOrder;
};
