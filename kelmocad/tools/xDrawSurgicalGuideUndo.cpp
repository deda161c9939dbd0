/*
 * Keeps a private copy of a contour and trades it with a live tool through SwapContour. Both
 * constructors end in MoveTo, which ties the copy to its volume through a weak reference that
 * IsMadeOn later checks. Without a tool, Swap does nothing.
 */
#include "xDrawSurgicalGuideUndo.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xVolumeLabel.h"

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
  MoveTo(target);
}

xDrawSurgicalGuideUndo::xDrawSurgicalGuideUndo(xVolumeLabel* volume, vtkPoints* contour, bool closedContour)
    : tool(nullptr),
      target(volume),
      closed(closedContour),
      points(vtkSmartPointer<vtkPoints>::New()),
      tube(vtkSmartPointer<vtkPolyData>::New()) {
  points->SetDataTypeToFloat();
  if (contour) points->DeepCopy(contour);
  // The tube gets an empty point list because the tool that swaps it in resets the polyline's
  // points without a null test.
  tube->SetPoints(vtkSmartPointer<vtkPoints>::New());
  MoveTo(target);
}

void xDrawSurgicalGuideUndo::MoveTo(xVolumeLabel* volume) {
  target = volume;
  // Clearing first leaves madeOn empty when no document entry matches, and IsMadeOn then answers
  // false for every volume.
  madeOn.reset();
  if (xDocument* document = GetDocument())
    for (const auto& object : document->GetObjects())
      if (target && object.get() == target) madeOn = object;
}

bool xDrawSurgicalGuideUndo::IsMadeOn(const xVolumeLabel* volume) const {
  if (!volume || volume != target) return false;
  const std::shared_ptr<const xVisualObject> held = madeOn.lock();
  return held && held.get() == volume;
}

xDrawSurgicalGuideUndo::~xDrawSurgicalGuideUndo() = default;

vtkPoints* xDrawSurgicalGuideUndo::GetPoints() const { return points; }

void xDrawSurgicalGuideUndo::Swap() {
  if (tool) tool->SwapContour(closed, target, points, tube);
}
