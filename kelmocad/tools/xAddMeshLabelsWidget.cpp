/*
 * Carries a set of labels under the pointer, puts them down and hands them to the document.
 * SetObjects stores the labels and their mean centre, pivot, which FollowTo shifts onto the picked
 * point. A left press with Shift only raises a request; the release runs Place, which builds the
 * disk and its manipulator. Once gizmo is set, mouse moves and the left button go to the
 * manipulator, whose callbacks repeat its steps on the objects. Commit discards the placing
 * records, adds the objects as one group and empties the list.
 */
#include "xAddMeshLabelsWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformUndo.h"
#include "xMeshLabelTransformWidget.h"
#include "xMeshRotations.h"
#include "xParamChange.h"
#include "xPrimitiveMeshes.h"
#include "xUndoManager.h"
#include "xViewWidget.h"

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <limits>

namespace {

constexpr double kFollowOpacity = 0.5;

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

void RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

// Cancel and Apply end the tool from its own actions: the tool goes once they have returned.
void EndTool() {
  if (xInputMode* mode = GetInputMode()) mode->EndToolLater();
}

// The object's transform := first x (its transform) x second, where either may be null.
void Sandwich(xMeshLabel* object, vtkMatrix4x4* before, vtkMatrix4x4* after) {
  // Post-multiplying puts each new matrix on the left, so a point passes through after, then the
  // object's own transform, then before. With an own move of 10 along x and a scale of 2, x = 1
  // becomes 12 when the scale is after and 22 when it is before.
  vtkNew<vtkTransform> t;
  t->PostMultiply();
  if (after) t->Concatenate(after);
  t->Concatenate(object->GetTransform()->GetMatrix());
  if (before) t->Concatenate(before);
  object->SetTransform(t->GetMatrix());
}

}  // namespace

xAddMeshLabelsWidget::xAddMeshLabelsWidget() : xWidget(true), params(std::make_unique<xAddMeshLabelsParams>()) {
  params->ResetPivot.OnInvoke = [this] {
    if (!gizmo) return;
    gizmo->ResetPivot();
    RenderViews();
  };
  params->Cancel.OnInvoke = [] { EndTool(); };
  params->Apply.OnInvoke = [this] { Commit(); };
  xChangeVisible(*params, params->ResetPivot, false, &xAddMeshLabelsParams::NotifyResetPivotVisibleChanged);
}

xAddMeshLabelsWidget::~xAddMeshLabelsWidget() {
  // The records are looked up by the addresses of the objects, the manipulator and the disk, so
  // they go first, while those still exist. The manipulator was built on the disk's raw pointer
  // and is released before it.
  RemovePlacementUndo();
  gizmo.reset();
  disk.reset();
  objects.clear();
}

void xAddMeshLabelsWidget::RemovePlacementUndo() {
  xUndoManager* undo = GetUndoManager();
  if (!undo) return;
  for (const auto& object : objects) undo->RemoveUndoOf(object.get());
  if (gizmo) undo->RemoveUndoOf(gizmo.get());
  if (disk) undo->RemoveUndoOf(disk.get());
}

void xAddMeshLabelsWidget::SetObjects(std::vector<std::shared_ptr<xMeshLabel>> list) {
  objects.clear();
  for (auto& object : list)
    if (object) objects.push_back(std::move(object));
  // pivot is a running sum first and becomes the mean below: centres at x = 0 and x = 10 give 5.
  // With no objects it stays at the origin and the division is skipped.
  std::fill(pivot, pivot + 3, 0.0f);
  for (const auto& object : objects) {
    object->SetOpacity(kFollowOpacity, false, nullptr);
    // Following the pick point, the objects must not be picked themselves.
    object->SetPickable(false);
    float centre[3];
    object->GetWorldCenter(centre);
    for (int i = 0; i < 3; ++i) pivot[i] += centre[i];
  }
  if (!objects.empty())
    for (float& p : pivot) p /= float(objects.size());
  UpdateViews();
}

