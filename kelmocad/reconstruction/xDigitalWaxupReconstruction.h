#pragma once
// xDigitalWaxupReconstruction: so far a record that writes and reads its element
// "DigitalWaxupReconstruction", with the landmark teeth of its "Teeth Landmark" step, its one
// denture (xDenture: the gingiva base under all its teeth, on the model of the teeth's jaw) and
// the library teeth placed on the landmarks when "Teeth Landmark" is left, by tooth (xToothMeshes).
//
// Record: the shared keys, the placed teeth ("CrownIds"), then, when there is a denture, its
// "Denture" element (xDentureRecordIO.h).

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

  // Leaving "Teeth Landmark": each tooth with a library tooth gets its mesh, fitted onto the
  // landmarks by the waxup's rule (xLandmarkTeethPlacement.h), added and selected; nothing
  // without a model of the teeth's jaw.
  void PlaceLibraryTeeth();
  // The placed teeth's axes become their undercut directions; the teeth chain runs through them.
  void UpdateCrownsAfterPlacement();
  // Each placed tooth's insertion direction is its own axis, from its centre.
  void SetCrownInsertDirections();
  // The placed teeth leave the document, with the teeth chain.
  void DeleteCrowns();

  // The step machine, steps 0-7: "Blockout" (0) goes straight on, "Teeth Landmark" (1) waits for
  // the landmarks and leaving it places the library teeth (Back to it deletes them), leaving
  // "Teeth Placement" (2) makes the denture, "Gingiva Base" (3) waits for its base, leaving it
  // turns the teeth's axes into their insertion directions, and Back from it deletes the base
  // and the denture; "Insert Direction" (4),
  // "Gingival Attachment" (5), "Modelation" (6) go on, "Freeform" (7) is the final step.  Every
  // move first ends the CAD tool, so the step's panel starts the tool afresh for the new step,
  // and redraws the views after.
  bool IsFinalStep() override { return GetWizardStep() >= 7; }
  bool CanGoBack() override { return GetWizardStep() > 0; }
  void NextStep(int option) override;
  void PreviousStep() override;
  void SetWizardStep(int step) { wizardStep = step; }
  bool CanGoNext(QString& message, int option) override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  // A denture on the model of the teeth's jaw.
  std::unique_ptr<xDenture> MakeDenture() const;

  std::unique_ptr<xDenture> denture;
};
