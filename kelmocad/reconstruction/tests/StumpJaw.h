#pragma once
// A record on teeth 14 and 16 over their stumps (waxupfixture) with an object under id 0 that is
// none of the record's and every question answered Yes: the set-up the step tests of the waxup
// bridge and of the kinds on custom abutments share.  `StandPillars` stands a screw-access pillar
// along +z on each stump; `Kinds` and `Changed` tell which objects a move added or took.

#include "../crownbridge/tests/WaxupFixture.h"
#include "TestSupport.h"
#include "xPillar.h"

#include <vtkTransform.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace stumpjaw {

// The record of kind `Record` on the two stumps with object 0.
template <class Record>
struct StumpJaw {
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  std::unique_ptr<Record> owned;
  Record& record;
  waxupfixture::Arch arch;

  explicit StumpJaw(std::unique_ptr<Record> made) : owned(std::move(made)), record(*owned), arch(*runtime.document, record) {
    runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    runtime.document->AddObject(std::make_shared<xMeshLabel>("Zero", 5, 0, shrinkfixture::Ball(40, 0, 1), false), false);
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

// The kinds of the objects added or taken between two states.
inline std::multiset<int> Changed(const std::map<int, int>& before, const std::map<int, int>& after) {
  std::multiset<int> kinds;
  for (const auto& entry : after)
    if (!before.count(entry.first)) kinds.insert(entry.second);
  for (const auto& entry : before)
    if (!after.count(entry.first)) kinds.insert(entry.second);
  return kinds;
}

}  // namespace stumpjaw
