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
  std::map<int, xMeshLabel*> GetJawMeshes() const override { return JawModelsOf(*this, GetLandmarkTeeth()); }

  // The least step machine until the workflow's later steps come: "Blockout" (0), "Teeth
  // Landmark" (1), and "Teeth Placement" (2) as the final step.
  bool IsFinalStep() override { return GetWizardStep() >= 2; }
  bool CanGoBack() override { return GetWizardStep() > 0; }
  void NextStep(int) override { wizardStep = GetWizardStep() + 1; }
  void PreviousStep() override { wizardStep = GetWizardStep() > 0 ? GetWizardStep() - 1 : 0; }
  void SetWizardStep(int step) { wizardStep = step; }
  // Step 1 ("Teeth Landmark") is left only once the landmarks are placed; the blockout step (0)
  // has no check of its own yet.
  bool CanGoNext(QString& message, int option) override {
    if (GetWizardStep() == 1) return CheckLandmarkStep(message);
    if (GetWizardStep() == 0) return message.clear(), true;
    return xReconstructionRecord::CanGoNext(message, option);
  }
};
