#pragma once
// xCrownBridgeWaxupReconstruction: the crown-and-bridge waxup (kind 6), a crown-and-bridge record
// that works on one designed waxup instead of per-tooth crowns.  So far it keeps the merged waxup
// (WaxupMergedId) and the stitched waxup (WaxupShrinkedId), runs "Waxup Stitch" (the merged waxup
// closed onto the crown bottoms by xWaxupStitcher) and "Initialize Waxup" (the overpress waxup
// follow-up, kind 22, made from the stitched waxup), and carries the part of the workflow around
// them: step 3 leaves with the stitch (to 4), step 4 goes back by deleting it; step 6 leaves on
// branch 1 to 15, where the follow-up answers the workflow until going back from its first step
// deletes it (back to 6).  Other steps are final, as for a kind without a workflow.
//
// Record: the crown-and-bridge keys under "CrownBridgeWaxupReconstruction" (kind 6; a derived
// kind writes its own element), then "WaxupMergedId", "WaxupShrinkedId" and the follow-up's
// element "OverpressWaxupReconstruction".
//
// @warning GUI thread only.

#include "xCrownBridgeReconstruction.h"

#include <map>
#include <memory>

class xOverpressWaxupReconstruction;
class xReconstructionBottom;

class xCrownBridgeWaxupReconstruction : public xCrownBridgeReconstruction {
 public:
  xCrownBridgeWaxupReconstruction();
  xCrownBridgeWaxupReconstruction(QString name, QString teethLibraryGuid, int type);
  ~xCrownBridgeWaxupReconstruction() override;

  // The workflow (see above); while the follow-up exists it answers CanGoNext, IsFinalStep,
  // NextStep, the contacts and the display, and PreviousStep while it can go back.
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  bool CanGoBack() override { return OverpressWaxup != nullptr || wizardStep != 0; }
  void NextStep(int option) override;
  void PreviousStep() override;
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int step) override;
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  // The imported group, "Created" (the merged and the stitched waxup), then the follow-up's groups.
  xObjectsGroup::Entries GetObjectGroups() const override;
  ObjectList GetFreeformObjects() override;
  bool HasResult() override { return WaxupShrinkedId != -1 || WaxupMergedId != -1; }
  std::vector<xMeshLabel*> GetResultMeshes() override;
  bool AreCrownsMerged() override;
  // The freeform page's "Proceed With Overpress" at step 6 once the stitched waxup exists.
  bool CanProceedWithOverpress() override;
  bool CanFinishWork() override { return !OverpressWaxup && (wizardStep == 4 || wizardStep == 6); }
  // The crown-and-bridge page controls that have no part in the waxup's steps.
  bool CanProceedWithTelescopicAbutment() override { return false; }
  bool ShowsPreservationIndex() override { return false; }
  bool ShowsMergePanel() override { return false; }

  // The bottoms by tooth id, for the stitcher.
  std::map<int, xReconstructionBottom*> GetBottoms() const;
  xMeshLabel* GetWaxupMerged() const;
  xMeshLabel* GetWaxupShrinked() const;

  // "Waxup Stitch": a new kind 8 object (a copy of the merged waxup under a new id, named after
  // the reconstruction) holding the merged waxup closed onto the bottoms (without stitch: its
  // world mesh); with protect its points on the bottom surfaces are protected.  The stitched
  // waxup made before goes first, so that none is left behind unowned.  Added and selected, its
  // id in WaxupShrinkedId.  False, nothing changed, without a merged waxup.
  bool StitchWaxup(bool anticipateMinimalThickness, bool protectBottoms, bool stitch, bool progressDialog);
  void DeleteWaxupMerged();
  void DeleteWaxupShrinked();
  // "Initialize Waxup": the stitched waxup's rims closed over the bottoms as a new kind 12 object,
  // the overpress surface, and a new follow-up (kind 22, replacing any earlier one) given copies
  // of the teeth, that object as its WaxupMergedId and the surface and antagonist as its imported
  // objects.  False, nothing left behind, without the stitched waxup, bottoms or surface.
  bool InitializeOverpressWaxup();
  // The follow-up clears its objects and goes.
  void RemoveOverpressWaxup();
  bool IsWaxupOnAbutments() const { return type == 9; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

  std::int32_t WaxupMergedId = -1;
  std::int32_t WaxupShrinkedId = -1;
  std::unique_ptr<xOverpressWaxupReconstruction> OverpressWaxup;

 protected:
  // For the follow-up and the other waxup kinds: they write their own element.
  xCrownBridgeWaxupReconstruction(QString elementName, int type);
};
