// The planner's way to the contour tool of the guide and tray (tools 35 and 36).
#include "xKelmoCAD.h"

#include "xDrawSurgicalGuideWidget.h"

#include <vtkPolyData.h>

namespace {

// Looked up afresh on each call: the cast gives null both when no tool widget is active and when
// the active one is of another class.
xDrawSurgicalGuideWidget* ContourTool(const xKelmoCAD& cad) {
  return dynamic_cast<xDrawSurgicalGuideWidget*>(cad.GetActiveToolWidget());
}

}  // namespace

// Returns -1 without the contour tool, 0 when the tool has no contour mesh yet.
int xKelmoCAD::GetContourPointCount() const {
  xDrawSurgicalGuideWidget* tool = ContourTool(*this);
  if (!tool) return -1;
  vtkPolyData* contour = tool->GetContourMesh();
  return contour ? int(contour->GetNumberOfPoints()) : 0;
}

bool xKelmoCAD::GenerateContourGuide(bool tray) {
  xDrawSurgicalGuideWidget* tool = ContourTool(*this);
  return tool && tool->GenerateFromContour(tray);
}

// The callback is kept on the active tool, not here; on false it is dropped.
bool xKelmoCAD::SetContourFinishedCallback(std::function<void()> callback) {
  xDrawSurgicalGuideWidget* tool = ContourTool(*this);
  if (!tool) return false;
  tool->onDoubleClick = std::move(callback);
  return true;
}

// True means the tool was there to reset, not that it held points.
bool xKelmoCAD::ResetContour() {
  xDrawSurgicalGuideWidget* tool = ContourTool(*this);
  if (!tool) return false;
  tool->ResetContourPoints();
  return true;
}
