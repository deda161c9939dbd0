#pragma once
// xCurveUndo: the state of an xCurveWidget before one editing gesture (control points, sampled
// curve, closed flag).  Undo and redo are the same exchange with the widget's current state, so
// one record toggles between the two.
//
// @warning GUI thread only; the widget outlives its records (its undo records go with it).

#include "xUndoData.h"

#include <vtkSmartPointer.h>

class vtkPoints;
class vtkPolyData;
class xCurveWidget;

class xCurveUndo : public xUndoData {
 public:
  explicit xCurveUndo(xCurveWidget* widget);
  ~xCurveUndo() override;

  void Undo() override { Swap(); }
  void Redo() override { Swap(); }
  void Swap();

 private:
  xCurveWidget* widget;
  vtkSmartPointer<vtkPoints> savedPoints;
  vtkSmartPointer<vtkPolyData> savedCurve;
  bool wasClosed;
};
