/*
 * Turns mouse events in a 3D view into edits of spline control points, with the points and the
 * curve's tube drawn and picked through two representations. Moves with no button held go to
 * Hover, which records the point or segment under the pointer; while the left button is down, the
 * press and each move go to Press, which reads that record to choose between dragging, removing,
 * adding and inserting. The editing flag spans one press: it marks that the press has taken
 * effect, so later moves drag the selected point or do nothing. Changes to the points mark the
 * spline as modified, which makes the tube recompute.
 */
#include "xSplineOnPlaneWidget.h"

#include "x3DMeshRepresentation.h"
#include "x3DPointsRepresentation.h"
#include "xMeshGeometry.h"
#include "xPicker.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkLine.h>
#include <vtkParametricFunction.h>
#include <vtkParametricFunctionSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkGenericOpenGLRenderWindow.h>

#include <QCoreApplication>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr int kShift = 1;
constexpr int kCtrl = 3;

// Maps colour bytes from 0..255 to 0..1, so 51 becomes 0.2 and 255 becomes 1.
void ToFloats(const std::uint8_t rgb[3], float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = rgb[i] / 255.f;
}

}  // namespace

xSplineOnPlaneWidget::xSplineOnPlaneWidget(vtkPolyData* controlPoints, vtkParametricFunction* function,
                                           double size, bool undo)
    : xWidget(undo), spline(function), toolSize(size) {
  // The class defaults must be initialised before their colours are copied below.
  pointPicker = std::make_unique<xPicker>();
  InitToolClassDefaults();
  std::array<std::uint8_t, 3> point = classDefaults.colors[0], selected = classDefaults.colors[1];
  ToFloats(classDefaults.colors[2].data(), tubeColor);
  ToFloats(classDefaults.colors[3].data(), tubeHighlight);
  // Points and tube both scale with size: a size of 2 passes 1.0 for the points here and 0.2 for
  // the tube below.
  pointsRepresentation = std::make_unique<x3DPointsRepresentation>(controlPoints, 0.5 * size, point.data(),
                                                                   selected.data(), nullptr, 50);
  pointsRepresentation->SetPickable(true);
  // The largest possible count keeps points added later pickable as well.
  pointsRepresentation->SetPickableCount(std::numeric_limits<vtkIdType>::max());
  pointsRepresentation->SetUndoOwner(GetUndoOwner());
  // The spline follows its control points.
  pointsRepresentation->SetChangeCallback([this] {
    // The function does not notice edits to its points by itself. Modified() raises its time stamp
    // so that the source recomputes the curve, and it comes before the hook so that an owner
    // reading the curve there gets the new shape.
    if (spline) spline->Modified();
    if (onPointsChanged) onPointsChanged();
  });
  splineSource = vtkSmartPointer<vtkParametricFunctionSource>::New();
  splineSource->SetParametricFunction(spline);
  splineSource->SetUResolution(1000);
  splineSource->SetVResolution(1000);
  splineSource->SetWResolution(1000);
  const float color[4] = {tubeColor[0], tubeColor[1], tubeColor[2], 1.f};
  splineTube = std::make_unique<x3DMeshRepresentation>(splineSource->GetOutputPort(), color, 1.f, nullptr,
                                                       true, float(0.1 * size));
  splineTube->SetPickable(true);
  // The order of these two calls matters: Hover and OnRightButtonUp take pick result 0 as the
  // points and 1 as the tube.
  pointPicker->AddActor(pointsRepresentation->GetActor(), nullptr);
  pointPicker->AddActor(splineTube->GetActor(), nullptr);
}

// Defined here because the header only forward-declares the classes its unique_ptr members own.
xSplineOnPlaneWidget::~xSplineOnPlaneWidget() = default;

QString xSplineOnPlaneWidget::GetTitle() const {
  return QCoreApplication::translate("xSplineOnPlaneWidget", "Spline On A Plane");
}

// Used by the along-normal and in-plane drags and when a point is added at the end. It starts as a
// zero vector, so an owner has to set it before those edits.
void xSplineOnPlaneWidget::SetPlaneNormal(const double normal[3]) {
  for (int i = 0; i < 3; ++i) planeNormal[i] = normal[i];
}

// Only additions at the end use the origin; drags take their plane through the last dragged
// position.
void xSplineOnPlaneWidget::SetPlaneOrigin(const double origin[3]) {
  for (int i = 0; i < 3; ++i) planeOrigin[i] = origin[i];
}