void xAddMeshLabelsWidget::GetPivot(float out[3]) const { std::copy(pivot, pivot + 3, out); }

void xAddMeshLabelsWidget::FollowTo(const float point[3]) {
  vtkNew<vtkTransform> move;
  move->Translate(point[0] - pivot[0], point[1] - pivot[1], point[2] - pivot[2]);
  for (const auto& object : objects) Sandwich(object.get(), move->GetMatrix(), nullptr);
  // The next move is measured from here: pivot (5, 0, 0) and point (8, 2, 0) move by (3, 2, 0),
  // and with the old pivot kept the same offset would be added again.
  std::copy(point, point + 3, pivot);
  RenderViews();
}

bool xAddMeshLabelsWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                       xWidgetHit* hit) {
  if (gizmo) {
    gizmo->OnMouseMove(x, y, previousX, previousY, modifiers, view, hit);
    return false;
  }
  xInputMode* mode = GetInputMode();
  xWidget* pick = mode ? mode->GetPickWidget() : nullptr;
  if (!view || view->GetKind() != 0 || !pick) return false;
  double world[3];
  pick->GetPickPosition(world);
  const float point[3] = {float(world[0]), float(world[1]), float(world[2])};
  FollowTo(point);
  // Shift alone: Ctrl+Shift or Alt+Shift give other codes.
  if (leftPressed && modifiers == 1) placementRequested = true;
  return false;
}

void xAddMeshLabelsWidget::Place() {
  if (gizmo || objects.empty()) return;
  // The reach of the group: the largest distance from pivot to an object's centre plus that
  // object's half extent. Centres 5 away with half extents of 3 give 8, and the disk is made with
  // half of that, 4.
  float radius = -1e38f;
  for (const auto& object : objects) {
    float centre[3];
    object->GetWorldCenter(centre);
    const float r = float(object->GetMaxWorldHalfExtent());
    radius = std::max(radius, std::sqrt(vtkMath::Distance2BetweenPoints(centre, pivot)) + r);
    object->SetOpacity(1.0, false, nullptr);
    object->SetPickable(true);
  }
  vtkNew<vtkPolyData> mesh;
  const float origin[3] = {0, 0, 0};
  MakeDiskMesh(mesh, origin, 0.5f * radius, 100);

  vtkNew<vtkTransform> frame;
  frame->PostMultiply();
  if (objects.size() == 1) {
    // The disk lies in the object's own x-y plane.
    vtkTransform* own = objects.front()->GetTransform();
    double z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    own->TransformVector(z, z);
    own->TransformVector(x, x);
    // TransformVector leaves out the translation but keeps the object's scale, so the axes are
    // brought back to unit length.
    vtkMath::Normalize(z);
    vtkMath::Normalize(x);
    AlignZAndXAxes(frame, z, x);
  }
  frame->Translate(pivot[0], pivot[1], pivot[2]);

  disk = std::make_shared<xMeshLabel>(QStringLiteral("Add Objects Widget"), objects.front()->GetKind(), -1, mesh, false,
                                      3);
  disk->SetOpacity(0.75, false, nullptr);
  disk->SetPickable(false);
  disk->SetColor({1.0f, 1.0f, 0.0f, 1.0f});
  disk->SetTransform(frame->GetMatrix());

  gizmo = std::make_shared<xMeshLabelTransformWidget>(disk.get());
  gizmo->onTransformed = [this](vtkTransform* step) { FollowDiskStep(step); };
  gizmo->onScaled = [this](vtkTransform* scale, int) { FollowDiskScale(scale); };
  xChangeVisible(*params, params->ResetPivot, true, &xAddMeshLabelsParams::NotifyResetPivotVisibleChanged);
  UpdateViews();
}

