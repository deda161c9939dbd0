#pragma once
// xEggShellWaxupReconstruction (kind 18, "Egg Shell Waxup"): the egg shell whose crowns come from
// a waxup scan instead of library teeth.  It walks the egg shell's steps without "Teeth
// Placement" (steps 0-12: 11 the shell phase, 12 the telescopic "Insert Direction"); leaving
// step 0 gives the support bottoms the waxup as their crown, the modelation works on the merged
// waxup, and the shell phase is delegated to a waxup shell (kind 19,
// xWaxupBridgeShellReconstruction) on a copy of the merged waxup.
//
// Record: element "EggShellWaxupReconstruction" with the egg shell's keys, then the waxup shell's
// element "WaxupBridgeShellReconstruction".
//
// @warning GUI thread only.

#include "xEggShellReconstruction.h"

class xEggShellWaxupReconstruction : public xEggShellReconstruction {
 public:
  static constexpr int kKind = 18;

  xEggShellWaxupReconstruction() : xEggShellReconstruction(QStringLiteral("EggShellWaxupReconstruction")) {}

  // The waxup shell delegate, null outside the shell phase.
  xCrownBridgeReconstruction* GetWaxupShell() const { return GetShell(); }

  int StepNumber(Step step) const override;
  int StepOf(int number) const override;

  // The crowns are the merged waxup.
  bool AreCrownsMerged() override;
  bool MergeCrowns(float preservationIndex) override;
  void ProtectMergedBoundaries() override;
  void GetCrownMeshes(ObjectList& out, int kind) override;
  // "Modelation" (4) keeps its merge frame, the only way to make the merged waxup it needs to be
  // left; the waxup is merged at the stored preservation index, without the slider.
  bool ShowsPreservationIndex() override { return false; }

 protected:
  bool IsWaxupKind() const override { return true; }
  const char* ShellElement() const override { return "WaxupBridgeShellReconstruction"; }
  std::unique_ptr<xCrownBridgeReconstruction> MakeShell(QString& message) override;
  std::unique_ptr<xCrownBridgeReconstruction> NewShellForReading() const override;
};
