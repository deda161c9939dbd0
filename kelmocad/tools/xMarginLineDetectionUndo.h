#pragma once
// xMarginLineDetectionUndo: the seeds and the computed curve of an xMarginLineDetectionWidget
// before one change (a seed added, deleted or dragged).  Undo and redo are the same exchange with
// the sub-tool's current seeds and curve, so one record toggles between the two states.
//
// @warning GUI thread only; the sub-tool outlives its records (its undo records go with it).

#include "xUndoData.h"

#include <vtkSmartPointer.h>

class vtkPoints;
class xMarginLineDetectionWidget;

class xMarginLineDetectionUndo : public xUndoData {
 public:
  explicit xMarginLineDetectionUndo(xMarginLineDetectionWidget* widget);
  ~xMarginLineDetectionUndo() override;

  void Undo() override { Swap(); }
  void Redo() override { Swap(); }
  void Swap();

 private:
  xMarginLineDetectionWidget* widget;
  vtkSmartPointer<vtkPoints> seeds;
  vtkSmartPointer<vtkPoints> curve;
};
