#pragma once
// xCrownBridgeWaxupAbutmentReconstruction (kind 9, "C & B - Waxup Abutment"): the crowns that sit
// on the abutments of a waxup bridge on pillars.  The waxup bridge makes it at its crown stage
// (CreateFromParent): one crown bottom per tooth from that tooth's abutment, the tooth's margin
// the abutment's rim, and the bridge's merged waxup (kind 67) as the waxup to start from instead
// of a scanned one.  It then runs the waxup crown workflow on those bottoms.
//
// Steps 0-9 (xCrownBridgeWaxupAbutmentSteps.cpp): insert directions (0), crown bottoms (1),
// modelation (2, "Waxup Merge" there); the stitch path 2 to 3 (freeform) or the shrink path 2 to
// 4 ("Shrink") and 5 (freeform); both then 8 (milling direction), 6 (milling subtraction) and the
// final 7; from 5 on branch 1 step 9, where the overpress waxup follow-up answers the workflow
// until going back from its first step deletes it.  The bottoms belong to the bridge's hand-over:
// going back never deletes them, only what the steps made from them.
//
// Record: the waxup crown record in an element "CrownBridgeWaxupAbutmentReconstruction" of its own.
//
// @warning GUI thread only.

#include "xCrownBridgeWaxupReconstruction.h"

#include <vtkSmartPointer.h>

#include <array>
#include <map>
#include <memory>

class vtkPolyData;

class xCrownBridgeWaxupAbutmentReconstruction : public xCrownBridgeWaxupReconstruction {
 public:
  static constexpr int kKind = 9;

  // What the waxup bridge hands over for one tooth: the abutment's top surface in the world (open
  // at the rim the crown's margin follows) and the direction its screw access points along.
  struct AbutmentSite {
    vtkSmartPointer<vtkPolyData> mesh;
    std::array<double, 3> direction{{0.0, 0.0, 1.0}};
    // Where the abutment's notch met it (null or empty without a notch): the bottom's milling
    // compensation must keep clear of it.
    vtkSmartPointer<vtkPolyData> notchCurve;
  };

  // The child of `parent` (its name and teeth-library GUID, kind 9) on copies of its teeth: for
  // each copy, in the teeth's order, that has a site with triangles and an open rim (a closed
  // site is skipped, logged), the copy's margin line 0 becomes the site's longest rim and a
  // complete crown bottom is made from the site, its label along the site's direction from the
  // rim's centre, DecimateBeforeMilling off, the site's notch curve as its external milling path.  A bottom's crown is the parent's merged crown of
  // that tooth, -1 without one (never an id that may name another object); the child's crown ids
  // are the parent's merged crowns that exist.  The child's objects are the parent's, then
  // `mergedWaxupId` (when not -1).  The parent is left as it was.
  static std::unique_ptr<xCrownBridgeWaxupAbutmentReconstruction> CreateFromParent(
      const xCrownBridgeReconstruction& parent, const std::map<int, AbutmentSite>& sites, int mergedWaxupId);

  xCrownBridgeWaxupAbutmentReconstruction();
  xCrownBridgeWaxupAbutmentReconstruction(QString name, QString teethLibraryGuid, int type);

  // The workflow (see above); while the follow-up exists it answers CanGoNext, IsFinalStep,
  // NextStep and the contacts, and PreviousStep while it can go back.
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  void NextStep(int option) override;
  void PreviousStep() override;
  void ApplyStepVisibility(int step) override;
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  // "<FDI> - C & B" per tooth whose bottom has meshes, "Created - C & B" (the merged and the
  // stitched waxup), then the follow-up's groups; the parent lists the imported objects.
  xObjectsGroup::Entries GetObjectGroups() const override;
  // Step 2 the merged waxup, steps 3, 5, 7 the stitched one; else none.
  ObjectList GetFreeformObjects() override;
  // Step 0 the bottoms' labels in teeth order, step 8 the first result mesh; else none.
  ObjectList GetInsertDirectionObjects() override;
  using xCrownBridgeWaxupReconstruction::GetInsertDirectionObjects;
  bool ShowUndercutPreview() override { return !OverpressWaxup && wizardStep == 0; }
  bool IsInsertDirectionStep() override { return !OverpressWaxup && wizardStep == 0; }
  int GetActiveAreaType() const override { return 0; }
  bool CanFinishWork() override { return !OverpressWaxup && (wizardStep == 3 || wizardStep == 5); }
  // "Proceed With Shrink" once the waxup is merged, as on the waxup's own modelation page.
  bool CanProceedWithShrink() override { return !OverpressWaxup && wizardStep == 2 && AreCrownsMerged(); }
  bool CanProceedWithOverpress() override { return !OverpressWaxup && wizardStep == 5 && GetWaxupShrinked(); }
  bool ShowsMergePanel() override { return !OverpressWaxup && wizardStep == 2; }
  bool IsEmergencyProfileStep() override { return false; }
  bool CanSkipStep() override { return false; }
  // The bridge's merged waxup (kind 67), never this record's own merged waxup.
  xMeshLabel* GetWaxupObject() const override;
};
