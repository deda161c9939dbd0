#pragma once
// xDigitalWaxupReconstruction: so far a record that writes and reads its element
// "DigitalWaxupReconstruction", with the landmark teeth of its "Teeth Landmark" step, its one
// denture (xDenture: the gingiva base under all its teeth, on the model of the teeth's jaw) and
// the placed teeth's meshes by tooth (xToothMeshes).

#include "xITeethLandmarkReconstruction.h"
#include "xReconstructionRecord.h"
#include "xDenture.h"
#include "xToothMeshes.h"

#include <memory>

class vtkPoints;

class xDigitalWaxupReconstruction : public xReconstructionRecord,
                                    public xITeethLandmarkReconstruction,
                                    public xToothMeshes {
 public:
  xDigitalWaxupReconstruction() : xReconstructionRecord(QStringLiteral("DigitalWaxupReconstruction")) {}

  // The landmark teeth among all teeth.
  std::vector<xToothInfo*> GetLandmarkTeeth() const override { return PickLandmarkTeethOf(GetTeeth()); }
  std::map<int, xMeshLabel*> GetJawMeshes() const override { return JawModelsOf(*this, GetLandmarkTeeth()); }

  // The one denture, made on first use; null without teeth.
  xDenture* GetDenture();
  // The denture exists and so does its base object.
  bool HasDentureBase();
  // The denture builds its base from the record and the outline; a base that results is added to
  // the document and selected, and its id kept.  False when none resulted.
  bool CreateDentureBase(const xDentureParameters& values, vtkPoints* outline);
  // The base object leaves the document and the denture's base id becomes -1.
  void DeleteDentureBase();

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
 private:
  std::unique_ptr<xDenture> denture;
};
