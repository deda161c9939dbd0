#pragma once
// A record of the kinds on custom abutments on teeth 14 and 16 over their stumps (waxupfixture)
// with merged crowns (open domes over the stumps), an object under id 0 that is none of the
// record's and every question answered Yes.  `Jaw` is the kind-16 record with every message
// recorded; its `ToScrewAccess` walks it out of "Edit Emergency Profile" (the crowns merged, the
// pillars made) and stands a pillar along +z on each stump.

#include "../crownbridge/tests/WaxupFixture.h"
#include "TestSupport.h"
#include "xBarCustomAbutmentReconstruction.h"
#include "xPillar.h"

#include <vtkTransform.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace barjaw {

// The record of kind `Record` on the two stumps with their merged crowns and object 0.
template <class Record>
struct ImplantJaw {
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  std::unique_ptr<Record> owned;
  Record& record;
  waxupfixture::Arch arch;

  explicit ImplantJaw(std::unique_ptr<Record> made)
      : owned(std::move(made)), record(*owned), arch(*runtime.document, record) {
    runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    runtime.document->AddObject(std::make_shared<xMeshLabel>("Zero", 5, 0, shrinkfixture::Ball(40, 0, 1), false), false);
    for (int i = 0; i < 2; ++i) {
      const int tooth = waxupfixture::kTeeth[i];
      const int id = waxupfixture::AddLabel(*runtime.document, "Crown", 5, shrinkfixture::Dome(waxupfixture::kToothX[i], 3.5))
                         ->GetId();
      record.CrownMergedId[tooth] = id;
      record.CrownBottoms.at(tooth)->MergedId = id;
    }
  }
  xMeshLabel* Find(int id) const { return runtime.document->FindMeshLabelById(id); }
  // Object id -> kind of every document object.
  std::map<int, int> Kinds() const {
    std::map<int, int> kinds;
    for (const auto& object : runtime.document->GetObjects()) kinds[object->GetId()] = object->GetKind();
    return kinds;
  }
  // A screw-access pillar on each stump, standing on its margin plane along +z.
  void StandPillars() {
    for (int i = 0; i < 2; ++i) {
      auto pillar = std::make_shared<xPillar>(nullptr, true);
      pillar->GetTransform()->Translate(waxupfixture::kToothX[i], 0, 0);
      record.Pillars[waxupfixture::kTeeth[i]] = pillar;
    }
  }
};

struct Jaw : ImplantJaw<xBarCustomAbutmentReconstruction> {
  vltest::MessageRecorder messages;

  Jaw() : ImplantJaw(std::make_unique<xBarCustomAbutmentReconstruction>("Bar", "{lib}", 16)) {}
  void ToScrewAccess() {
    record.SetWizardStep(5);
    record.NextStep(0);
    ASSERT_EQ(record.GetWizardStep(), 6) << Told();
    StandPillars();
  }
  std::string Told() const {
    return messages.Messages().empty() ? std::string() : messages.Messages().back().text.toStdString();
  }
};

// The kinds of the objects added or taken between two states.
inline std::multiset<int> Changed(const std::map<int, int>& before, const std::map<int, int>& after) {
  std::multiset<int> kinds;
  for (const auto& entry : after)
    if (!before.count(entry.first)) kinds.insert(entry.second);
  for (const auto& entry : before)
    if (!after.count(entry.first)) kinds.insert(entry.second);
  return kinds;
}

}  // namespace barjaw
