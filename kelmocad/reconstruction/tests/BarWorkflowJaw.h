#pragma once
// A record of the kinds on custom abutments on teeth 14 and 16 over their stumps (waxupfixture)
// with placed crowns (PlacedCrowns.h) and merged ones (open domes that cover the stumps), an
// object under id 0 that is none of the record's and every question answered Yes.  `Jaw` is the
// kind-16 record with every message recorded; its `ToScrewAccess` walks it out of "Edit
// Emergency Profile" (the crowns merged, the pillars made) and stands a pillar along +z on each
// stump.

#include "PlacedCrowns.h"
#include "StumpJaw.h"
#include "TestSupport.h"
#include "xBarCustomAbutmentReconstruction.h"

#include <memory>
#include <string>

namespace barjaw {

// The record of kind `Record` on the two stumps with their placed and merged crowns and object 0.
template <class Record>
struct ImplantJaw : stumpjaw::StumpJaw<Record> {
  explicit ImplantJaw(std::unique_ptr<Record> made) : stumpjaw::StumpJaw<Record>(std::move(made)) {
    for (int i = 0; i < 2; ++i) {
      const int tooth = waxupfixture::kTeeth[i];
      const int id =
          waxupfixture::AddLabel(*this->runtime.document, "Crown", 5, shrinkfixture::CrownOverStump(waxupfixture::kToothX[i]))
              ->GetId();
      this->record.CrownMergedId[tooth] = id;
      this->record.CrownBottoms.at(tooth)->MergedId = id;
    }
    placedcrowns::Place(*this->runtime.document, this->record);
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
