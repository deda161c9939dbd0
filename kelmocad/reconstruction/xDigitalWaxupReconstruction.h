#pragma once
// xDigitalWaxupReconstruction: the digital waxup's record (element "DigitalWaxupReconstruction"):
// the mock-up's blockout, landmark and placement steps (xCrownBridgeMockupReconstruction), then
// its one denture (xDenture: the gingiva base under all its teeth, on the blockout model, or on
// the model of the teeth's jaw while there is none).
//
// Record: the mock-up's keys (the shared keys, the placed teeth "CrownIds", the blockout's keys),
// then, when there is a denture, its "Denture" element (xDentureRecordIO.h).  The denture's
// teeth are the modelation crowns once they exist, the placed teeth before.

#include "xCrownBridgeMockupReconstruction.h"
#include "xDenture.h"

#include <memory>

class vtkPoints;

class xDigitalWaxupReconstruction : public xCrownBridgeMockupReconstruction {
 public:
  xDigitalWaxupReconstruction() : xCrownBridgeMockupReconstruction(QStringLiteral("DigitalWaxupReconstruction"), 15) {}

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
  // Attachment" (5), whose Next gives each placed tooth its modelation crown, "Modelation" (6),
  // whose Next merges the modelation crowns and the base into the digital waxup (a merge that
  // gives nothing stays at the step and says why), "Freeform" (7) is the final step.  Every move
  // first ends the CAD tool, so the step's panel starts the tool afresh for the new step, and
  // redraws the views after.
  bool IsFinalStep() override { return GetWizardStep() >= 7; }
  void NextStep(int option) override;
  void PreviousStep() override;
  bool CanGoNext(QString& message, int option) override;
  bool CanProceedWithConnectors() override { return false; }
  // The mock-up's looks at steps 0-2, then the teeth over the gingiva base (3-5), the modelation
  // crowns over it (6) and the merged waxup alone (7) (xLandmarkWorkflowVisibility.cpp).
  void ApplyStepVisibility(int step) override;

  // The queries (xDigitalWaxupQueries.cpp): the freeform tools work at "Modelation" on the
  // modelation crowns and the base, at "Freeform" on the merged waxup; contacts with the
  // antagonist at "Teeth Placement" and "Modelation"; the insertion directions at "Insert
  // Direction" are the placed teeth's; the object tree's "Created" holds the blockout, the base
  // and the merged waxup.
  ObjectList GetFreeformObjects() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  bool ComputesContacts() const override { return GetWizardStep() == 2 || GetWizardStep() == 6; }
  xObjectsGroup::Entries GetObjectGroups() const override;
  void GetCrownMeshes(ObjectList& out, int kind) override;
  ObjectList GetInsertDirectionObjects() override;
  bool IsInsertDirectionStep() override { return GetWizardStep() == 4; }
  bool ShowUndercutPreview() override { return GetWizardStep() == 4; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  // A denture on the blockout model (the model of the teeth's jaw without one).
  std::unique_ptr<xDenture> MakeDenture() const;
  // The modelation crowns merged with the base into the digital waxup, added and selected; false
  // (and told why) when nothing resulted.
  bool MergeDigitalWaxup();
  xVisualObject* GetMergedWaxup() const;

  std::unique_ptr<xDenture> denture;
};
