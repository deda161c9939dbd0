#pragma once
// xOverpressReconstruction (kind 21): the follow-up a crown-and-bridge record creates for the
// overpress path once its shrunk framework is finished.  It is a crown-and-bridge record of its
// own, under the element "OverpressReconstruction": its teeth are copies of its owner's, its
// crowns (CrownId) the closed crowns made from the owner's crown shrinks, and its imported
// objects the overpress surface (a copy of the model, first) and the antagonist.  While the owner
// holds it, the owner's workflow operations are answered here.
//
// The workflow is the overpress follow-up's (xOverpressFollowUp): the closed crowns are modelled
// over the blockout model (leaving the blockout also needs crowns), and leaving the modelation
// merges the touching crowns into bridges (BridgeMergedIds, green), which going back deletes.
// ClearObjects, run by the owner before it deletes the overpress, removes exactly the document
// objects made for it: the blockout surface and model, the surface, its crowns and any merged
// crowns of its own.
//
// @warning GUI thread only.

#include "xCrownBridgeReconstruction.h"
#include "xOverpressFollowUp.h"

class xOverpressReconstruction : public xOverpressFollowUp<xCrownBridgeReconstruction> {
 public:
  // The loading form (Type 21 until the record says otherwise).
  xOverpressReconstruction();
  xOverpressReconstruction(QString name, QString teethLibraryGuid, int type);

  // "Imported", one group "<FDI> - Overpress" per tooth with its crown, then "Created - Overpress"
  // (the blockout surface and model, the merged crowns); empty groups are left out.
  xObjectsGroup::Entries GetObjectGroups() const override;

  // The closed crowns that resolve, in tooth order.
  std::vector<xMeshLabel*> GetOverpressCrowns() const;
  // The bridges leaving step 1 merged from them (BridgeMergedIds) that resolve.
  std::vector<xMeshLabel*> GetMergedBridges() const;
  // The crowns the step works on: the closed crowns, in step 2 the merged bridges.
  std::vector<xMeshLabel*> GetStepCrowns() const { return GetStepMeshes(); }
  std::vector<xMeshLabel*> GetStepMeshes() const override;
  // The results: the merged bridges once there are any, else the closed crowns in tooth order.
  std::vector<xMeshLabel*> GetResultMeshes() override;
  // The crowns the cut tools work on.  Before the merge they are the closed crowns (held in
  // CrownId, not in the merged map the plain crown and bridge answers from), in tooth order: for
  // kind 0 only the pontics', for kind 2 all but the pontics', else all.  Once merged, the
  // bridges, as the plain record answers.
  void GetCrownMeshes(ObjectList& out, int kind) override;
  // Whether the crowns the step works on exist: they are held in CrownId, not in the merged map
  // the plain crown and bridge answers by, and the modelation pages enable their sculpting tools
  // by this answer.
  bool AreCrownsMerged() override { return !GetStepMeshes().empty(); }

 private:
  std::vector<xMeshLabel*> GetModelledMeshes() const override { return GetOverpressCrowns(); }
  std::vector<xMeshLabel*> GetFinishedMeshes() const override { return GetMergedBridges(); }
  bool CanLeaveBlockout(QString& message) override;
  void FinishModelation() override;
  void UndoFinishModelation() override;
  void ClearModelledObjects() override;
};
