#pragma once
// xDigitalWaxupReconstruction: so far a record that writes and reads its element
// "DigitalWaxupReconstruction", with the landmark teeth of its "Teeth Landmark" step.

#include "xITeethLandmarkReconstruction.h"
#include "xReconstructionRecord.h"

class xDigitalWaxupReconstruction : public xReconstructionRecord, public xITeethLandmarkReconstruction {
 public:
  xDigitalWaxupReconstruction() : xReconstructionRecord(QStringLiteral("DigitalWaxupReconstruction")) {}

  // The landmark teeth among all teeth.
  std::vector<xToothInfo*> GetLandmarkTeeth() const override {
    std::vector<xToothInfo*> teeth;
    for (const auto& tooth : GetTeeth()) teeth.push_back(tooth.get());
    return PickLandmarkTeeth(teeth);
  }

  // Step 1 ("Teeth Landmark") is left only once the landmarks are placed.
  bool CanGoNext(QString& message, int option) override {
    if (GetWizardStep() != 1) return xReconstructionRecord::CanGoNext(message, option);
    const bool defined = AreLandmarksDefined();
    message = defined ? QString() : UndefinedLandmarksMessage();
    return defined;
  }
};
