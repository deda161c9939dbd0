#pragma once
// xBarScanAbutmentReconstruction (kind 17, "Bar - Implant Library"): a bar on implants found by
// registered scan markers.  It starts as the scan abutments do (markers, implant parts, library
// teeth, support bottoms, emergence profiles: steps 0-4) and goes on with the bar's work on
// custom abutments: 5 "Screw Access" (a branch other than 0: telescopic abutments at 13),
// 6 and 13 "Insert Directions", 7 "Abutments", 8 "Bar Construction", 9 "Bar Modelation", 15 "Bar
// Attachments", 10 "Freeform" (the merged bar), 14 "Milling Direction", 11 "Milling Subtraction"
// and the final 12 "Freeform".  Back takes away exactly what Next made.
//
// Record: element "BarScanAbutmentReconstruction" (a kind built on this one writes its own) with
// every key of the scan abutments and of the bar on custom abutments; no keys of its own.
//
// @warning GUI thread only.

#include "xScanAbutmentReconstruction.h"

#include <utility>

class xBarScanAbutmentReconstruction : public xScanAbutmentReconstruction {
 public:
  static constexpr int kKind = 17;
  static constexpr int kLastStep = 15;

  xBarScanAbutmentReconstruction() : xScanAbutmentReconstruction(QStringLiteral("BarScanAbutmentReconstruction")) {}

  // The workflow above for kind 17 (xBarScanAbutmentSteps.cpp); the kinds built on this one
  // answer as their bases do.
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  bool CanGoBack() override;
  void NextStep(int option) override;
  void PreviousStep() override;
  void ApplyStepVisibility(int step) override;
  // What the freeform tools work on: the bar's object at "Bar Modelation" (9), the merged bar at
  // the two "Freeform" steps (10, 12).
  ObjectList GetFreeformObjects() override;
  // The crowns (1), the merged crowns (5) and the bar's object (9) against the antagonist; the
  // contacts run at 1 and 4.
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  void UpdateContacts() override;
  // "Imported", one group per tooth (its parts, crown, support bottom's objects, merged crown,
  // screw access, abutment), then "Created" with the bar's object (while there is a bar) and the
  // merged bar, when either exists; no crowns-on-abutments child's groups.
  xObjectsGroup::Entries GetObjectGroups() const override;
  // What the insert direction tool turns: the screw accesses at the two "Insert Directions" steps
  // (6, 13), the merged bar at "Milling Direction" (14); nothing elsewhere.
  ObjectList GetInsertDirectionObjects() override;
  ObjectList GetInsertDirectionObjects(int boneType) override;
  // "Screw Access" leads on to waxup abutments with Next, to telescopic ones by its branch.
  bool CanProceedWithTelescopicAbutment() override;
  // Kind 17's crowns are the crown-and-bridge kind's (the step into "Screw Access" merges them), not a
  // merged waxup as the scan abutment waxup built on this class has: the modelation panel enables
  // its freeform and cut tools by this test, at "Bar Modelation" and at both "Freeform" steps.
  bool AreCrownsMerged() override {
    return IsBarScanAbutmentKind() ? xCrownBridgeReconstruction::AreCrownsMerged()
                                   : xScanAbutmentReconstruction::AreCrownsMerged();
  }
  bool MergeCrowns(float preservationIndex) override {
    return IsBarScanAbutmentKind() ? xCrownBridgeReconstruction::MergeCrowns(preservationIndex)
                                   : xScanAbutmentReconstruction::MergeCrowns(preservationIndex);
  }
  // The cut tools protect the merged crowns' rims on the support bottoms.
  void ProtectMergedBoundaries() override {
    if (IsBarScanAbutmentKind())
      xCrownBridgeReconstruction::ProtectMergedBoundaries();
    else
      xScanAbutmentReconstruction::ProtectMergedBoundaries();
  }
  // What the modelation panel's cut tools work on (the occlusal cut against the antagonist, the
  // approximal and pontic cuts): the bar at "Bar Modelation", the merged bar at both "Freeform"
  // steps.  Kind 17 has no waxup, so the waxup answer it inherits would hand them nothing.
  void GetCrownMeshes(ObjectList& out, int kind) override {
    if (IsBarScanAbutmentKind())
      AppendBarCrownMeshes(out);
    else
      xScanAbutmentReconstruction::GetCrownMeshes(out, kind);
  }

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xBarScanAbutmentReconstruction(QString elementName) : xScanAbutmentReconstruction(std::move(elementName)) {}

 private:
  bool IsBarScanAbutmentKind() const { return type == kKind; }
  // The transitions from step 4 on, without the tool switch and the refresh.
  void RunBarNextTransition(int option);
  void RunBarBackTransition();
  // What steps 5 to 15 show: the support bottoms, merged crowns, screw accesses, abutments, the
  // bar and the merged bar as the step's work needs them.
  void ApplyBarStepVisibility(int step);
};
