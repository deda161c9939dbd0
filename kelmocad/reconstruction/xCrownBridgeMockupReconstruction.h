#pragma once
// xCrownBridgeMockupReconstruction: the mock-up's record (element
// "CrownBridgeMockupReconstruction") and the first three steps it shares with the digital waxup:
// "Blockout" (0) builds a blockout surface on the model and leaving it makes the blockout model,
// "Teeth Landmark" (1) takes the landmarks on the blockout model and leaving it places the
// library teeth on them, "Teeth Placement" (2) shows the placed teeth.  The teeth are kept by
// tooth (xToothMeshes); the blockout part's keys are written into the record's own element.
//
// Record: the shared keys, the placed teeth ("CrownIds"), then the blockout's fourteen keys
// (xBlockoutReconstruction.h).

#include "xBlockoutReconstruction.h"
#include "xITeethLandmarkReconstruction.h"
#include "xReconstructionRecord.h"
#include "xToothMeshes.h"

class xCrownBridgeMockupReconstruction : public xReconstructionRecord,
                                         public xITeethLandmarkReconstruction,
                                         public xBlockoutReconstruction,
                                         public xToothMeshes {
 public:
  xCrownBridgeMockupReconstruction() : xCrownBridgeMockupReconstruction(QStringLiteral("CrownBridgeMockupReconstruction")) {}

  // The landmark teeth among all teeth.
  std::vector<xToothInfo*> GetLandmarkTeeth() const override { return PickLandmarkTeethOf(GetTeeth()); }
  // The blockout model, keyed by its jaw; a record without one (a project saved before its
  // blockout model was kept) takes the landmarks on the jaw's model.
  std::map<int, xMeshLabel*> GetJawMeshes() const override;

  // Leaving "Blockout": the blockout model from the surface, added and selected.
  void CreateBlockoutModel();
  // The blockout model leaves the document.
  void DeleteBlockoutModel();

  // Leaving "Teeth Landmark": each tooth with a library tooth gets its mesh, fitted onto the
  // landmarks by the waxup's rule (xLandmarkTeethPlacement.h), added and selected; nothing
  // without the model.
  void PlaceLibraryTeeth();
  // The placed teeth's axes become their undercut directions; the teeth chain runs through them.
  void UpdateCrownsAfterPlacement();
  // The placed teeth leave the document, with the teeth chain.
  void DeleteCrowns();

  // The least step machine until the workflow's later steps come: "Blockout" (0) waits for the
  // blockout surface, "Teeth Landmark" (1) for the landmarks (Back from it deletes the blockout
  // surface and model), "Teeth Placement" (2) is the final step (Back from it deletes the placed
  // teeth).  Every move first ends the CAD tool and redraws the views after.
  bool IsFinalStep() override { return GetWizardStep() >= 2; }
  bool CanGoBack() override { return GetWizardStep() > 0; }
  void NextStep(int option) override;
  void PreviousStep() override;
  void SetWizardStep(int step) { wizardStep = step; }
  bool CanGoNext(QString& message, int option) override;

  // The looks of steps 0-2 (xLandmarkWorkflowVisibility.cpp): the model and blockout surface at
  // "Blockout", the blockout model alone at "Teeth Landmark", with the antagonist, half the gingiva
  // and the placed teeth at "Teeth Placement".
  void ApplyStepVisibility(int step) override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  // The looks of the shared step (0-2), the placed teeth at the given opacity.
  void ApplyLandmarkStepLooks(int step, double teethOpacity);
  explicit xCrownBridgeMockupReconstruction(const QString& element);

  // The checks and the work of steps 0-2 both workflows share; true when the step is one of them.
  bool CanLeaveSharedStep(int step, QString& message);
  bool LeaveSharedStep(int from);
  bool ReturnFromSharedStep(int from);
};
