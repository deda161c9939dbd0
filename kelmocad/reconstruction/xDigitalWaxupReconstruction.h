#pragma once
// xDigitalWaxupReconstruction: the digital waxup's record (element "DigitalWaxupReconstruction"):
// the mock-up's blockout, landmark and placement steps (xCrownBridgeMockupReconstruction), then
// its one denture (xDenture: the gingiva base under all its teeth, on the model of the teeth's
// jaw).
//
// Record: the mock-up's keys (the shared keys, the placed teeth "CrownIds", the blockout's keys),
// then, when there is a denture, its "Denture" element (xDentureRecordIO.h).

#include "xCrownBridgeMockupReconstruction.h"
#include "xDenture.h"

#include <memory>

class vtkPoints;

class xDigitalWaxupReconstruction : public xCrownBridgeMockupReconstruction {
 public:
  xDigitalWaxupReconstruction() : xCrownBridgeMockupReconstruction(QStringLiteral("DigitalWaxupReconstruction")) {}

  // The one denture, made on first use; null without teeth.
  xDenture* GetDenture();
  // The denture exists and so does its base object.
  bool HasDentureBase();
  // The denture builds its base from the record and the outline; a base that results is added to
  // the document and selected, and its id kept.  False when none resulted.
  bool CreateDentureBase(const xDentureParameters& values, vtkPoints* outline);
  // The base object leaves the document and the denture's base id becomes -1.
  void DeleteDentureBase();

  // Each placed tooth's insertion direction is its own axis, from its centre.
  void SetCrownInsertDirections();

  // The step machine, steps 0-7: "Blockout" (0), "Teeth Landmark" (1) and "Teeth Placement" (2)
  // as in the mock-up, then leaving "Teeth Placement" makes the denture, "Gingiva Base" (3)
  // waits for its base, leaving it turns the teeth's axes into their insertion directions, and
  // Back from it deletes the base and the denture; "Insert Direction" (4), "Gingival
  // Attachment" (5), "Modelation" (6) go on, "Freeform" (7) is the final step.  Every move first
  // ends the CAD tool, so the step's panel starts the tool afresh for the new step, and redraws
  // the views after.
  bool IsFinalStep() override { return GetWizardStep() >= 7; }
  void NextStep(int option) override;
  void PreviousStep() override;
  bool CanGoNext(QString& message, int option) override;
  // The mock-up's looks at steps 0-2, then the teeth over the gingiva base (3-6) and the merged
  // waxup alone (7) (xLandmarkWorkflowVisibility.cpp).
  void ApplyStepVisibility(int step) override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  // A denture on the model of the teeth's jaw.
  std::unique_ptr<xDenture> MakeDenture() const;

  std::unique_ptr<xDenture> denture;
};
