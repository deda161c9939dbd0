#pragma once
// xDentureReconstruction: so far a record that writes and reads its element
// "DentureReconstruction", with the landmark teeth of its "Teeth Landmark" step (from the jaw
// with more teeth) and one blockout per jaw (0 mandible, 1 maxilla) that has teeth and a model.
//
// Each jaw with teeth has its denture (xDenture, made when first asked for, on that jaw's model),
// whose base the denture tool creates and deletes here; the library teeth placed on the
// landmarks when "Teeth Landmark" is left are kept by tooth (xToothMeshes).
//
// Record: the shared keys, the placed teeth ("CrownIds"), then, when there are blockouts, "BlockoutReconstructions" ("Count")
// holding each blockout's own "BlockoutReconstruction" element with its jaw in "Key", and, when
// there are dentures, "Dentures" ("Count") holding each one's "Denture" element (xDentureRecordIO.h)
// with its jaw in "Key".

#include "xBlockoutReconstruction.h"
#include "xDenture.h"
#include "xDentureParameters.h"
#include "xITeethLandmarkReconstruction.h"
#include "xReconstructionRecord.h"
#include "xToothMeshes.h"

#include <map>
#include <memory>

class vtkPoints;

class xDentureReconstruction : public xReconstructionRecord,
                               public xITeethLandmarkReconstruction,
                               public xToothMeshes {
 public:
  xDentureReconstruction() : xReconstructionRecord(QStringLiteral("DentureReconstruction")) {}

  // The landmark teeth of the jaw with more teeth (the lower jaw on a tie).
  std::vector<xToothInfo*> GetLandmarkTeeth() const override {
    const std::vector<xToothInfo*> upper = GetTeethOfJaw(1);
    const std::vector<xToothInfo*> lower = GetTeethOfJaw(0);
    return PickLandmarkTeeth(upper.size() > lower.size() ? upper : lower);
  }
  // Each landmark jaw's blockout model, or its model while it has none.
  std::map<int, xMeshLabel*> GetJawMeshes() const override;

  // For each jaw, mandible first, that has teeth and a model (an imported object of kind 0 of
  // that jaw): a jaw without a blockout gets a new one when `create` is set and is skipped
  // otherwise; the jaw's blockout then works on that model, finds its surface by id, adds a
  // surface it builds to the document (selected) and deletes it from there.
  void InitBlockouts(bool create);
  // The blockout of the jaw (0 mandible, 1 maxilla), null without one.
  xBlockoutReconstruction* GetBlockout(int jaw) const;
  const std::map<int, std::unique_ptr<xBlockoutReconstruction>>& GetBlockouts() const { return blockouts; }
  // There is a blockout and each one has its surface.
  bool AreBlockoutSurfacesDefined();
  // Each blockout with a model and a surface makes its blockout model; all are added and
  // selected together.
  void CreateBlockoutModels();
  // Each blockout's model leaves the document.
  void DeleteBlockoutModels();

  // The jaw's denture (0 mandible, 1 maxilla), made on first use; null for a jaw without teeth.
  xDenture* GetDenture(int jaw);
  // With a denture for the jaw: it builds its base from the record and the outline; a base that
  // results is added to the document and selected, and its id kept.  False when none resulted.
  bool CreateDentureBase(int jaw, const xDentureParameters& values, vtkPoints* outline);
  // With a denture for the jaw: its base object leaves the document and its id becomes -1.
  void DeleteDentureBase(int jaw);

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // The loaded blockouts get their operations (none is made).
  void AfterRead(xLoadProject* project) override;

  // The step machine, steps 0-8: "Blockout" (0) waits for every jaw's blockout surface and
  // leaving it turns each into the jaw's blockout model and drops the surfaces (Back to it
  // deletes the models), "Teeth Landmark" (1) waits for the landmarks on the blockout models and
  // leaving it places the library teeth (Back to it deletes them), leaving
  // "Teeth Placement" (2) gives each jaw with teeth its denture, "Denture Base" (3) waits for every
  // denture's base, leaving it turns the teeth's axes into their insertion directions, and Back
  // from it deletes the dentures with their bases; "Teeth Insert Direction" (4), "Gingival Attachment" (5), "Gingigva Freeform" (6) go
  // on, "Finalize" (7) goes on once every denture is finished (it stays where one fails),
  // "Freeform" (8) is the final step.  Every move first ends the CAD tool,
  // so the step's panel starts the tool afresh for the new step, and redraws the views after.
  bool IsFinalStep() override { return GetWizardStep() >= 8; }
  bool CanGoBack() override { return GetWizardStep() > 0; }
  void NextStep(int option) override;
  void PreviousStep() override;
  void SetWizardStep(int step) { wizardStep = step; }
  bool CanGoNext(QString& message, int option) override;
  // Each jaw's model and blockout surface at "Blockout", its blockout model from then on, the
  // placed teeth from "Teeth Placement", the bases from "Denture Base", and at the final step the
  // reduced crowns in place of their teeth (xLandmarkWorkflowVisibility.cpp).
  void ApplyStepVisibility(int step) override;
  // "Mandible" then "Maxilla", each with its jaw's model, blockout surface, blockout model, base
  // and coped base, then one group per tooth named by its FDI name with its placed tooth and its
  // reduced crown (xDentureObjectGroups.cpp).
  xObjectsGroup::Entries GetObjectGroups() const override;
  // Every jaw with teeth has its denture, and each denture its base object.
  bool AreDentureBasesDefined();
  // Each denture's base leaves the document, then the dentures go.
  void DeleteDentures();
  const std::map<int, std::unique_ptr<xDenture>>& GetDentures() const { return dentures; }

  // Leaving "Teeth Landmark": each tooth with a library tooth gets its mesh, fitted onto the
  // landmarks by the denture's rule (xLandmarkTeethPlacement.h) and stood on the landmarks' jaw
  // meshes (GetJawMeshes), added and selected.
  void PlaceDentureTeeth();
  // The placed teeth's axes become their undercut directions; the teeth chain runs through them.
  void UpdateCrownsAfterPlacement();
  // Each placed tooth's insertion direction is its own axis, from its centre.
  void SetCrownInsertDirections();
  // The placed teeth leave the document, with the teeth chain.
  void DeleteCrowns();

 private:
  // Leaving "Finalize": each denture finished (xDenture::FinalizeDenture) and its new meshes
  // added and selected; when one fails, the others are taken back, the step stays at "Finalize"
  // and the reason is told.
  void FinalizeDentures();
  // The jaw's group under the given name, left out when it would be empty.
  void AppendJawGroup(xObjectsGroup::Entries& groups, int jaw, const QString& name) const;
  // A denture on the jaw's model, not yet kept.
  std::unique_ptr<xDenture> MakeDenture(int jaw) const;

  std::map<int, std::unique_ptr<xBlockoutReconstruction>> blockouts;
  std::map<int, std::unique_ptr<xDenture>> dentures;
};
