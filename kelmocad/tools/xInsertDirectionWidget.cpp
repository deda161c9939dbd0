/*
 * Keeps an arrow as two world points, base and tip, and derives the unit direction from them in
 * UpdateArrow. Every change sets the ends first, then calls UpdateArrow, then ApplyDirection,
 * which passes the direction to the preview, the object and the owner's callback. A drag shifts
 * only the tip and leaves ApplyDirection to the button release, while the view and reset commands
 * rebuild the tip from the unchanged base and the length stored at construction. Undo records hold
 * the two ends and come back in through SwapEnds.
 */
#include "xInsertDirectionWidget.h"

#include "x3DArrowRepresentation.h"
#include "x3DViewWidget.h"
#include "xCADRuntime.h"
#include "xInsertDirectionWidgetUndo.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xPicker.h"
#include "xUndercutPreview.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xVisualObject.h"
#include "xWaitCursor.h"

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <QObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

void RenderAllViews() {
  if (xViewLayout* layout = GetViewLayout()) layout->RenderViews(nullptr);
}

// Distance along the unit direction from the origin to where the line leaves the box.
double ExitDistance(const double bounds[6], const double origin[3], const double d[3]) {
  double t = std::numeric_limits<double>::max();
  for (int a = 0; a < 3; ++a) {
    // A component of zero runs parallel to that pair of walls and never meets them; dividing by it
    // would spoil the minimum.
    if (d[a] == 0.0) continue;
    // Only the wall the direction faces can be the exit on this axis, and the nearest of the three
    // exits wins. In a box from 0 to 10 on each axis, from the centre along (0.6, 0, 0.8), x gives
    // 5 / 0.6 = 8.33 and z gives 5 / 0.8 = 6.25, so the result is 6.25.
    const double wall = d[a] > 0 ? bounds[2 * a + 1] : bounds[2 * a];
    t = std::min(t, (wall - origin[a]) / d[a]);
  }
  // A zero direction leaves t untouched and gives 0; an origin already beyond the facing wall
  // gives a negative t, which is raised to 0.
  return t == std::numeric_limits<double>::max() ? 0.0 : std::max(t, 0.0);
}

}  // namespace

void ComputeInsertArrowEnds(const xVisualObject& object, const double direction[3], double margin, double base[3],
                            double tip[3]) {
  vtkTransform* toWorld = object.GetTransform();
  vtkTransform* toLocal = object.GetTransformInv();
  double d[3] = {direction[0], direction[1], direction[2]};
  if (toLocal) toLocal->TransformVector(direction, d);
  // Normalized after the transform, because a scaling transform changes the vector's length and
  // the exit distances below are measured in the object's own units.
  const bool hasDirection = vtkMath::Normalize(d) > 0.0;

  double bounds[6] = {0, 0, 0, 0, 0, 0};
  // An object without points keeps the all-zero box, so after widening by a margin of 5 a +Z arrow
  // runs from z = -5 to z = 5 in the object's frame.
  if (vtkPolyData* mesh = object.GetMesh(); mesh && mesh->GetNumberOfPoints() > 0) mesh->GetBounds(bounds);
  double origin[3];
  const double* stored = object.GetUndercutOrigin();
  if (stored) {
    for (int a = 0; a < 3; ++a) origin[a] = stored[a];
    if (toLocal) toLocal->TransformPoint(stored, origin);
  } else {
    for (int a = 0; a < 3; ++a) origin[a] = 0.5 * (bounds[2 * a] + bounds[2 * a + 1]);
  }
  // With a box from 0 to 10 on each axis, margin 5 and direction +Z, the walls move to -5 and 15:
  // from the centre at 5 the tip lands at z = 15 and the base at z = -5.
  for (int a = 0; a < 3; ++a) {
    bounds[2 * a] -= margin;
    bounds[2 * a + 1] += margin;
  }
  double localTip[3] = {origin[0], origin[1], origin[2]}, localBase[3] = {origin[0], origin[1], origin[2]};
  if (hasDirection) {
    const double forward = ExitDistance(bounds, origin, d);
    const double back[3] = {-d[0], -d[1], -d[2]};
    const double backward = stored ? 0.0 : ExitDistance(bounds, origin, back);
    for (int a = 0; a < 3; ++a) {
      localTip[a] = origin[a] + forward * d[a];
      localBase[a] = origin[a] - backward * d[a];
    }
  }
  for (int a = 0; a < 3; ++a) {
    base[a] = localBase[a];
    tip[a] = localTip[a];
  }
  if (toWorld) {
    toWorld->TransformPoint(localBase, base);
    toWorld->TransformPoint(localTip, tip);
  }
}