void xAddMeshLabelsWidget::FollowDiskStep(vtkTransform* step) {
  if (!step) return;
  xUndoManager* undo = GetUndoManager();
  // Without a group to reopen the objects still move, only unrecorded. Each record is made before
  // Sandwich changes the transform it is meant to bring back.
  const bool reopened = undo && undo->ReopenLastGroup();
  for (const auto& object : objects) {
    if (reopened) undo->AddUndo(object.get(), new xMeshLabelTransformUndo(object.get()));
    Sandwich(object.get(), step->GetMatrix(), nullptr);
  }
  if (reopened) undo->EndGroup();
}

void xAddMeshLabelsWidget::FollowDiskScale(vtkTransform* scale) {
  if (!scale) return;
  xUndoManager* undo = GetUndoManager();
  const bool reopened = undo && undo->ReopenLastGroup();
  if (objects.size() == 1) {
    xMeshLabel* object = objects.front().get();
    if (reopened) undo->AddUndo(object, new xMeshLabelTransformUndo(object));
    // As the first matrix a point meets, the scale works along the object's own axes and about its
    // own origin.
    Sandwich(object, nullptr, scale->GetMatrix());
  } else {
    double c[3] = {0, 0, 0}, s[3];
    if (disk) disk->GetWorldCenterD(c);
    // Only the three factors are used. The order below scales about c: with c at x = 5 and a
    // factor of 2, x = 7 goes to 2, then 4, then 9.
    scale->GetScale(s);
    vtkNew<vtkTransform> about;
    about->PostMultiply();
    about->Translate(-c[0], -c[1], -c[2]);
    about->Scale(s);
    about->Translate(c);
    for (const auto& object : objects) {
      if (reopened) undo->AddUndo(object.get(), new xMeshLabelTransformUndo(object.get()));
      Sandwich(object.get(), about->GetMatrix(), nullptr);
    }
  }
  if (reopened) undo->EndGroup();
}

void xAddMeshLabelsWidget::Commit() {
  xDocument* document = GetDocument();
  if (!document || committed) return;
  committed = true;
  RemovePlacementUndo();
  xUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginGroup("Add Objects", 1);
  xDocument::ObjectSelection selection = document->GetSelection();
  for (const auto& object : objects) {
    // Objects committed before placement are still half transparent, which would keep them
    // out of reach of the picker: they enter the document opaque.
    object->SetOpacity(1.0, false, nullptr);
    object->SetPickable(true);
    xVisualObject* added = object.get();
    document->AddObject(object, true);
    // An object already in the selection is taken out first, so it is listed once and at the end;
    // the earlier selection stays in front.
    selection.erase(std::remove(selection.begin(), selection.end(), added), selection.end());
    selection.push_back(added);
  }
  document->SetSelection(selection, nullptr, true);
  if (undo) undo->EndGroup();
  // Until the tool has gone, pointer moves must not carry the document's objects along.
  objects.clear();
  EndTool();
}

bool xAddMeshLabelsWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set before the call below, since OnMouseMove requests placement only with the button down. The
  // press is passed on as a move of zero length, which brings the objects to the pressed point.
  leftPressed = true;
  if (gizmo) return gizmo->OnLeftButtonDown(x, y, modifiers, view);
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xAddMeshLabelsWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  // The manipulator that Place makes below does not get the release that made it, as this test
  // comes first.
  if (gizmo) return gizmo->OnLeftButtonUp(x, y, modifiers, view);
  if (placementRequested) Place();
  placementRequested = false;
  return false;
}

std::vector<std::shared_ptr<xWidget>> xAddMeshLabelsWidget::GetSubTools() const { return {gizmo}; }

void xAddMeshLabelsWidget::OnViewEvent(xViewWidget* view, int code) {
  if (gizmo) gizmo->OnViewEvent(view, code);
  if (disk) disk->OnViewEvent(view, code);
  for (const auto& object : objects) object->OnViewEvent(view, code);
}
