#pragma once
// xCustomAbutmentReconstruction (kind 2): crowns and bridges on manually planned implants,
// designed together with the custom abutments that carry them.  Once the abutments are finished
// (step 18, "Abutment Freeform") Next builds a crown bottom on every abutment and hands the rest
// of the workflow to a child of kind 8, xCrownBridgeAbutmentReconstruction (step 19).  While that
// child exists it is the delegate: the wizard's step operations, the step objects, results and
// contacts are its answers; Back from its first step destroys it and returns to step 18.
//
// Steps 0-25 (xCustomAbutmentSteps.cpp): margins, insert directions, bottoms, teeth placement,
// the emergence profile (4, 5), modelation (6), "Screw Access" (7: branch 0 the crowns shrunk
// around the pillars (11-13, 20, 25), 1 connectors and unit bridges (9, 10), 2 the touching
// crowns merged (8), 3 waxup abutments (14), 4 telescopic ones (23)), the abutments (15-18,
// telescopic ones skip the notch step 16) and the milling pair (24, 21, final 22).  Back takes
// away exactly what Next made; a job that made nothing keeps the step and says why.  The scan
// abutments (kind 4) walk this machine from their "Edit Emergency Profile" on, one step number
// lower (StepOffset), on their support bottoms; the bar (kind 16) built on this one has its own
// workflow on its shared preparation steps.
//
// Record: element "CustomAbutmentReconstruction" with the shared keys, then (with shrinks)
// "AbutmentShrinks" ("Count") holding each shrink's "AbutmentShrink" with its tooth as "Key", then
// the child's own element "CrownBridgeAbutmentReconstruction" when there is a child; reading that
// element makes a new child from it (the parent's own keys are never taken from it).  Only a read
// project holds abutment shrinks: each is linked to the pillar of its tooth.
//
// @warning GUI thread only.

#include "xWaxupBridgeReconstruction.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class xAbutmentShrink;
class xCrownBridgeAbutmentReconstruction;

class xCustomAbutmentReconstruction : public xWaxupBridgeReconstruction {
 public:
  static constexpr int kKind = 2;
  static constexpr int kAbutmentFreeformStep = 18;
  static constexpr int kCrownsStep = 19;

  xCustomAbutmentReconstruction();
  // The record the user adds (Add New Reconstruction).
  xCustomAbutmentReconstruction(QString name, QString teethLibraryGuid, int kind);
  ~xCustomAbutmentReconstruction() override;