void xSplineOnPlaneWidget::OnViewEvent(xViewWidget* view, int code) {
  pointsRepresentation->OnViewEvent(view, code);
  splineTube->OnViewEvent(view, code);
}

void xSplineOnPlaneWidget::PushUndo() { AddPointsModifiedUndo(pointsRepresentation.get(), false); }

void xSplineOnPlaneWidget::ClearPoints(bool join) {
  // The snapshot has to be taken while the points still exist.
  AddPointsModifiedUndo(pointsRepresentation.get(), join);
  pointsRepresentation->Clear();
  // Both indices refer to points that are now gone, and a later press would act on them.
  selectedPoint = -1;
  hoveredSegment = -1;
  if (spline) spline->Modified();
}

void xSplineOnPlaneWidget::ClearSelection() {
  pointsRepresentation->Recolor(-1);
  selectedPoint = -1;
  if (hoveredSegment >= 0) SetTubeHighlight(false);
  hoveredSegment = -1;
}

void xSplineOnPlaneWidget::Render(xViewWidget* view) {
  if (view && view->GetRenderWindow()) view->GetRenderWindow()->Render();
}

void xSplineOnPlaneWidget::SetTubeHighlight(bool on) { splineTube->SetColor(on ? tubeHighlight : tubeColor); }

void xSplineOnPlaneWidget::MouseRay(int x, int y, xViewWidget* view, double nearPoint[3],
                                    double farPoint[3]) const {
  // Display depths 0 and 1 give the two ends of the view ray through the pixel.
  const double a[3] = {double(x), double(y), 0.0}, b[3] = {double(x), double(y), 1.0};
  view->DisplayToWorld(a, nearPoint);
  view->DisplayToWorld(b, farPoint);
}

vtkIdType xSplineOnPlaneWidget::PointUnderMouse(const double pick[3], xViewWidget* view) const {
  vtkCamera* camera = view->GetCamera();
  float direction[3] = {0, 0, 0};
  if (camera) {
    double d[3];
    // In a parallel projection all view rays share the camera's direction; in perspective each
    // pixel has its own. Without a camera the direction stays zero.
    if (camera->GetParallelProjection()) {
      camera->GetDirectionOfProjection(d);
    } else {
      // From the camera position to the pick, which is the view ray through the pointer.
      double c[3];
      camera->GetPosition(c);
      for (int i = 0; i < 3; ++i) d[i] = pick[i] - c[i];
    }
    for (int i = 0; i < 3; ++i) direction[i] = float(d[i]);
  }
  const float p[3] = {float(pick[0]), float(pick[1]), float(pick[2])};
  vtkIdType index = -1;
  return pointsRepresentation->PickPoint(p, &index, direction) ? index : -1;
}

// Refreshes selectedPoint and hoveredSegment, at most one of which is set afterwards. An empty
// point set returns early, with nothing to highlight.
bool xSplineOnPlaneWidget::Hover(const double pick[3], int picked, xViewWidget* view) {
  const vtkIdType n = pointsRepresentation->GetNumberOfPoints();
  if (n == 0) return false;
  pointsRepresentation->UnhighlightPoint(selectedPoint);
  selectedPoint = -1;
  if (picked == 1) {
    // The nearest control-polygon segment whose projection falls inside it.
    vtkPoints* points = pointsRepresentation->GetPoints();
    double best = DBL_MAX;
    vtkIdType segment = -1;
    for (vtkIdType k = 0; k + 1 < n; ++k) {
      double a[3], b[3], t = 0, closest[3];
      points->GetPoint(k, a);
      points->GetPoint(k + 1, b);
      const double d = vtkLine::DistanceToLine(pick, a, b, t, closest);
      // t is the unclamped position along the segment, so a pick beyond either end is skipped. If
      // no segment qualifies, the index stays -1 and the tube is not highlighted.
      if (t >= 0 && t <= 1 && d < best) {
        best = d;
        segment = k;
      }
    }
    if (hoveredSegment >= 0) SetTubeHighlight(false);
    hoveredSegment = segment;
    if (hoveredSegment >= 0) SetTubeHighlight(true);
  } else {
    if (hoveredSegment >= 0) {
      SetTubeHighlight(false);
      hoveredSegment = -1;
    }
    if (picked == 0) {
      selectedPoint = PointUnderMouse(pick, view);
      if (selectedPoint >= 0) pointsRepresentation->HighlightPoint(selectedPoint);
    }
  }
  Render(view);
  return true;
}

