#pragma once
// xCrownBridgeWaxupReconstruction: the crown-and-bridge waxup (kind 6), a crown-and-bridge record
// that works on one designed waxup (the imported kind 12 object) instead of per-tooth crowns.  It
// keeps the merged waxup (WaxupMergedId, kind 67, made by "Waxup Merge"), the result that follows
// it (WaxupShrinkedId: the stitched waxup, or the shrunk waxup stitched onto the bottoms, kind 8),
// the waxup shrink of the shrink path and a copy of the imported waxup's mesh.
//
// Steps 0-15 (xCrownBridgeWaxupSteps.cpp): margins (0), insert directions (1), bottoms (2); the
// waxup path 3 (modelation) to 4 (stitched, freeform) or on any other branch to 5 (the "Shrink"
// page, tool 76 on WaxupShrink) and 6 (the shrunk result, freeform), then 14 (milling direction),
// 12 (milling subtraction) and the final 13; the emergence path 7 to the final 11; from 6 on
// branch 1 step 15, where the overpress follow-up (kind 22) answers the workflow until going back
// from its first step deletes it.  Back takes away exactly what Next made.  A transition whose
// job made nothing (refused, cancelled, failed) stays on its step and says why.
//
// Record: the crown-and-bridge keys under "CrownBridgeWaxupReconstruction" (kind 6; a derived
// kind writes its own element), then "WaxupMergedId", "WaxupShrinkedId", "InitialWaxupMesh" (the
// offset of a mesh record), "WaxupShrink" (its own element, when it exists) and the follow-up's
// element "OverpressWaxupReconstruction".  After loading the shrink is given the bottoms again.
//
// @warning GUI thread only.

#include "xCrownBridgeReconstruction.h"

#include <vtkSmartPointer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class vtkPolyData;
class xOverpressWaxupReconstruction;
class xPillar;
class xReconstructionBottom;
class xWaxupShrink;
struct xWaxupStepTable;

class xCrownBridgeWaxupReconstruction : public xCrownBridgeReconstruction {
 public:
  static constexpr int kKind = 6;

  xCrownBridgeWaxupReconstruction();
  xCrownBridgeWaxupReconstruction(QString name, QString teethLibraryGuid, int type);
  ~xCrownBridgeWaxupReconstruction() override;

  // The workflow (see above); while the follow-up exists it answers CanGoNext, IsFinalStep,
  // NextStep, the contacts and the display, and PreviousStep while it can go back.
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  bool CanGoBack() override { return OverpressWaxup != nullptr || wizardStep != 0; }
  // The emergence path's margin page may skip the detection (branch 1).
  bool CanSkipStep() override { return wizardStep == 7; }
  bool IsEmergencyProfileStep() override { return wizardStep == 7; }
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
  // Step 1 the bottoms' labels, step 9 their minimal-thickness objects, step 14 (the milling
  // direction) the first result mesh; else none.
  ObjectList GetInsertDirectionObjects() override;
  // 15 (gingiva) on the emergence margins' steps 7 and 8 when one is imported, else 0 (model).
  int GetActiveAreaType() const override;
  // The result that follows the merged waxup, else the merged waxup.
  void GetCrownMeshes(ObjectList& out, int kind) override;
  std::vector<xMeshLabel*> GetResultMeshes() override;
  bool AreCrownsMerged() override;
  // The freeform page's "Proceed With Overpress" at step 6 once the stitched waxup exists.
  bool CanProceedWithOverpress() override;
  // "Finish Work" on the freeform pages after the stitch (4) and after the shrink (6), which may
  // end the work before milling; at the final freeforms (11, 13) Next itself ends it.
  bool CanFinishWork() override { return !OverpressWaxup && (wizardStep == 4 || wizardStep == 6); }
  // The modelation page's "Proceed With Shrink" (branch 1 to the "Shrink" page), once the waxup
  // is merged: the page cannot be left without it, so the button would only be refused before.
  bool CanProceedWithShrink() override { return !OverpressWaxup && wizardStep == 3 && AreCrownsMerged(); }
  // The crown bottoms' page (2) leads on branch 1 to the emergence path and its telescopic
  // abutments (7 on); that page's "Proceed With Telescopic Abutment" is the way there.  The kinds
  // built on this one have no such path and answer at their own steps.
  bool CanProceedWithTelescopicAbutment() override { return type == kKind && !OverpressWaxup && wizardStep == 2; }
  bool ShowsPreservationIndex() override { return false; }
  // "Modelation" (3) cannot be left without the merged waxup, and its merge frame is the user's
  // way to make it (at the stored preservation index); the kinds built on this one answer at
  // their own modelation steps.
  bool ShowsMergePanel() override { return type == kKind && !OverpressWaxup && wizardStep == 3; }

  // The bottoms by tooth id, for the stitcher (the waxup shell answers its shell bottoms).
  virtual std::map<int, xReconstructionBottom*> GetBottoms() const;
  xMeshLabel* GetWaxupMerged() const;
  xMeshLabel* GetWaxupShrinked() const;

