/*
 * Draws one shrink's deformed profile with its control points and turns pointer moves into
 * constrained moves of those points. The point drawing and the ring curve share the deformed
 * mesh's control point set, so a moved point needs no copying, but the pipeline and the mesh must
 * be told, which Redeform does. A hover sets the active point and the spot where it was hit; with
 * the left button down, HandleMove first opens the undo step and then applies one small move per
 * call.
 */
#include "xEditShrinkingProfileWidget.h"

#include "x3DMeshRepresentation.h"
#include "x3DPointsRepresentation.h"
#include "xAbutmentShrink.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDeformedMesh.h"
#include "xDocumentState.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xViewWidget.h"

#include <vtkCamera.h>
#include <vtkCardinalSpline.h>
#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkSplineFilter.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

void RenderAll() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

void ViewDirection(xViewWidget* view, double out[3]) {
  vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
  if (camera->GetParallelProjection()) {
    camera->GetDirectionOfProjection(out);
    return;
  }
  double position[3], focal[3];
  camera->GetPosition(position);
  camera->GetFocalPoint(focal);
  for (int a = 0; a < 3; ++a) out[a] = focal[a] - position[a];
  vtkMath::Normalize(out);
}

// v projected onto the direction d (zero for a zero d), in single precision.
void ProjectOnto(const double v[3], const double d[3], float out[3]) {
  // The direction need not have unit length, since the division by dd makes up for it: v = (3, 4,
  // 0) on d = (2, 0, 0) gives dd = 4, along = 1.5 and the result (3, 0, 0).
  const float df[3] = {float(d[0]), float(d[1]), float(d[2])};
  const float dd = df[0] * df[0] + df[1] * df[1] + df[2] * df[2];
  const float along = dd > 0 ? (float(v[0]) * df[0] + float(v[1]) * df[1] + float(v[2]) * df[2]) / dd : 0.0f;
  for (int a = 0; a < 3; ++a) out[a] = along * df[a];
}

}  // namespace

xEditShrinkingProfileWidget::xEditShrinkingProfileWidget(xAbutmentShrink* edited) : xWidget(true), shrink(edited) {
  xDeformedMesh* deformed = shrink ? shrink->GetShrinkingProfile() : nullptr;
  // Returning here leaves the drawings and points null; HandleMove, Redeform and OnViewEvent test
  // for that.
  if (!deformed || deformed->GetControlPoints()->GetNumberOfPoints() < 2) return;
  vtkTransform* frame = shrink->GetWorkLabel()->GetTransform();
  const xColor c = GetDefaultObjectColor(xAbutmentBase::kShrinkedKind);
  const float colour[4] = {c.r, c.g, c.b, 1.0f};
  profile = std::make_unique<x3DMeshRepresentation>(deformed->GetMesh(), colour, 0.5f, frame, false, 0.0f);
  // The representation draws the cage's own points: moving one moves the profile's cage.
  pointsData = vtkSmartPointer<vtkPolyData>::New();
  pointsData->SetPoints(deformed->GetControlPoints());
  const std::uint8_t red[3] = {255, 0, 0}, green[3] = {0, 255, 0};
  points = std::make_unique<x3DPointsRepresentation>(pointsData, 0.1, red, green, frame, 50);
  points->SetPickable(true);
  const vtkIdType half = pointsData->GetNumberOfPoints() / 2;
  points->SetPickableCount(half);
  // The ring: one closed line over points 1 .. N/2 - 1 of the same point set.
  ring = vtkSmartPointer<vtkPolyData>::New();
  ring->SetPoints(deformed->GetControlPoints());
  vtkNew<vtkCellArray> lines;
  // The cell holds the half - 1 ring points plus point 1 again to close the line, which makes half
  // entries. With 26 control points half is 13: points 1 to 12, then 1. Below 3 there are not two
  // ring points to join, and the line set stays empty.
  if (half >= 3) {
    lines->InsertNextCell(half);
    for (vtkIdType k = 1; k < half; ++k) lines->InsertCellPoint(k);
    lines->InsertCellPoint(1);
  }
  ring->SetLines(lines);
  cardinal = vtkSmartPointer<vtkCardinalSpline>::New();
  cardinal->ClosedOn();
  spline = vtkSmartPointer<vtkSplineFilter>::New();
  spline->SetInputData(ring);
  spline->SetSubdivideToSpecified();
  spline->SetNumberOfSubdivisions(50);
  spline->SetSpline(cardinal);
  ringDrawing = std::make_unique<x3DMeshRepresentation>(spline->GetOutputPort(), colour, 0.5f, frame, true, 0.05f);
  // Lets a change of the points that does not come from HandleMove, such as an undo, reach the
  // deformed mesh as well.
  points->SetChangeCallback([this] { Redeform(); });
}