// Finds where the mouse ray meets the current constraint and moves by the difference from
// lastPosition, so each call is one small step of the drag.
void xSplineOnPlaneWidget::Drag(int x, int y, int modifiers, xViewWidget* view) {
  double nearPoint[3], farPoint[3], q[3] = {lastPosition[0], lastPosition[1], lastPosition[2]};
  MouseRay(x, y, view, nearPoint, farPoint);
  double ray[3] = {farPoint[0] - nearPoint[0], farPoint[1] - nearPoint[1], farPoint[2] - nearPoint[2]};
  if (dragMode == kAlongNormal) {
    double selected[3], tip[3], onLine[3], onRay[3], t1 = 0, t2 = 0;
    pointsRepresentation->GetWorldPoint(selectedPoint, selected);
    for (int i = 0; i < 3; ++i) tip[i] = selected[i] + planeNormal[i];
    // Takes the point on the normal line through the selected point that lies closest to the mouse
    // ray. With the point and lastPosition at (2,3,5), normal (0,0,1) and t1 = 4, onLine is
    // (2,3,9) and the offset (0,0,4).
    vtkLine::DistanceBetweenLines(selected, tip, nearPoint, farPoint, onLine, onRay, t1, t2);
    for (int i = 0; i < 3; ++i) q[i] = onLine[i];
  } else if (dragMode == kInPlane) {
    // The plane passes through lastPosition rather than planeOrigin, so a point lying off the
    // spline's plane keeps its height above it.
    IntersectLineWithPlane(planeNormal, lastPosition, nearPoint, ray, q);
  } else {
    // The screen plane through the last position.
    double d[3] = {0, 0, 0};
    if (vtkCamera* camera = view->GetCamera()) camera->GetDirectionOfProjection(d);
    IntersectLineWithPlane(d, lastPosition, nearPoint, ray, q);
  }
  // Returning before lastPosition changes means the next usable ray covers the skipped movement
  // too.
  for (double v : q) {
    if (!std::isfinite(v)) return;  // a ray parallel to the plane
  }
  const float offset[3] = {float(q[0] - lastPosition[0]), float(q[1] - lastPosition[1]),
                           float(q[2] - lastPosition[2])};
  if (dragMode == kMoveAll || modifiers == kShift) {
    pointsRepresentation->MoveAllPoints(offset);
  } else {
    pointsRepresentation->MovePoint(selectedPoint, offset);
  }
  for (int i = 0; i < 3; ++i) lastPosition[i] = q[i];
}

