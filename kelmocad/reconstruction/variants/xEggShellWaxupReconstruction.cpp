/*
 * Renumbers the egg shell's steps for a workflow without teeth placement, sends the crown
 * operations to the merged waxup's versions and creates the waxup shell. StepNumber and StepOf
 * undo each other and must change together, since the inherited display, contacts and tool lists
 * reach their steps through StepOf.
 */
#include "xEggShellWaxupReconstruction.h"

#include "xWaxupBridgeShellReconstruction.h"

int xEggShellWaxupReconstruction::StepNumber(Step step) const {
  switch (step) {
    case kMarginLines:
      return 0;
    case kTeethPlacement:
      return -1;
    case kTelescopicInsertDirection:
      return 12;
    default:
      return step - 1;
  }
}

// Number 5 gives Step 6, and StepNumber(6) gives 5 again. Numbers 0 and 12 are handled first
// because they do not follow the shift by one; anything else outside 1 to 11 gives -1.
int xEggShellWaxupReconstruction::StepOf(int number) const {
  if (number == 0) return kMarginLines;
  if (number == 12) return kTelescopicInsertDirection;
  return number >= 1 && number <= 11 ? number + 1 : -1;
}

bool xEggShellWaxupReconstruction::AreCrownsMerged() { return xCrownBridgeWaxupReconstruction::AreCrownsMerged(); }

bool xEggShellWaxupReconstruction::MergeCrowns(float preservationIndex) {
  return xCrownBridgeWaxupReconstruction::MergeCrowns(preservationIndex);
}

void xEggShellWaxupReconstruction::ProtectMergedBoundaries() {
  xCrownBridgeWaxupReconstruction::ProtectMergedBoundaries();
}

void xEggShellWaxupReconstruction::GetCrownMeshes(ObjectList& out, int kind) {
  xCrownBridgeWaxupReconstruction::GetCrownMeshes(out, kind);
}

std::unique_ptr<xCrownBridgeReconstruction> xEggShellWaxupReconstruction::MakeShell(QString& message) {
  return CreateWaxupShellReconstruction(message, BlockoutModelId);
}

std::unique_ptr<xCrownBridgeReconstruction> xEggShellWaxupReconstruction::NewShellForReading() const {
  return std::make_unique<xWaxupBridgeShellReconstruction>();
}