xInsertDirectionWidget::xInsertDirectionWidget(xVisualObject* target, bool withPreview, bool flipped,
                                               bool takeObjectColor, bool inOverlay, float headScale, float size)
    : xWidget(false),
      object(target),
      params(std::make_unique<xInsertDirectionParams>()),
      title(QObject::tr("Crown ") + (target ? target->GetName() : QString())),
      picker(std::make_unique<xPicker>()),
      arrow(std::make_unique<x3DArrowRepresentation>(inOverlay, headScale, size)),
      showPreview(withPreview),
      flip(flipped),
      overlay(inOverlay) {
  params->SetInsertDirectionFromView.OnInvoke = [this] { SetDirectionFromView(true); };
  picker->SetUseOverlay(overlay);
  // Without an object the ends and the length stay zero and the arrow is not added to the picker.
  if (!object) return;
  // With a preview the preview draws the object and holds its own actor hidden, leaving the
  // object's visible flag (the tree's tick, the project's) alone.
  if (!showPreview) SetObjectVisible(object, true);
  object->GetUndercutDir(direction);
  // Kept apart because UpdateArrow overwrites direction, while ResetDirection needs the starting
  // value for the widget's whole life.
  for (int a = 0; a < 3; ++a) initialDirection[a] = direction[a];
  if (showPreview)
    if (auto* mesh = dynamic_cast<xMeshLabel*>(object))
      preview = std::make_unique<xUndercutPreview>(mesh, direction, true, takeObjectColor, overlay);
  ComputeInsertArrowEnds(*object, direction, kPlacementMargin, base, tip);
  // Measured once; a drag may stretch the arrow, but SetDirectionFromView and ResetDirection go
  // back to this length.
  length = std::sqrt(vtkMath::Distance2BetweenPoints(base, tip));
  UpdateArrow();
  // Runs the common change path without an undo record, so the preview and the object hold the
  // normalized direction from the start. OnDirectionChanged is still empty here, so no owner is
  // called.
  ResetDirection(false);
  picker->AddActor(arrow->GetActor());
}

xInsertDirectionWidget::xInsertDirectionWidget(xVisualObject* target, const double footing[3], const double along[3],
                                               double arrowLength, bool flipped, bool inOverlay, float headScale,
                                               float size)
    : xWidget(false),
      object(target),
      params(std::make_unique<xInsertDirectionParams>()),
      title(QObject::tr("Crown ") + (target ? target->GetName() : QString())),
      picker(std::make_unique<xPicker>()),
      arrow(std::make_unique<x3DArrowRepresentation>(inOverlay, headScale, size)),
      showPreview(false),
      flip(flipped),
      overlay(inOverlay),
      writesObject(false) {
  params->SetInsertDirectionFromView.OnInvoke = [this] { SetDirectionFromView(true); };
  picker->SetUseOverlay(overlay);
  double d[3] = {along[0], along[1], along[2]};
  // Normalized so that the length counts in world units whatever the size of the given vector:
  // along (0, 0, 2) with length 8 puts the tip 8 from the base, not 16.
  vtkMath::Normalize(d);
  length = arrowLength;
  for (int a = 0; a < 3; ++a) {
    base[a] = footing[a];
    tip[a] = footing[a] + d[a] * length;
    initialDirection[a] = d[a];
  }
  UpdateArrow();
  ResetDirection(false);
  picker->AddActor(arrow->GetActor());
}

xInsertDirectionWidget::~xInsertDirectionWidget() {
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(arrow->GetActor());
  if (preview) {
    // The preview gives the object's actor back as the object's visible flag asks.
    preview.reset();
    // Must follow the preview's release, so that the views redraw with the object's own actor back
    // in place.
    RenderAllViews();
  }
}

