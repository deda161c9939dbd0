#pragma once
// xCrownBridgeMockupReconstruction: so far a record that writes and reads its element
// "CrownBridgeMockupReconstruction", with the landmark teeth of its "Teeth Landmark" step.

#include "xITeethLandmarkReconstruction.h"
#include "xReconstructionRecord.h"

class xCrownBridgeMockupReconstruction : public xReconstructionRecord, public xITeethLandmarkReconstruction {
 public:
  xCrownBridgeMockupReconstruction() : xReconstructionRecord(QStringLiteral("CrownBridgeMockupReconstruction")) {}

  // The landmark teeth among all teeth.
  std::vector<xToothInfo*> GetLandmarkTeeth() const override { return PickLandmarkTeethOf(GetTeeth()); }

  // Step 1 ("Teeth Landmark") is left only once the landmarks are placed.
  bool CanGoNext(QString& message, int option) override {
    return GetWizardStep() == 1 ? CheckLandmarkStep(message) : xReconstructionRecord::CanGoNext(message, option);
  }
};
