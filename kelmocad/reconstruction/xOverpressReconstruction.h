#pragma once
// xOverpressReconstruction (kind 21): the follow-up a crown-and-bridge record creates for the
// overpress path once its shrunk framework is finished.  It is a crown-and-bridge record of its
// own, under the element "OverpressReconstruction": its teeth are copies of its owner's, its
// crowns (CrownId) the closed crowns made from the owner's crown shrinks, and its imported
// objects the overpress surface (a copy of the model, first) and the antagonist.  While the owner
// holds it, the owner's workflow operations are answered here.
//
// Its workflow has three steps: 0 "Blockout" (the model blocked out along its insertion direction
// by the blockout record it mixes in; going on needs the blockout surface), 1 "Modelation" (the
// closed crowns modelled over the blockout model, which leaving step 0 makes from the surface,
// the antagonist shown for the contacts) and 2 "Freeform", the final one, which leaving step 1
// reaches by merging the touching crowns into bridges (BridgeMergedIds, green), and going back
// from deletes them.  Going back to step 0
// removes the blockout model and puts the crowns back as they were when step 1 began.
// ClearObjects, run by the owner before it deletes the overpress, removes exactly the document
// objects made for it: the blockout surface and model, the surface (its first imported object of
// kind "Model"), its crowns and any merged crowns of its own.  Its blockout keys stand in its own
// element, after the crown-and-bridge keys.
//
// @warning GUI thread only.

#include "xBlockoutReconstruction.h"
#include "xCrownBridgeReconstruction.h"

class xOverpressReconstruction : public xCrownBridgeReconstruction, public virtual xBlockoutReconstruction {
 public:
  // The loading form (Type 21 until the record says otherwise).
  xOverpressReconstruction();
  xOverpressReconstruction(QString name, QString teethLibraryGuid, int type);

  // The workflow (see above).
  bool CanGoNext(QString& message, int option) override;
  void NextStep(int option) override;
  void PreviousStep() override;
  bool IsFinalStep() override { return wizardStep == 2; }
  bool CanGoBack() override { return wizardStep != 0; }
  bool CanFinishWork() override { return IsFinalStep(); }
  void ApplyStepVisibility(int step) override;
  ObjectList GetFreeformObjects() override;
  // "Imported", one group "<FDI> - Overpress" per tooth with its crown, then "Created - Overpress"
  // (the blockout surface and model, the merged crowns); empty groups are left out.
  xObjectsGroup::Entries GetObjectGroups() const override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  void UpdateContacts() override;

  // The closed crowns that resolve, in tooth order.
  std::vector<xMeshLabel*> GetOverpressCrowns() const;
  // The bridges leaving step 1 merged from them (BridgeMergedIds) that resolve.
  std::vector<xMeshLabel*> GetMergedBridges() const;
  // The crowns the step works on: the closed crowns, in step 2 the merged bridges.
  std::vector<xMeshLabel*> GetStepCrowns() const;
  // The results: the merged bridges once there are any, else the closed crowns in tooth order.
  std::vector<xMeshLabel*> GetResultMeshes() override;
  // What the crowns are modelled on: the blockout model (an object of kind 58's volume, meshed),
  // null before step 1.
  xMeshLabel* GetBaseMesh() const;
  static constexpr int GetBaseMeshKind() { return 58; }
  // Deletes its own document objects (see above) and forgets their ids.
  void ClearObjects();

  // The blockout part: the model is the overpress surface (kind 0); a new surface replaces the
  // one before it (removed first, so none is left behind unowned) and is added and selected.
  xMeshLabel* GetModel() override;
  xVolumeLabel* GetBlockoutSurface() override;
  void AddBlockoutSurface(const xBlockoutParameters& params) override;
  void RemoveBlockoutSurface() override;

  // "OcclusalArea": the antagonist; "PonticArea": the gingiva, else the blockout model;
  // "ApproximalArea": the blockout model; other names none.
  xMeshLabel* GetAreaObject(const QString& area) const override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;

  // Its "Type" is 21, which the reconstruction kinds of the document do not list (an overpress
  // lives only inside its owner's record); any other value fails the read.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
};
