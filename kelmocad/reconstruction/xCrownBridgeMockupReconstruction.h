#pragma once
// xCrownBridgeMockupReconstruction: the mock-up (element "CrownBridgeMockupReconstruction"), a
// crown-and-bridge design without margin lines or crown bottoms.  "Blockout" (0) builds a
// blockout surface on the model and leaving it makes the blockout model, "Teeth Landmark" (1)
// takes the landmarks on the blockout model and leaving it places the library teeth on them,
// "Teeth Placement" (2) shows the placed teeth (the crowns, CrownId); leaving it gives each its
// modelation crown (CrownMergedId), worked at "Modelation" (3), from where Next merges the
// touching crowns into bridges ("Freeform", 4, final) and "Proceed With Connectors" (branch 1)
// sets up connectors ("Connectors", 5) whose Next builds the unit bridges ("Freeform", 6, final).
// Back from each step takes away what leaving the step before made.  A project that stands in the
// shrinking path (7-10) keeps its step; no transition of the mock-up leads there, and none leads
// on from it but Back to "Modelation".
//
// Record: the crown-and-bridge keys (the placed teeth are "CrownIds", the modelation crowns
// "CrownMergedIds"), then the blockout's fourteen keys (xBlockoutReconstruction.h) in the same
// element.  Older projects, which held only the shared keys, "CrownIds" and the blockout keys,
// read the same.

#include "xBlockoutReconstruction.h"
#include "xCrownBridgeReconstruction.h"
#include "xITeethLandmarkReconstruction.h"

#include <QMap>

class xCrownBridgeMockupReconstruction : public xCrownBridgeReconstruction,
                                         public xITeethLandmarkReconstruction,
                                         public xBlockoutReconstruction {
 public:
  xCrownBridgeMockupReconstruction() : xCrownBridgeMockupReconstruction(QStringLiteral("CrownBridgeMockupReconstruction"), 11) {}

  // The landmark teeth among all teeth.
  std::vector<xToothInfo*> GetLandmarkTeeth() const override { return PickLandmarkTeethOf(GetTeeth()); }
  // The blockout model, keyed by its jaw; a record without one (a project saved before its
  // blockout model was kept) takes the landmarks on the jaw's model.
  std::map<int, xMeshLabel*> GetJawMeshes() const override;

  // The placed library teeth, by tooth (the crowns, CrownId): the tooth's object from now on
  // (-1: none), its mesh (null when none or gone), and all of them.
  void SetToothMesh(const xToothInfo& tooth, int objectId);
  xMeshLabel* GetToothMesh(const xToothInfo& tooth) const;
  const std::map<int, int>& GetToothMeshIds() const { return CrownId; }
  QMap<int, int> GetToothObjectIds() const;

  // Leaving "Blockout": the blockout model from the surface, added and selected.
  void CreateBlockoutModel();
  // The blockout model leaves the document.
  void DeleteBlockoutModel();

  // Leaving "Teeth Landmark": each tooth with a library tooth gets its mesh, fitted onto the
  // landmarks by the waxup's rule (xLandmarkTeethPlacement.h), added and selected; nothing
  // without the model.  The flag plays no part here.
  void PlaceLibraryTeeth(bool raise = false) override;
  // The placed teeth's axes become their undercut directions; the teeth chain runs through them.
  void UpdateCrownsAfterPlacement();
  // One modelation crown per placed tooth (a copy of it), added and selected.
  void InitializeModelationCrowns();

  // The step machine (xCrownBridgeMockupSteps.cpp).  Every move first ends the CAD tool and
  // redraws the views after.
  bool IsFinalStep() override;
  bool CanGoBack() override { return GetWizardStep() > 0; }
  bool CanGoNext(QString& message, int option) override;
  void NextStep(int option) override;
  void PreviousStep() override;
  // The final steps' panels finish the work; "Modelation" merges on Next.
  bool CanFinishWork() override { return IsFinalStep(); }
  bool CanProceedWithConnectors() override { return GetWizardStep() == 3 && CrownMergedId.size() > 1; }
  bool CanProceedWithTelescopicAbutment() override { return false; }
  bool ShowsPreservationIndex() override { return false; }
  bool ShowsMergePanel() override { return false; }
  bool IsInsertDirectionStep() override { return GetWizardStep() == 1; }
  bool ShowUndercutPreview() override { return false; }

  // The looks of each step (xLandmarkWorkflowVisibility.cpp).
  void ApplyStepVisibility(int step) override;

  // The queries of the workflow (xCrownBridgeMockupQueries.cpp): the freeform tools work at
  // "Modelation" on the modelation crowns, at the final steps on the bridges or unit bridges;
  // the contacts with the antagonist are computed at "Teeth Placement" and "Modelation"; the
  // object tree groups by tooth, then "Created".
  ObjectList GetFreeformObjects() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  void UpdateContacts() override;
  // The steps at which the contacts are computed.
  virtual bool ComputesContacts() const { return GetWizardStep() == 2 || GetWizardStep() == 3; }
  xObjectsGroup::Entries GetObjectGroups() const override;
  // "OcclusalArea" the antagonist, "PonticArea" the gingiva (else the blockout model),
  // "ApproximalArea" the blockout model.
  xMeshLabel* GetAreaObject(const QString& area) const override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  xCrownBridgeMockupReconstruction(const QString& element, int kind);

  // The looks of the shared steps (0-2), the placed teeth at the given opacity.
  void ApplyLandmarkStepLooks(int step, double teethOpacity);
  // The checks and the work of steps 0-2 both workflows share; true when the step is one of them.
  bool CanLeaveSharedStep(int step, QString& message);
  bool LeaveSharedStep(int from);
  bool ReturnFromSharedStep(int from);
  // The contact pairs of the given objects, each with the antagonist.
  std::shared_ptr<xContactPairs> PairsWithAntagonist(const ObjectList& objects) const;
  // The objects of the map's ids that resolve, in tooth order.
  static ObjectList ObjectsOf(const std::map<int, int>& ids);
  static ObjectList ObjectsOf(const std::vector<std::int32_t>& ids);
  // The crown and modelation crown of each tooth, named by the tooth; then "Created" with the
  // blockout surface and model (flag 0) and the given results (flag 1).
  xObjectsGroup::Entries GroupsWith(const std::vector<int>& created, const std::vector<int>& results) const;
};