void xInsertDirectionWidget::UpdateArrow() {
  arrow->SetArrow(base, tip);
  // The ends are the source and the direction follows: base (0, 0, 0) and tip (3, 0, 4) give (0.6,
  // 0, 0.8). Equal ends give a zero direction.
  for (int a = 0; a < 3; ++a) direction[a] = tip[a] - base[a];
  vtkMath::Normalize(direction);
}

void xInsertDirectionWidget::ApplyDirection() {
  xWaitCursor wait;
  if (preview) preview->SetDirection(direction, true);
  if (object && writesObject) object->SetUndercutDir(direction);
  // Called last, so an owner that reads the object or the preview from the callback finds the new
  // direction there.
  if (OnDirectionChanged) OnDirectionChanged();
}

// The caller's arrays receive the ends the arrow had before, which lets one record serve undo and
// redo in turn. No undo record is made here, as that would add history while history is being
// replayed.
void xInsertDirectionWidget::SwapEnds(double otherBase[3], double otherTip[3]) {
  for (int a = 0; a < 3; ++a) {
    std::swap(base[a], otherBase[a]);
    std::swap(tip[a], otherTip[a]);
  }
  UpdateArrow();
  ApplyDirection();
}

void xInsertDirectionWidget::SetDirectionFromView(bool render) {
  xViewLayout* layout = GetViewLayout();
  x3DViewWidget* view = layout ? layout->Get3DView() : nullptr;
  vtkRenderer* renderer = view ? view->GetRenderer() : nullptr;
  vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
  // Leaves before the undo record is made, so a call without a camera adds no empty step.
  if (!camera) return;
  if (xUndoManager* undo = GetUndoManager()) {
    // Takes the ends before they change below.
    auto* record = new xInsertDirectionWidgetUndo(this, base, tip);
    // Joining an open group lets several arrows turned by one command be undone together.
    if (undo->IsGroupOpen())
      undo->AddUndo(this, record);
    else
      undo->AddUndoGroup(this, record, kUndoName, xUndoStack::kRefreshRender);
  }
  double d[3], position[3], focal[3];
  camera->GetPosition(position);
  camera->GetFocalPoint(focal);
  // From the focal point to the camera, hence towards the viewer. A camera at (0, 0, 100) looking
  // at the origin gives +Z; with the base at the origin and length 20 the tip goes to z = 20, or
  // to z = -20 with flip.
  for (int a = 0; a < 3; ++a) d[a] = position[a] - focal[a];
  vtkMath::Normalize(d);
  if (flip)
    for (double& v : d) v = -v;
  for (int a = 0; a < 3; ++a) tip[a] = base[a] + d[a] * length;
  UpdateArrow();
  ApplyDirection();
  if (render) RenderAllViews();
}

void xInsertDirectionWidget::ResetDirection(bool withUndo) {
  if (withUndo)
    if (xUndoManager* undo = GetUndoManager())
      undo->AddUndoGroup(this, new xInsertDirectionWidgetUndo(this, base, tip), kUndoName, xUndoStack::kRefreshRender);
  double d[3] = {initialDirection[0], initialDirection[1], initialDirection[2]};
  vtkMath::Normalize(d);
  for (int a = 0; a < 3; ++a) tip[a] = base[a] + d[a] * length;
  UpdateArrow();
  ApplyDirection();
  RenderAllViews();
}

// The plane's normal is the view ray itself, so projecting any point of the ray onto the plane
// slides it along the ray to the intersection. The result lies at the depth of `through`, which is
// what keeps a drag parallel to the screen.
bool xInsertDirectionWidget::RayPointOnPlane(xViewWidget* view, int x, int y, const double through[3],
                                             double out[3]) {
  vtkRenderer* renderer = view ? view->GetRenderer() : nullptr;
  if (!renderer || !renderer->GetActiveCamera()) return false;
  double d[3] = {0, 0, 0}, origin[3] = {0, 0, 0};
  ComputeWorldPointFromDisplay(renderer, x, y, through, d, origin);
  if (vtkMath::Normalize(d) == 0.0) return false;
  ProjectPointToPlane(origin, through, d, out);
  return true;
}