// Runs for the press itself and again for each move while the button is held, so every branch must
// cope with repeated calls. Returns true for a drag or an addition at the end, false for a
// removal, an insertion or a refused press.
bool xSplineOnPlaneWidget::Press(int x, int y, int modifiers, const double pick[3], xViewWidget* view) {
  if (selectedPoint >= 0 && (modifiers == 0 || modifiers == kShift)) {
    if (!editing) {
      // Taken once per drag, before the first movement. With an insert or place hook set, no
      // snapshot is pushed here.
      if (!insert && !place) PushUndo();
      pointsRepresentation->GetWorldPoint(selectedPoint, lastPosition);
      editing = true;
      // The cursor jumps to the point's centre, so the first drag step does not start with the
      // offset between pointer and centre.
      view->MoveCursorToWorldPoint(lastPosition);
    } else {
      Drag(x, y, modifiers, view);
    }
    Render(view);
    return true;
  }
  if (selectedPoint >= 0 && modifiers == kCtrl) {
    if (pointsRepresentation->GetNumberOfPoints() > 0 && (!mayRemove || mayRemove())) {
      if (remove) {
        // The hook removes the point from the data; the call after it passes true because only the
        // representation's own entry is left to drop.
        remove(selectedPoint);
        pointsRepresentation->RemovePoint(selectedPoint, true);
      } else {
        PushUndo();
        pointsRepresentation->RemovePoint(selectedPoint, false);
      }
      // Later points have moved down one index. With no selection and editing set, further moves
      // of this press stop at the editing test below, so one press removes one point.
      selectedPoint = -1;
    }
    editing = true;
    Render(view);
    return false;
  }
  if (editing) return false;  // a removal or insertion already took this press
  if (hoveredSegment < 0) {
    // Add at the end, on the plane.
    if (!mayAdd || !mayAdd()) return false;
    if (pointsRepresentation->GetNumberOfPoints() == 0 && beforeFirstPoint) beforeFirstPoint();
    double nearPoint[3], farPoint[3], position[3];
    MouseRay(x, y, view, nearPoint, farPoint);
    const double ray[3] = {farPoint[0] - nearPoint[0], farPoint[1] - nearPoint[1], farPoint[2] - nearPoint[2]};
    IntersectLineWithPlane(planeNormal, planeOrigin, nearPoint, ray, position);
    for (double v : position) {
      // A ray that misses the plane ends here, before any snapshot or point is made.
      if (!std::isfinite(v)) return false;
    }
    // The place hook is asked once: it adds the point itself when it answers an index.
    const vtkIdType placed = place ? place(position) : -1;
    if (placed >= 0) {
      // The hook has already stored the coordinates, hence the null position.
      pointsRepresentation->AddPoint(nullptr, 1);
      selectedPoint = placed;
    } else {
      PushUndo();
      const float p[3] = {float(position[0]), float(position[1]), float(position[2])};
      selectedPoint = pointsRepresentation->AddPoint(p, 1);
    }
    if (selectedPoint < 0) return false;
    editing = true;
    for (int i = 0; i < 3; ++i) lastPosition[i] = position[i];
    Render(view);
    return true;
  }
  // Insert into the hovered segment at the spline point nearest to the pick.
  splineSource->Update();
  vtkPoints* curve = splineSource->GetOutput()->GetPoints();
  // The pick itself is the fallback if the curve has no points or no piece has the pick's
  // projection inside it.
  double best = DBL_MAX, nearest[3] = {pick[0], pick[1], pick[2]};
  for (vtkIdType k = 0; curve && k + 1 < curve->GetNumberOfPoints(); ++k) {
    double a[3], b[3], t = 0, closest[3];
    curve->GetPoint(k, a);
    curve->GetPoint(k + 1, b);
    const double d = vtkLine::DistanceToLine(pick, a, b, t, closest);
    if (t >= 0 && t <= 1 && d < best) {
      best = d;
      for (int i = 0; i < 3; ++i) nearest[i] = closest[i];
    }
  }
  for (int i = 0; i < 3; ++i) lastPosition[i] = nearest[i];
  view->MoveCursorToWorldPoint(lastPosition);
  // Segment k joins points k and k + 1, so the new point takes index k + 1: hovering segment 2
  // inserts at 3, and the old point 3 becomes 4.
  const vtkIdType index = hoveredSegment + 1;
  if (insert) {
    insert(index, lastPosition);
    pointsRepresentation->InsertPoint(nullptr, index, true);
  } else {
    PushUndo();
    const float p[3] = {float(nearest[0]), float(nearest[1]), float(nearest[2])};
    pointsRepresentation->InsertPoint(p, index, true);
  }
  // Selecting the new point while editing is set lets the next move of the same press drag it
  // straight away.
  selectedPoint = index;
  SetTubeHighlight(false);
  hoveredSegment = -1;
  editing = true;
  Render(view);
  return false;
}

bool xSplineOnPlaneWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  // Views of another kind are ignored, as are calls while the tool is disabled.
  if (!IsEnabled() || !view || view->GetKind() != 0) return false;
  const int picked = pointPicker->Pick(x, y, view);
  double pick[3] = {0, 0, 0};
  pointPicker->GetPickPosition(pick);
  if (!leftPressed) return Hover(pick, picked, view);
  return Press(x, y, modifiers, pick, view);
}

bool xSplineOnPlaneWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Must be set before the call below, which would otherwise hover instead of press.
  leftPressed = true;
  if (onLeftPress) onLeftPress(x, y, modifiers);
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xSplineOnPlaneWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget*) {
  leftPressed = false;
  // Fires after any press that set editing, including insertions and removals, not just drags. The
  // flag is still needed here, so it is cleared afterwards.
  if (editing && onDragEnd) onDragEnd(x, y, modifiers);
  editing = false;
  return false;
}

bool xSplineOnPlaneWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = false;
  // A release that ends a camera movement, or one with a modifier held, is not a click on a point.
  if (modifiers != 0 || !view || view->GetKind() != 0 || IsCameraInteracting()) return false;
  if (pointPicker->Pick(x, y, view) != 0) return false;
  double pick[3];
  pointPicker->GetPickPosition(pick);
  const vtkIdType found = PointUnderMouse(pick, view);
  if (found >= 0 && selectedPoint >= 0) {
    pointsRepresentation->UnhighlightPoint(selectedPoint);
    selectedPoint = -1;
  }
  // The hook can receive -1 when the pick hit the points' actor but no single point was resolved.
  if (onRightClick) onRightClick(found);
  return true;
}
