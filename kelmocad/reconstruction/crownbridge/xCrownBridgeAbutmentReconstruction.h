#pragma once
// xCrownBridgeAbutmentReconstruction (kind 8, "C & B - Abutment"): the crowns and bridges on the
// custom abutments of a custom-abutment reconstruction.  It runs the crown-and-bridge workflow
// with the steps that need a prepared tooth left out (no margin lines, teeth placement,
// emergence profiles or abutments of its own): its fifteen steps stand for crown-and-bridge steps
// 1, 2, 4-11 and 17-21, and each does the work of the step it stands for, except that leaving the
// crown bottoms (1) goes straight to the modelation and coming back from it deletes the bottoms'
// results.  Step 14 is the overpress follow-up's, which answers the workflow while it exists.
//
// Each step shows and hides its objects by a table of its own (the model always shown, the
// antagonist and gingiva only at the modelation; what a step does not name stays as it was), and
// the panels' and tools' questions are asked at the crown-and-bridge step it stands for.
//
// Its groups are named apart from its parent's ("<FDI> - C & B", "Created - C & B").  Record:
// the crown-and-bridge keys, in an element "CrownBridgeAbutmentReconstruction" of its own.
//
// @warning GUI thread only.

#include "xCrownBridgeReconstruction.h"

class xCrownBridgeAbutmentReconstruction : public xCrownBridgeReconstruction {
 public:
  static constexpr int kKind = 8;
  // The crown-and-bridge step each of the fifteen steps stands for.
  static int ToCrownBridgeStep(int step);
  static int FromCrownBridgeStep(int step);

  xCrownBridgeAbutmentReconstruction();
  xCrownBridgeAbutmentReconstruction(QString name, QString teethLibraryGuid, int type);

  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  void NextStep(int option) override;
  void PreviousStep() override;
  bool CanFinishWork() override;
  void ApplyStepVisibility(int step) override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  xObjectsGroup::Entries GetObjectGroups() const override;
  void UpdateContacts() override;

  // The step questions of the panels and tools, asked of the step each step stands for (contacts
  // are computed at the modelation only); the preservation index is offered at every step, and
  // there are no emergence profiles, abutments or skipped steps here.
  using xCrownBridgeReconstruction::GetInsertDirectionObjects;
  ObjectList GetFreeformObjects() override;
  ObjectList GetInsertDirectionObjects() override;
  bool ShowUndercutPreview() override;
  bool IsInsertDirectionStep() override;
  bool CanProceedWithConnectors() override;
  bool CanProceedWithOverpress() override;
  bool ShowsMergePanel() override;
  bool ShowsPreservationIndex() override { return true; }
  bool IsEmergencyProfileStep() override { return false; }
  bool CanSkipStep() override { return false; }
  bool CanProceedWithTelescopicAbutment() override { return false; }

 private:
  // Runs the crown-and-bridge body with the step numbered as there, then numbers it back (a step
  // with no counterpart here keeps the one it had).
  template <class Body>
  void AsCrownBridge(Body body);
  // The crown-and-bridge answer at the step this one stands for; `fallback` at a step without one.
  template <class Answer, class Body>
  Answer AnswerAsCrownBridge(Answer fallback, Body body);

  bool asCrownBridge = false;
};
