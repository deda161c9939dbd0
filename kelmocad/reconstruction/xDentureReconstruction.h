#pragma once
// xDentureReconstruction: so far a record that writes and reads its element
// "DentureReconstruction", with the landmark teeth of its "Teeth Landmark" step (from the jaw
// with more teeth).

#include "xITeethLandmarkReconstruction.h"
#include "xReconstructionRecord.h"

class xDentureReconstruction : public xReconstructionRecord, public xITeethLandmarkReconstruction {
 public:
  xDentureReconstruction() : xReconstructionRecord(QStringLiteral("DentureReconstruction")) {}

  // The landmark teeth of the jaw with more teeth (the lower jaw on a tie).
  std::vector<xToothInfo*> GetLandmarkTeeth() const override {
    const std::vector<xToothInfo*> upper = GetTeethOfJaw(1);
    const std::vector<xToothInfo*> lower = GetTeethOfJaw(0);
    return PickLandmarkTeeth(upper.size() > lower.size() ? upper : lower);
  }

  // Step 1 ("Teeth Landmark") is left only once the landmarks are placed.
  bool CanGoNext(QString& message, int option) override {
    return GetWizardStep() == 1 ? CheckLandmarkStep(message) : xReconstructionRecord::CanGoNext(message, option);
  }
};