bool xInsertDirectionWidget::HoverTest(int x, int y, int, xViewWidget* view, xWidgetHit* record) {
  if (!view || view->GetKind() != 0 || !record) return false;
  if (picker->Pick(x, y, view) < 0) return false;
  double point[3];
  if (!RayPointOnPlane(view, x, y, tip, point)) return false;
  // Written before the head is tested, so a pick on the shaft also leaves its point in the record.
  for (int a = 0; a < 3; ++a) record->point[a] = point[a];
  // On the shaft this arrow makes no offer and reports whatever an earlier candidate left in the
  // record.
  if (arrow->HitHead(point) < 0) return record->hit;
  double camera[3];
  view->GetRenderer()->GetActiveCamera()->GetPosition(camera);
  return record->Offer(std::sqrt(vtkMath::Distance2BetweenPoints(camera, point)), point, this);
}

// With the left button up this only tracks the highlight. With it down, the first call over a
// highlighted head sets the drag anchor and later calls move the tip.
bool xInsertDirectionWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit* hit) {
  if (!view || view->GetKind() != 0 || rightPressed || middleDown) return false;
  if (!leftPressed) {
    xWidgetHit again;
    // Only the arrow that won the shared hit test lights up. The repeat test uses a fresh record,
    // so distances already offered to the shared one cannot decide it.
    if (hit && hit->owner == this && HoverTest(x, y, modifiers, view, &again)) {
      arrow->SetPartHighlightColor(0);
      // Renders only when the hover state changes, not on every mouse move.
      if (!hovered) RenderAllViews();
      hovered = true;
      return true;
    }
    if (hovered) {
      arrow->SetPartColor(0);
      RenderAllViews();
      hovered = false;
    }
    return false;
  }
  // A press that did not begin on the highlighted head never becomes a drag.
  if (!hovered) return false;
  if (dragging) {
    double p[3];
    if (RayPointOnPlane(view, x, y, dragAnchor, p)) {
      for (int a = 0; a < 3; ++a) {
        // Adds the cursor's step instead of jumping to the cursor, so the grab offset is kept: an
        // anchor going from (0, 0, 20) to (2, 0, 20) shifts the tip by (2, 0, 0). The anchor then
        // advances, so the next step is not counted twice.
        tip[a] += p[a] - dragAnchor[a];
        dragAnchor[a] = p[a];
      }
      UpdateArrow();
      if (OnDirectionChanged) OnDirectionChanged();
    }
  } else {
    // When no view ray can be formed the drag starts from the tip itself.
    if (!RayPointOnPlane(view, x, y, tip, dragAnchor))
      for (int a = 0; a < 3; ++a) dragAnchor[a] = tip[a];
    dragging = true;
  }
  RenderAllViews();
  return true;
}

bool xInsertDirectionWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  // Captured before anything moves; it enters the history only if the release ends a drag.
  pendingUndo = std::make_unique<xInsertDirectionWidgetUndo>(this, base, tip);
  // With leftPressed set the hover branch is skipped, so the null hit is not read; over the head
  // this call sets the anchor.
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xInsertDirectionWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  if (dragging) {
    ApplyDirection();
    // The release() hands the record over to the undo manager; a press that started no drag leaves
    // it here until the next press replaces it.
    if (xUndoManager* undo = GetUndoManager(); undo && pendingUndo)
      undo->AddUndoGroup(this, pendingUndo.release(), kUndoName, xUndoStack::kRefreshRender);
    RenderAllViews();
  }
  dragging = false;
  return false;
}

bool xInsertDirectionWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Blocks hovering and dragging in OnMouseMove until the button is released.
  middleDown = true;
  return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
}

bool xInsertDirectionWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = false;
  return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
}

void xInsertDirectionWidget::Hide() { arrow->SetVisible(false); }

void xInsertDirectionWidget::Show() { arrow->SetVisible(true); }

void xInsertDirectionWidget::OnViewEvent(xViewWidget* view, int code) {
  // An updated 3D view gets the preview beside the arrow.
  if (preview && code == kViewUpdated && view && view->GetKind() == 0) preview->OnViewEvent(view, code);
  arrow->OnViewEvent(view, code);
}
