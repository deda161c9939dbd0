/*
 * Saves a curve widget's control points, sampled curve and closed flag on construction, and
 * exchanges them with the widget's live state on each undo or redo.
 */
#include "xCurveUndo.h"

#include "xCurveWidget.h"
#include "xMeshCleaning.h"
#include "xMeshUtilities.h"
#include "xParametricSpline.h"
#include "xPointSequences.h"

#include <vtkActor.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

xCurveUndo::xCurveUndo(xCurveWidget* owner)
    : widget(owner),
      savedPoints(vtkSmartPointer<vtkPoints>::New()),
      savedCurve(vtkSmartPointer<vtkPolyData>::New()),
      wasClosed(owner->closed) {
  savedPoints->SetDataTypeToFloat();
  savedPoints->DeepCopy(owner->controlPoints->GetPoints());
  CopyMesh(owner->curvePolyline, savedCurve, true, false);
}

xCurveUndo::~xCurveUndo() = default;

void xCurveUndo::Swap() {
  xCurveWidget& w = *widget;
  std::swap(wasClosed, w.closed);
  w.spline->SetClosed(w.closed);
  w.handleActor->SetVisibility(w.IsEnabled() && !w.closed);
  SwapPoints(savedPoints, w.controlPoints->GetPoints());
  SwapMeshes(savedCurve, w.curvePolyline, true);
  // The swapped-in list can have another length, so the colours are rebuilt to match it.
  w.RecolourAll();
  // Both indices referred to the list just swapped out and could lie past the new one's end.
  w.selectedPoint = -1;
  w.insertSegment = -1;
  w.SetCurveHighlight(false);
  w.controlPoints->GetPoints()->Modified();
  w.controlPoints->Modified();
  w.NotifyChanged();
  w.RefreshSpline();
}
