/*
 * Swapping instead of restoring lets one kept matrix serve undo and redo in turn.
 */
#include "xTeethChainTransformUndo.h"

#include "xTeethChain.h"

#include <vtkMatrix4x4.h>

xTeethChainTransformUndo::xTeethChainTransformUndo(xTeethChain* chain_) : chain(chain_) {
  if (chain) kept->SetMatrix(chain->GetTransform()->GetMatrix());
}

void xTeethChainTransformUndo::Swap() {
  if (!chain) return;
  vtkNew<vtkMatrix4x4> current;
  // GetMatrix returns the chain's own matrix, which the next line changes, so its values are
  // copied first.
  current->DeepCopy(chain->GetTransform()->GetMatrix());
  chain->SetTransformMatrix(kept->GetMatrix());
  kept->SetMatrix(current);
}