  // "Waxup Stitch": a new kind 8 object (a copy of the merged waxup under a new id, named after
  // the reconstruction) holding the merged waxup closed onto the bottoms (without stitch: its
  // world mesh); with protect its points on the bottom surfaces are protected.  The stitched
  // waxup made before goes first, so that none is left behind unowned.  Added and selected, its
  // id in WaxupShrinkedId.  False, nothing changed, without a merged waxup.  On shell bottoms,
  // shellFailure (when given) receives why the waxup was left as it was, or empty.
  bool StitchWaxup(bool anticipateMinimalThickness, bool protectBottoms, bool stitch, bool progressDialog,
                   std::string* shellFailure = nullptr);
  void DeleteWaxupMerged();
  void DeleteWaxupShrinked();
  // "Initialize Waxup": the shrunk waxup's (the shrink's result's) rims closed over the bottoms as a new kind 12 object,
  // the overpress surface, and a new follow-up (kind 22, replacing any earlier one) given copies
  // of the teeth, that object as its WaxupMergedId and the surface and antagonist as its imported
  // objects.  False, nothing left behind, without a shrink, its result, bottoms or surface.
  bool InitializeOverpressWaxup();
  // The follow-up clears its objects and goes.
  void RemoveOverpressWaxup();
  bool IsWaxupOnAbutments() const { return type == 9; }

  // "Waxup Merge": the imported waxup fitted onto the bottoms (xWaxupStitcher::Merge) as the
  // kind 67 object, made once and refreshed in place after; false, nothing changed, without an
  // imported waxup or when the merge failed or made nothing (then a warning says which).
  bool MergeCrowns(float preservationIndex) override;
  // The merged waxup's rim is kept out of the sculpt tools' reach.
  void ProtectMergedBoundaries() override;
  // The waxup the merge starts from: the imported waxup (kind 12); null without one.
  virtual xMeshLabel* GetWaxupObject() const;
  // The imported waxup's mesh kept in InitialWaxupMesh, and given back to it (then emptied).
  void SaveInitialWaxup();
  void RestoreInitialWaxup();

  // The shrink path.  The shrink of the merged waxup on the bottoms (replacing any earlier one),
  // given the pillars; DeleteWaxupShrink drops it.  AreCrownShrinksDefined: a shrink exists and
  // holds its shrunk waxup.
  xWaxupShrink* GetWaxupShrink() const { return WaxupShrink.get(); }
  void CreateWaxupShrink();
  void DeleteWaxupShrink();
  bool AreCrownShrinksDefined() const;
  // The shrunk waxup stitched onto the bottoms as a new kind 8 object (its id in the shrink's
  // ShrinkedId and in WaxupShrinkedId, any earlier result deleted first), added and selected.
  // False with `message` for the user, nothing changed, when no result could be made.
  bool CreateWaxupShrinkResult(QString& message);
  void DeleteWaxupShrinkResult();
  // The screw-access pillars the shrink tubes round, by tooth id: none for this kind.
  virtual std::map<int, xPillar*> GetPillarsByTooth() const { return {}; }
  // Gives the shrink its bottoms and pillars again, then the base link-up.
  void AfterRead(xLoadProject* project) override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

  std::int32_t WaxupMergedId = -1;
  std::int32_t WaxupShrinkedId = -1;
  vtkSmartPointer<vtkPolyData> InitialWaxupMesh;
  std::unique_ptr<xWaxupShrink> WaxupShrink;
  std::unique_ptr<xOverpressWaxupReconstruction> OverpressWaxup;

 protected:
  // For the follow-up and the other waxup kinds: they write their own element.
  xCrownBridgeWaxupReconstruction(QString elementName, int type);

  // The waxup kinds' step machines (xCrownBridgeWaxupSharedSteps.cpp).  While the overpress
  // follow-up exists it takes Next, and Back while it can go back: true when it did.
  bool OverpressTakesNext(int option);
  bool OverpressTakesBack();
  // One transition: for Next CanGoNext first (nothing on a refusal); the CAD tool off, the kind's
  // own transition `own` or, when that answers false (or is empty), the shared one of `table`,
  // then the display and the views.
  void RunNextStep(const xWaxupStepTable& table, int option, const std::function<bool()>& own);
  void RunPreviousStep(const xWaxupStepTable& table, const std::function<bool()>& own);
  // The shared checks (xWaxupStepTable) of the current step: false with `message` when one fails,
  // else true (also on a step without a shared check).
  bool PassesSharedChecks(const xWaxupStepTable& table, QString& message, int option);
  // The shared transitions (xWaxupStepTable) from the current step; false, nothing done, when the
  // step is none of the table's.
  bool NextSharedStep(const xWaxupStepTable& table, int option);
  bool PreviousSharedStep(const xWaxupStepTable& table);
  // The teeth a merge or stitch left without a crown of their own, told by FDI name once the job
  // is done (with how many of the waxup's pieces the merge dropped): nothing when none.
  void ReportLeftOutTeeth(const std::map<int, std::string>& leftOut, int droppedPieces) const;
  // The teeth (by id) whose stitched crown crosses itself where the waxup meets their bottoms, told
  // by FDI name: the crown is kept (the user may still mend it by hand) but every later cut of it
  // fails; nothing when none.
  void ReportCrossingCrowns(const std::vector<int>& crossing) const;
};