xEditShrinkingProfileWidget::~xEditShrinkingProfileWidget() = default;

// The points are moved in place, so the spline filter and its input are marked as modified by
// hand; otherwise the tube would keep its former course.
void xEditShrinkingProfileWidget::Redeform() {
  if (spline) spline->Modified();
  if (ring) ring->Modified();
  if (xDeformedMesh* deformed = shrink ? shrink->GetShrinkingProfile() : nullptr) deformed->Deform();
}

bool xEditShrinkingProfileWidget::HandleMove(int x, int y, xViewWidget* view, const xWidgetHit* record) {
  // While the middle or right button is held, the active point and its highlight stay as they are.
  if (!view || view->GetKind() != 0 || middleDown || rightPressed || !points) return false;
  if (!leftPressed) {
    if (record) lastRecord = *record;
    if (record && record->owner == this) {
      double direction[3];
      ViewDirection(view, direction);
      vtkIdType picked = active;
      // lastPoint takes the spot that was hit, not the point's centre, so the first step of a drag
      // starts where the pointer touched it.
      if (points->PickPoint(record->point, &picked, direction) && picked >= 0) {
        active = picked;
        for (int a = 0; a < 3; ++a) lastPoint[a] = record->point[a];
      }
    } else if (active >= 0) {
      points->UnhighlightPoint(active);
      active = -1;
      RenderAll();
    }
    return active >= 0;
  }
  if (active < 0) return false;
  // The first call with the button down moves nothing; the undo step is opened while the points
  // still have their old places.
  if (!dragging) {
    dragging = true;
    AddPointsModifiedUndo(points.get(), false);
    return true;
  }
  vtkRenderer* renderer = view->GetRenderer();
  double d[3] = {0, 0, 0}, origin[3], p[3];
  ComputeWorldPointFromDisplay(renderer, x, y, lastPoint, d, origin);
  if (vtkMath::Normalize(d) == 0.0) return true;
  ProjectPointToPlane(origin, lastPoint, d, p);
  double direction[3];
  // The centre has no direction towards itself, so it takes the other branch in both modes. For a
  // ring point the direction is worked out anew on each move; if it coincides with the centre, the
  // direction is zero and ProjectOnto yields no movement.
  if (!vertical && active != 0) {
    double here[3], centre[3];
    points->GetWorldPoint(active, here);
    points->GetWorldPoint(0, centre);
    for (int a = 0; a < 3; ++a) direction[a] = centre[a] - here[a];
    vtkMath::Normalize(direction);
  } else {
    shrink->GetWorkLabel()->GetUndercutDir(direction);
  }
  double movement[3];
  for (int a = 0; a < 3; ++a) movement[a] = p[a] - lastPoint[a];
  float step[3];
  // Drops the part of the movement across the allowed direction: a movement of (1, 2, 3) along (0,
  // 0, 1) leaves a step of (0, 0, 3).
  ProjectOnto(movement, direction, step);
  if (active == 0)
    points->MoveAllPoints(step);
  else
    points->MovePoint(active, step);
  Redeform();
  // Stores where the pointer is, not where the point went, so sideways movement already dropped is
  // not counted again in the next step.
  for (int a = 0; a < 3; ++a) lastPoint[a] = p[a];
  RenderAll();
  return true;
}

bool xEditShrinkingProfileWidget::OnLeftButtonDown(int x, int y, int, xViewWidget* view) {
  leftPressed = true;
  return HandleMove(x, y, view, &lastRecord);
}

bool xEditShrinkingProfileWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  // The active point is kept; clearing dragging gives the next drag its own undo step.
  leftPressed = false;
  dragging = false;
  return false;
}

bool xEditShrinkingProfileWidget::OnMiddleButtonDown(int, int, int, xViewWidget*) {
  middleDown = true;
  return false;
}

bool xEditShrinkingProfileWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) {
  middleDown = false;
  return false;
}

void xEditShrinkingProfileWidget::OnViewEvent(xViewWidget* view, int code) {
  if (profile) profile->OnViewEvent(view, code);
  if (points) points->OnViewEvent(view, code);
  if (ringDrawing) ringDrawing->OnViewEvent(view, code);
}
