#pragma once
// xTeethChainTransformUndo: made just before a teeth chain is moved, with a copy of its transform;
// Undo and Redo swap the kept matrix and the chain's current one.  A null chain does nothing.

#include "xUndoData.h"

#include <vtkNew.h>
#include <vtkTransform.h>

class xTeethChain;

class xTeethChainTransformUndo : public xUndoData {
 public:
  explicit xTeethChainTransformUndo(xTeethChain* chain);
  void Undo() override { Swap(); }
  void Redo() override { Swap(); }

 private:
  void Swap();

  xTeethChain* chain;
  vtkNew<vtkTransform> kept;
};
