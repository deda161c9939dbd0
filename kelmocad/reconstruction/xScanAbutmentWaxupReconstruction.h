#pragma once
// xScanAbutmentWaxupReconstruction (kind 7, "C & B - Implant Library Waxup"): a bridge on implants
// found by registered scan markers, shaped from an imported waxup (the "Waxup" object) instead of
// library teeth.  It starts as the scan abutments do without the teeth placement (markers; the
// implant parts and support bottoms at once, the waxup the crown of every support bottom; the
// emergence profiles) and goes on as the waxup bridge does, one step number lower.
//
// Steps 0-17 (xScanAbutmentWaxupSteps.cpp): 0 "Margin Lines" (the markers), 1 "Bottom Margin",
// 2 "Detect Emergency Profile", 3 "Edit Emergency Profile", 4 "Modelation" (left with the merged
// waxup), 5 "Screw Access" (branch 0: the stitch and the cut channels to 6, 1 waxup abutments at
// 7, 2 telescopic abutments at 16, any other the waxup shrink at 12), 6, 13 and 15 "Freeform",
// 7 and 16 "Insert Directions", 8 "Abutments", 9 "Abutment Notch" (skipped with a telescopic
// abutment), 10 "Abutment Freeform", 11 the waxup-on-abutments child's pages, 12 "Shrink",
// 14 "Milling Subtraction", 17 "Milling Direction"; the final step is 15.  Back takes away exactly
// what Next made; a job that made nothing keeps the step and says why.
//
// Record: element "ScanAbutmentWaxupReconstruction" (the egg shells write their own) with every
// key of the chain below; no keys of its own.
//
// @warning GUI thread only.

#include "xBarScanAbutmentReconstruction.h"

#include <utility>

class xScanAbutmentWaxupReconstruction : public xBarScanAbutmentReconstruction {
 public:
  static constexpr int kKind = 7;
  static constexpr int kLastStep = 17;
  static constexpr int kFinalStep = 15;
  // The child's phase: no page of this kind's own.
  static constexpr int kChildStep = 11;

  xScanAbutmentWaxupReconstruction() : xBarScanAbutmentReconstruction(QStringLiteral("ScanAbutmentWaxupReconstruction")) {}

  // With a "Waxup" object, every support bottom's crown becomes it; without one nothing changes.
  void AssignWaxupToSupportBottoms();

  // ---- Kind 7's workflow (xScanAbutmentWaxupSteps.cpp); the child answers while it exists ----
  // The kinds built on this one answer as their bases do.
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  bool CanGoBack() override;
  void NextStep(int option) override;
  void PreviousStep() override;
  // ---- What the step panels offer, by this kind's own step numbers (the child answers its own
  // pages): "Finish Work" on the freeform pages after the stitch and after the shrink (6, 13);
  // "Screw Access" (5) offers the waxup abutments (branch 1), telescopic ones (2) and the shrink
  // (3); the "Modelation" page (4) shows the waxup merge with its preservation index (and so does
  // 5, whose page has no merge); the insert directions belong to "Bottom Margin" (1); no step is
  // a skippable emergence-profile step, and there are no connectors, overpress or crown-and-bridge
  // ways on. ----
  bool CanFinishWork() override;
  bool CanProceedWithAbutments() override;
  bool CanProceedWithTelescopicAbutment() override;
  bool CanProceedWithShrink() override;
  bool CanProceedWithConnectors() override;
  bool CanProceedWithCrownAndBridge() override;
  bool CanProceedWithOverpress() override;
  bool ShowsPreservationIndex() override;
  bool ShowsMergePanel() override;
  bool IsInsertDirectionStep() override;
  bool IsEmergencyProfileStep() override;

  // ---- Display and contacts (xScanAbutmentWaxupVisibility.cpp) ----
  void ApplyStepVisibility(int step) override;
  // The merged waxup (4, 5) and the stitched or shrunk waxup (6, 13) against the antagonist; at 4
  // also each emergence profile against the gingiva (the model without one).  Contacts run at 3
  // and 4.
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  void UpdateContacts() override;
  // The scan with the scan bodies, but while the emergence profiles are found and edited (2, 3):
  // there the gingiva, else none.
  int GetActiveAreaType() const override;
  // What the freeform tools work on: the merged waxup and the emergence profiles (4), the
  // abutments (10), the stitched or shrunk waxup (6, 13, 15).
  ObjectList GetFreeformObjects() override;
  // The imported objects, a group per tooth (its implant parts, support bottom objects, crown,
  // screw access and abutment), "Created" with the merged and the stitched (or shrunk) waxup when
  // either exists, then the child's groups.
  xObjectsGroup::Entries GetObjectGroups() const override;
  // What the insert-direction pages orient: the screw accesses (7, 16), the first result mesh
  // (17); elsewhere the crown and bridge answer.
  using xBarScanAbutmentReconstruction::GetInsertDirectionObjects;
  ObjectList GetInsertDirectionObjects() override;
  ObjectList GetInsertDirectionObjects(int boneType) override;

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xScanAbutmentWaxupReconstruction(QString elementName) : xBarScanAbutmentReconstruction(std::move(elementName)) {}

 private:
  bool IsScanAbutmentWaxupKind() const { return type == kKind; }
  // This kind's own transitions; false where the shared waxup walk takes the step.
  bool RunOwnNextTransition(int option);
  bool RunOwnBackTransition();
};
