#include "xDrawSurgicalGuideUndo.h"

#include "xDrawSurgicalGuideWidget.h"

#include <vtkPoints.h>
#include <vtkPolyData.h>

xDrawSurgicalGuideUndo::xDrawSurgicalGuideUndo(xDrawSurgicalGuideWidget* owner)
    : tool(owner),
      target(owner->GetTarget()),
      closed(owner->IsContourClosed()),
      points(vtkSmartPointer<vtkPoints>::New()),
      tube(vtkSmartPointer<vtkPolyData>::New()) {
  points->SetDataTypeToFloat();
  points->DeepCopy(owner->GetContourMesh()->GetPoints());
  tube->DeepCopy(owner->GetTubePolyline());
}

xDrawSurgicalGuideUndo::~xDrawSurgicalGuideUndo() = default;

vtkPoints* xDrawSurgicalGuideUndo::GetPoints() const { return points; }

void xDrawSurgicalGuideUndo::Swap() {
  if (tool) tool->SwapContour(closed, target, points, tube);
}
