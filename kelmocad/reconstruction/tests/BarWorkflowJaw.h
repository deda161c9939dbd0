#pragma once
// A kind-16 record on teeth 14 and 16 over their stumps (waxupfixture) with merged crowns (open
// domes over the stumps), an object under id 0 that is none of the record's, every question
// answered Yes and every message recorded.  `ToScrewAccess` walks it out of "Edit Emergency
// Profile" (the crowns merged, the pillars made) and stands a pillar along +z on each stump.  The
// caller makes the Qt application first (vltest::App()).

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

struct Jaw {
  CADRuntimeFixture runtime;
  std::unique_ptr<xBarCustomAbutmentReconstruction> owned =
      std::make_unique<xBarCustomAbutmentReconstruction>("Bar", "{lib}", 16);
  xBarCustomAbutmentReconstruction& record = *owned;
  waxupfixture::Arch arch{*runtime.document, record};
  vltest::MessageRecorder messages;

  Jaw() {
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
  void ToScrewAccess() {
    record.SetWizardStep(5);
    record.NextStep(0);
    ASSERT_EQ(record.GetWizardStep(), 6) << Told();
    for (int i = 0; i < 2; ++i) {
      auto pillar = std::make_shared<xPillar>(nullptr, true);
      pillar->GetTransform()->Translate(waxupfixture::kToothX[i], 0, 0);
      record.Pillars[waxupfixture::kTeeth[i]] = pillar;
    }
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
