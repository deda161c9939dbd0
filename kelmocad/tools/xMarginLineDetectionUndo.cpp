/*
 * Copies seeds and curve deeply on construction, so a record must be built before the edit it
 * reverts; Swap then hands both copies to the widget for exchange.
 */
#include "xMarginLineDetectionUndo.h"

#include "xMarginLineDetectionWidget.h"

#include <vtkPoints.h>
#include <vtkPolyData.h>

xMarginLineDetectionUndo::xMarginLineDetectionUndo(xMarginLineDetectionWidget* owner)
    : widget(owner), seeds(vtkSmartPointer<vtkPoints>::New()), curve(vtkSmartPointer<vtkPoints>::New()) {
  seeds->DeepCopy(widget->GetSeeds()->GetPoints());
  curve->DeepCopy(widget->GetCurvePoints());
}

xMarginLineDetectionUndo::~xMarginLineDetectionUndo() = default;

void xMarginLineDetectionUndo::Swap() { widget->SwapState(seeds, curve); }
