#pragma once
// xOverpressWaxupReconstruction (kind 22): the overpress follow-up of a crown-and-bridge waxup,
// made by its owner's "Initialize Waxup" and living only inside the owner's record.  It works on
// the one waxup its owner handed it (WaxupMergedId, the stitched waxup closed over the bottoms);
// its imported objects are the overpress surface (a copy of the model, first) and the antagonist.
//
// The workflow is the overpress follow-up's (xOverpressFollowUp): the waxup is modelled over the
// blockout model, and leaving the modelation stitches it onto the bottoms as they stand
// (WaxupShrinkedId, green), which going back deletes.  ClearObjects, run by the owner before it
// deletes the follow-up, removes the blockout surface and model, the overpress surface and the
// waxup it was given.  Its blockout keys stand in its own element "OverpressWaxupReconstruction",
// after the waxup's keys.
//
// @warning GUI thread only.

#include "xCrownBridgeWaxupReconstruction.h"
#include "xOverpressFollowUp.h"

class xOverpressWaxupReconstruction : public xOverpressFollowUp<xCrownBridgeWaxupReconstruction> {
 public:
  // The loading form (Type 22 until the record says otherwise).
  xOverpressWaxupReconstruction();
  xOverpressWaxupReconstruction(QString name, QString teethLibraryGuid, int type);

  bool CanProceedWithOverpress() override { return false; }
  void UpdateDisplay(int mode, int step) override;
  // "Imported", then "Created - Overpress": the blockout surface and model, the waxup and the
  // stitched waxup; empty groups are left out.
  xObjectsGroup::Entries GetObjectGroups() const override;

  // The waxup the step works on: step 1 the waxup, step 2 the stitched waxup; none otherwise.
  std::vector<xMeshLabel*> GetStepWaxups() const { return GetStepMeshes(); }
  std::vector<xMeshLabel*> GetStepMeshes() const override;

 private:
  std::vector<xMeshLabel*> GetModelledMeshes() const override;
  std::vector<xMeshLabel*> GetFinishedMeshes() const override;
  void FinishModelation() override;
  void UndoFinishModelation() override { DeleteWaxupShrinked(); }
  void ClearModelledObjects() override;
};
