#pragma once
// A record of the kinds on custom abutments on teeth 14 and 16 over their stumps (waxupfixture)
// with merged crowns (open domes that cover the stumps), an object under id 0 that is none of the
// record's and every question answered Yes.  `Jaw` is the kind-16 record with every message
// recorded; its `ToScrewAccess` walks it out of "Edit Emergency Profile" (the crowns merged, the
// pillars made) and stands a pillar along +z on each stump.

#include "StumpJaw.h"
#include "TestSupport.h"
#include "xBarCustomAbutmentReconstruction.h"

#include <memory>
#include <string>

namespace barjaw {

// A merged crown over a stump: the open dome of rim radius 3.5 drawn up to `height`, so that it
// covers the stump (4 high) everywhere.  A round dome would be pierced by the stump's top and the
// crown closed on its bottom would cross itself, which no boolean takes.
inline vtkSmartPointer<vtkPolyData> CrownOverStump(double cx, double height = 5.6) {
  constexpr double kRim = 3.5;
  auto crown = shrinkfixture::Dome(cx, kRim);
  for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i) {
    double p[3];
    crown->GetPoint(i, p);
    crown->GetPoints()->SetPoint(i, p[0], p[1], p[2] * height / kRim);
  }
  return crown;
}

// The record of kind `Record` on the two stumps with their merged crowns and object 0.
template <class Record>
struct ImplantJaw : stumpjaw::StumpJaw<Record> {
  explicit ImplantJaw(std::unique_ptr<Record> made) : stumpjaw::StumpJaw<Record>(std::move(made)) {
    for (int i = 0; i < 2; ++i) {
      const int tooth = waxupfixture::kTeeth[i];
      const int id =
          waxupfixture::AddLabel(*this->runtime.document, "Crown", 5, CrownOverStump(waxupfixture::kToothX[i]))
              ->GetId();
      this->record.CrownMergedId[tooth] = id;
      this->record.CrownBottoms.at(tooth)->MergedId = id;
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

using stumpjaw::Changed;

}  // namespace barjaw