  // The reconstruction interface, delegate first (see above).
  ObjectList GetFreeformObjects() override;
  bool HasResult() override;
  std::shared_ptr<xMeshLabel> GetResultMesh() override;
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  bool CanGoBack() override;
  void NextStep(int option) override;
  void PreviousStep() override;
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int step) override;
  xObjectsGroup::Entries GetObjectGroups() const override;
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  // The "Screw Access" page's ways on (step 7): the merged crowns (branch 2), connectors (1),
  // waxup (3) and telescopic (4) abutments; plain Next shrinks the crowns.  "Finish Work" also
  // shows on the freeform pages before milling (8, 10, 25).
  bool CanFinishWork() override;
  bool CanProceedWithConnectors() override;
  bool CanProceedWithAbutments() override { return IsScrewAccessStep(); }
  bool CanProceedWithTelescopicAbutment() override { return IsScrewAccessStep(); }
  bool CanProceedWithShrink() override { return false; }
  // The abutments' panels lead on to the crowns on the abutments (branch 1, "Abutment Freeform"):
  // from the notch step, or from the abutments step when they are telescopic (no notch step).
  bool CanProceedWithCrownAndBridge() override;
  bool IsEmergencyProfileStep() override;
  bool IsInsertDirectionStep() override;
  using xWaxupBridgeReconstruction::GetInsertDirectionObjects;
  ObjectList GetInsertDirectionObjects() override;
  ObjectList GetInsertDirectionObjects(int boneType) override;
  bool ShowUndercutPreview() override;
  int GetActiveAreaType() const override;
  // The crowns are merged as the crown-and-bridge reconstruction merges them, not as a waxup.
  bool AreCrownsMerged() override;
  bool MergeCrowns(float preservationIndex) override;
  void ProtectMergedBoundaries() override;
  std::vector<xMeshLabel*> GetResultMeshes() override;
  void GetCrownMeshes(ObjectList& out, int kind) override;
  bool ShowsPreservationIndex() override { return IsOwnModelationStep(); }
  bool ShowsMergePanel() override { return IsOwnModelationStep(); }
  bool IsOwnModelationStep() const { return !delegate && HasOwnWorkflow() && OwnStep() == 6; }
  bool IsScrewAccessStep() const { return !delegate && HasOwnWorkflow() && OwnStep() == 7; }

  // ---- The screw-access pillars on the shrinking branch (xCustomAbutmentShrinkAccess.cpp) ----
  // Every crown shrink takes a shared hold of its tooth's pillar; Pillars then empties, so the
  // shrinks are the only holders.
  void AttachPillarsToShrinks();
  // Pillars empties, then takes the pillar of the shrink at the end of every crown shrink's chain
  // (the shrink's hold empties).
  void ReturnPillarsFromShrinks();
  // Each crown shrink's shrunk crown loses its screw channel ("Screw Access", A minus B, no
  // dialog), its protected region surviving and the channel wall protected.  An entry without
  // shrunk crown or pillar is skipped; a failed boolean keeps the crown, logs why naming the tooth
  // (its FDI name) and answers false; the failures are shown in one box, a line per tooth.
  bool CutShrinkScrewAccesses();

  void SetWizardStep(int step) { wizardStep = step; }
  // The crowns-on-abutments child; null before step 19.
  xCrownBridgeAbutmentReconstruction* GetDelegate() const { return delegate.get(); }
  // A new child (kind 8, this record's name and library, replacing any earlier one) on copies of
  // the teeth: a crown bottom on the merged top of every abutment that has its screw access (the
  // top refined to edges of 0.2, its longest rim the copy's margin line 0, undercut along the
  // screw access, the notch's curve its milling path; the top handed over), the merged crowns as
  // its crowns (a tooth without one: -1) and every imported object id.  False with `message`
  // for the user, nothing changed, when no abutment can be handed.
  bool CreateAbutmentCrownsChild(QString& message);
  void DeleteAbutmentCrownsChild();
  // The abutments whose document object resolves, in ascending tooth Id.
  std::vector<xMeshLabel*> GetAbutmentMeshes() const;
  // The abutment shrinks, in ascending tooth Id (the shrinking tools 71 and 73 work on them).
  std::vector<xAbutmentShrink*> GetAbutmentShrinks() const;
  // The tooth an abutment shrink belongs to; null for a shrink of no tooth this record holds.
  xToothInfo* FindToothOfShrink(const xAbutmentShrink* shrink) const;
  // After loading: every abutment shrink stands on its tooth's crown bottom (none when the tooth
  // has no bottom), then the waxup bridge's link-up.
  void AfterRead(xLoadProject* project) override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xCustomAbutmentReconstruction(QString elementName);
  // One group per tooth (teeth order, named by its FDI name) with its parts (AppendToothParts),
  // its crown bottom's objects, its crown, merged crown, screw access, crown shrink's objects and
  // abutment; none for a tooth without any.
  void AppendToothGroups(xObjectsGroup::Entries& groups) const;
  // The preparation the kinds on custom abutments share, margins to the emergence profile: Next
  // out of steps 0-4 and Back out of steps 1-5, without the tool switch and the refresh; false
  // (nothing done) at another step.  Crown bottoms that cannot be made keep step 2 and are told
  // with `tell`.
  bool RunPreparationNext(const std::function<void(const QString&)>& tell);
  bool RunPreparationBack();
  // The checks of leaving the preparation's steps 0 (margins), 2 (crown bottoms) and 4 (emergence
  // profiles), the refusal's reason in `message`; true at another step.
  bool PassesPreparationCheck(QString& message);
  // The frame of the own transitions of the kinds on custom abutments: the CAD tool switched off
  // before the transition, the display and the views refreshed after it; Next's transition only
  // when the step may be left.
  void RunFramed(const std::function<void()>& transition);
  void RunNextFramed(int option, const std::function<void()>& transition);
  // The insert direction tool's objects: the screw accesses at the two steps that set their
  // directions, the first result at the milling direction (24), the crown bottoms at step 1.
  ObjectList GetStepInsertDirectionObjects(int accessStep, int otherAccessStep);

  // The workflow above is kind 2's; a kind built on this one that walks it from one of its own
  // steps on says so here (the kinds that do not keep the shared one).
  virtual bool HasOwnWorkflow() const { return type == kKind; }
  // How many steps the walking kind's numbers lie below the ones above (kind 2: none).  The
  // machine reads and sets the step in its own numbers through these two.
  virtual int StepOffset() const { return 0; }
  int OwnStep() const { return wizardStep + StepOffset(); }
  void SetOwnStep(int step) { wizardStep = step - StepOffset(); }
  // What the modelation steps do to the bottoms the crowns stand on: kind 2's crown bottoms get
  // their pillars and drop their merge meshes; a kind on other bottoms does the same to those.
  virtual void CreateSitePillars() { CreatePillars(); }
  virtual void ClearSiteMergeMeshes() { ClearBottomMergeMeshes(); }
  // The objects a tooth's group lists before its bottom's (kind 2: none), and whether its crown
  // comes before the bottom's objects too (kind 2: after them).
  virtual void AppendToothParts(int /*toothId*/, xObjectsGroup::Objects& /*objects*/) const {}
  virtual bool ListsCrownBeforeBottom() const { return false; }
  // The transitions of the step table (xCustomAbutmentSteps.cpp), without the tool switch and
  // the refresh around them.
  void RunNextTransition(int option);
  void RunBackTransition();
  // The visibility table of the own steps (xCustomAbutmentVisibility.cpp).
  void ApplyOwnStepVisibility(int step);

 private:
  void LeaveScrewAccess(int option);
  void LeaveAbutmentNotch(int option);
  // Each abutment shrink onto its tooth's pillar as the steps left them (none when it has none):
  // the steps replace and take the pillars the shrinks stand on.
  void LinkShrinksToPillars();

  std::unique_ptr<xCrownBridgeAbutmentReconstruction> delegate;
  std::map<int, std::shared_ptr<xAbutmentShrink>> AbutmentShrinks;
};
