#pragma once
// xOverpressWaxupReconstruction (kind 22): the overpress follow-up of a crown-and-bridge waxup,
// made by its owner's "Initialize Waxup" and living only inside the owner's record.  It works on
// the one waxup its owner handed it (WaxupMergedId, the stitched waxup closed over the bottoms);
// its imported objects are the overpress surface (a copy of the model, first) and the antagonist.
//
// Its workflow has three steps: 0 "Blockout" (the model blocked out by the blockout record it
// mixes in; going on needs the blockout surface), 1 "Modelation" (the waxup modelled over the
// blockout model, which leaving step 0 makes from the surface, against the antagonist) and 2
// "Freeform", the final one, which leaving step 1 reaches by stitching the waxup onto the
// bottoms as they stand (WaxupShrinkedId, green), and going back from deletes it.  Going back to
// step 0 removes the blockout model and puts the waxup back as it was when step 1 began.
// ClearObjects, run by the owner before it deletes the follow-up, removes the blockout surface and
// model, the overpress surface and the waxup it was given.  Its blockout keys stand in its own
// element "OverpressWaxupReconstruction", after the waxup's keys.
//
// @warning GUI thread only.

#include "xBlockoutReconstruction.h"
#include "xCrownBridgeWaxupReconstruction.h"

class xOverpressWaxupReconstruction : public xCrownBridgeWaxupReconstruction, public virtual xBlockoutReconstruction {
 public:
  // The loading form (Type 22 until the record says otherwise).
  xOverpressWaxupReconstruction();
  xOverpressWaxupReconstruction(QString name, QString teethLibraryGuid, int type);

  bool CanGoNext(QString& message, int option) override;
  void NextStep(int option) override;
  void PreviousStep() override;
  bool IsFinalStep() override { return wizardStep == 2; }
  bool CanGoBack() override { return wizardStep != 0; }
  bool CanFinishWork() override { return IsFinalStep(); }
  bool CanProceedWithOverpress() override { return false; }
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int step) override;
  ObjectList GetFreeformObjects() override;
  // "Imported", then "Created - Overpress": the blockout surface and model, the waxup and the
  // stitched waxup; empty groups are left out.
  xObjectsGroup::Entries GetObjectGroups() const override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  void UpdateContacts() override;

  // The waxup the step works on: step 1 the waxup, step 2 the stitched waxup; none otherwise.
  std::vector<xMeshLabel*> GetStepWaxups() const;
  // What the waxup is modelled on: the blockout model, null before step 1.
  xMeshLabel* GetBaseMesh() const;
  static constexpr int GetBaseMeshKind() { return 58; }
  // Deletes its own document objects (see above) and forgets their ids.
  void ClearObjects();

  xMeshLabel* GetModel() override;
  xVolumeLabel* GetBlockoutSurface() override;
  void AddBlockoutSurface(const xBlockoutParameters& params) override;
  void RemoveBlockoutSurface() override;

  // "OcclusalArea": the antagonist; "PonticArea": the gingiva, else the blockout model;
  // "ApproximalArea": the blockout model; other names none.
  xMeshLabel* GetAreaObject(const QString& area) const override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  // Its "Type" is 22; any other value fails the read.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
};
