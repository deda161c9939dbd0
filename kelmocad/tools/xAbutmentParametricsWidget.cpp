/*
 * Lets the user drag the ring points of the selected abutment and rebuilds the abutment after each
 * step. controlPoints is a flat copy of rings 1 and up, laid end to end, so an index splits into
 * ring and place through pointsPerRing. A mouse move either picks a point or, with the left button
 * down, goes through Drag, which shifts the copy; ApplyPoints then stores it in the rings,
 * rebuilds, and reads the result back. Undo restores the copy and joins the same path through the
 * change callback, with `applying` barring re-entry. Tubes along the ring curves are refreshed
 * with the points.
 */
#include "xAbutmentParametricsWidget.h"

#include "x3DMeshRepresentation.h"
#include "x3DPointsRepresentation.h"
#include "x3DViewWidget.h"
#include "xAbutmentParametric.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xEditShrinkingProfilesParams.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xSplineInterpolation.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkParametricFunctionSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTextActor.h>

#include <QObject>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kMainView = 0;
const std::uint8_t kNormalColor[3] = {255, 0, 0};
const std::uint8_t kHighlightColor[3] = {0, 255, 0};
const float kRingColor[4] = {0.f, 0.f, 0.f, 1.f};
constexpr int kRingResolution = 200;


// The point of the line (a, m) closest to the line (p, d); a itself when the lines run parallel
// (a drag straight along the view direction moves nothing).
void ClosestOnLine(const double a[3], const double m[3], const double p[3], const double d[3], double out[3]) {
  // With w = a - p, the nearest point is a + s*m for s = (md*dw - dd*mw) / (mm*dd - md*md). For a
  // at the origin, m = (1,0,0), p = (3,0,5) and d = (0,0,-1), mw is -3 and the denominator 1, so s
  // = 3 and the result is (3,0,0).
  double w[3];
  vtkMath::Subtract(a, p, w);
  const double mm = vtkMath::Dot(m, m), md = vtkMath::Dot(m, d), dd = vtkMath::Dot(d, d);
  const double mw = vtkMath::Dot(m, w), dw = vtkMath::Dot(d, w);
  const double denominator = mm * dd - md * md;
  // The denominator is mm*dd times the squared sine of the angle between the lines, so scaling the
  // limit by mm*dd tests the angle and not the lengths. The strict comparison also covers a zero
  // m: 0 > 0 fails, s stays 0 and a is returned.
  const double s = std::abs(denominator) > 1e-12 * mm * dd ? (md * dw - dd * mw) / denominator : 0.0;
  for (int k = 0; k < 3; ++k) out[k] = a[k] + s * m[k];
}

// The view's line of sight: the direction of projection of a parallel camera, else from the
// camera towards its focal point.
bool ViewDirection(xViewWidget* view, double out[3]) {
  vtkCamera* camera = view->GetCamera();
  if (!camera) return false;
  if (camera->GetParallelProjection()) {
    camera->GetDirectionOfProjection(out);
  } else {
    vtkMath::Subtract(camera->GetFocalPoint(), camera->GetPosition(), out);
  }
  // False when the camera gives no direction, for instance when it sits on its focal point;
  // OnMouseMove then ignores the event.
  return vtkMath::Normalize(out) > 0;
}

}  // namespace

// The map is neither copied nor owned, so it has to outlive this widget.
xAbutmentParametricsWidget::xAbutmentParametricsWidget(const AbutmentMap* abutmentMap)
    : xWidget(false),
      abutments(abutmentMap),
      controlPoints(vtkSmartPointer<vtkPolyData>::New()),
      constraints(std::make_unique<xEditShrinkingProfilesParams>()) {
  // Each abutment stands rebuilt from its rings before it is drawn.
  if (abutments)
    for (const auto& entry : *abutments)
      if (entry.second) entry.second->Rebuild();
  // Comes after the rebuilding above, because an abutment without a temporary mesh gets no
  // drawing.
  UpdateMeshRepresentations();
  MakeRepresentation();
  constraints->Vertical.OnInvoke = [this] { SetVertical(true); };
  constraints->Horizontal.OnInvoke = [this] { SetVertical(false); };
  constraints->Vertical.ChangeState(true);
  constraints->Horizontal.ChangeState(false);
  label.SetVisible(false);
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).AddListener(this);
}

xAbutmentParametricsWidget::~xAbutmentParametricsWidget() {
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).RemoveListener(this);
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(label.GetActor());
  // The undo steps are filed under this widget as their owner, so they must not stay behind it.
  DropUndo();
}

void xAbutmentParametricsWidget::MakeRepresentation() {
  points = std::make_unique<x3DPointsRepresentation>(controlPoints, kSphereRadius, kNormalColor, kHighlightColor,
                                                     nullptr, kSphereResolution);
  points->SetUndoOwner(this);
  // Undo and redo put the points back: the abutment takes them and rebuilds.
  points->SetChangeCallback([this] {
    // ApplyPoints changes the points itself while reading them back; without this check, a change
    // reported from there would start another round.
    if (applying || !selected) return;
    // The restored points were already re-fitted when they were dragged: only rebuild.
    ApplyPoints(0, false);
    Render();
  });
}

// Matches existing drawings to the present abutments and builds only what is missing. A drawing is
// reused only if both the abutment and its mesh object are the same, so a replaced mesh gets a new
// one.
void xAbutmentParametricsWidget::UpdateMeshRepresentations() {
  std::vector<MeshDrawing> kept;
  if (abutments) {
    for (const auto& entry : *abutments) {
      const xAbutmentParametric* abutment = entry.second.get();
      if (!abutment || !abutment->HasTempMesh()) continue;
      vtkPolyData* mesh = abutment->GetTempMesh();
      const auto old = std::find_if(meshDrawings.begin(), meshDrawings.end(), [&](const MeshDrawing& drawing) {
        return drawing.abutment == abutment && drawing.mesh == mesh;
      });
      if (old != meshDrawings.end()) {
        // The entry left in meshDrawings now has a null representation, which is how the loop at
        // the end tells reused drawings from those it must hide.
        kept.push_back(std::move(*old));
        continue;
      }
      // White unless the abutment has a document object, whose colour then wins.
      std::array<float, 4> colour = {1.f, 1.f, 1.f, 1.f};
      if (const xMeshLabel* object = abutment->GetAbutmentMesh()) colour = object->GetColor();
      MeshDrawing drawing;
      drawing.abutment = abutment;
      drawing.mesh = mesh;
      drawing.representation =
          std::make_unique<x3DMeshRepresentation>(mesh, colour.data(), 1.f, abutment->GetTransform(false), false, 0.f);
      // The views announced themselves before this drawing existed, so it is told about each of
      // them here.
      for (xViewWidget* view : ringViews) drawing.representation->OnViewEvent(view, kViewUpdated);
      kept.push_back(std::move(drawing));
    }
  }
  // What is left over drew an abutment that is gone or a mesh that was replaced.
  for (const MeshDrawing& drawing : meshDrawings)
    if (drawing.representation)
      for (xViewWidget* view : ringViews) drawing.representation->OnViewEvent(view, kViewHidden);
  meshDrawings = std::move(kept);
}

x3DMeshRepresentation* xAbutmentParametricsWidget::GetMeshRepresentation(const xAbutmentParametric* abutment) const {
  for (const MeshDrawing& drawing : meshDrawings)
    if (drawing.abutment == abutment) return drawing.representation.get();
  return nullptr;
}

// The two constraints work as a pair with exactly one on, and a signal is emitted only where
// ChangeState returns true. `vertical` is what MoveDirection reads, so a switch takes effect from
// the next move.
void xAbutmentParametricsWidget::SetVertical(bool on) {
  vertical = on;
  if (constraints->Horizontal.ChangeState(!vertical)) emit constraints->NotifyHorizontalStateChanged();
  if (constraints->Vertical.ChangeState(vertical)) emit constraints->NotifyVerticalStateChanged();
}

void xAbutmentParametricsWidget::SelectAbutment(xAbutmentParametric* abutment, const QString& name) {
  // The recorded steps hold the former abutment's points, and the undo callback stores into
  // whatever is selected. Kept, they would write one tooth's shape into another.
  DropUndo();
  selected = abutment;
  toothName = abutment ? name : QString();
  // An index into the former point set means nothing for the new one, and a drag must not carry
  // over the change.
  selectedPoint = -1;
  dragStarted = false;
  AttachRingCurves();
  RefreshControlPoints();
  bool isNumber = false;
  const int fdi = toothName.toInt(&isNumber);
  // A name that is not wholly a number leaves the label's tooth unchanged.
  if (isNumber) label.SetTooth(fdi);
  // Shown only where it can stand over its abutment: a label never placed sits at the view's
  // corner, cut in half.
  label.SetVisible(AnchorLabel());
  if (label.IsVisible()) UpdateLabelPosition(GetDocument3DView());
  Render();
}

void xAbutmentParametricsWidget::AttachRingCurves() {
  // The tubes leave the views they were shown in before they go.
  for (const auto& representation : ringRepresentations)
    for (xViewWidget* view : ringViews) representation->OnViewEvent(view, kViewHidden);
  ringRepresentations.clear();
  ringSources.clear();
  if (!selected || !selected->HasTempMesh()) return;
  // Ring 0 is left out here as everywhere in this tool: it gets no tube and no draggable points.
  for (int ring = 1; ring < selected->GetRingCount(); ++ring) {
    xSplineInterpolation* curve = selected->GetRingCurve(ring);
    // With a curve missing, ringSources is shorter than the ring count less one, so
    // RefreshControlPoints finds a mismatch and rebuilds the tubes each time instead of updating
    // them.
    if (!curve) continue;
    auto source = vtkSmartPointer<vtkParametricFunctionSource>::New();
    source->SetParametricFunction(curve);
    source->SetUResolution(kRingResolution);
    source->Update();
    ringSources.push_back(source);
    // Connected through the output port, so the tube stays in the source's pipeline and
    // UpdateRingCurves need only re-run the source.
    ringRepresentations.push_back(std::make_unique<x3DMeshRepresentation>(source->GetOutputPort(), kRingColor, 1.f,
                                                                          nullptr, true, kRingTubeRadius));
    for (xViewWidget* view : ringViews) ringRepresentations.back()->OnViewEvent(view, kViewUpdated);
  }
}

void xAbutmentParametricsWidget::UpdateRingCurves() {
  for (const auto& source : ringSources) {
    // Marks the source as changed so that Update samples the curve again although the curve object
    // is still the same one.
    source->Modified();
    source->Update();
  }
}

vtkParametricFunctionSource* xAbutmentParametricsWidget::GetRingSource(int j) const {
  // Index 0 belongs to ring 1 when each ring has its curve; an index outside the list gives null.
  return j >= 0 && j < int(ringSources.size()) ? ringSources[size_t(j)].Get() : nullptr;
}

// Sets the label's anchor as a side effect and returns whether there was anything to anchor to;
// callers use the result as the label's visibility.
bool xAbutmentParametricsWidget::AnchorLabel() {
  if (!selected) return false;
  double centre[3];
  // The abutment's document object where it has one, else the shape this tool draws.
  if (!selected->GetMeshCenter(centre)) {
    vtkPolyData* shape = selected->HasTempMesh() ? selected->GetTempMesh() : nullptr;
    if (!shape) return false;
    double bounds[6];
    shape->GetBounds(bounds);
    // Middle of the bounding box for each axis: bounds of 2 and 6 give 4.
    for (int k = 0; k < 3; ++k) centre[k] = 0.5 * (bounds[2 * k] + bounds[2 * k + 1]);
  }
  label.SetAnchor(centre);
  return true;
}

void xAbutmentParametricsWidget::UpdateLabelPosition(xViewWidget* view) {
  if (!view || view->GetKind() != kMainView || !selected) return;
  // The abutment may have lost its shape since: the label goes rather than stay where it was.
  label.SetVisible(AnchorLabel());
  if (label.IsVisible()) label.Place(view->GetRenderer());
}

void xAbutmentParametricsWidget::DropUndo() {
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

// Copies the rings into the flat point set, ring after ring, then brings the tubes into line. The
// order has to match StorePointsToAbutment, which walks the same loops the other way.
void xAbutmentParametricsWidget::RefreshControlPoints() {
  if (!selected) {
    controlPoints->SetPoints(vtkSmartPointer<vtkPoints>::New());
    controlPoints->SetVerts(nullptr);
    points->Recolor(-1);
    // With nothing selected this only hides and drops the old tubes.
    AttachRingCurves();
    return;
  }
  vtkNew<vtkPoints> loaded;
  loaded->SetDataTypeToFloat();
  if (selected->HasTempMesh())
    for (int ring = 1; ring < selected->GetRingCount(); ++ring) {
      vtkPoints* source = selected->GetRing(ring);
      // One count serves all rings, so the index arithmetic in Drag relies on the rings having
      // equally many points.
      pointsPerRing = int(source->GetNumberOfPoints());
      for (vtkIdType i = 0; i < source->GetNumberOfPoints(); ++i) loaded->InsertNextPoint(source->GetPoint(i));
    }
  vtkPoints* shown = controlPoints->GetPoints();
  if (shown && shown->GetNumberOfPoints() == loaded->GetNumberOfPoints()) {
    // In place: the points keep their highlight and the drag its index.
    shown->DeepCopy(loaded);
    shown->Modified();
  } else {
    controlPoints->SetPoints(loaded);
    // Each point needs a vertex cell of its own, and a changed count makes the old cells, the
    // pickable count and the chosen index all invalid together.
    vtkNew<vtkCellArray> vertices;
    for (vtkIdType i = 0; i < loaded->GetNumberOfPoints(); ++i) vertices->InsertNextCell(1, &i);
    controlPoints->SetVerts(vertices);
    points->SetPickableCount(loaded->GetNumberOfPoints());
    selectedPoint = -1;
  }
  controlPoints->Modified();
  // A regeneration may have given the abutment new ring curves: the tubes follow them.
  bool same = int(ringSources.size()) == std::max(0, selected->GetRingCount() - 1);
  // Curves are compared by pointer: a rebuild that kept the objects needs only new samples, while
  // a new object needs a new source. Source j belongs to ring j + 1.
  for (size_t j = 0; same && j < ringSources.size(); ++j)
    same = ringSources[j]->GetParametricFunction() == selected->GetRingCurve(int(j) + 1);
  if (same) UpdateRingCurves();
  else AttachRingCurves();
}

void xAbutmentParametricsWidget::StorePointsToAbutment() {
  if (!selected || !controlPoints->GetPoints()) return;
  vtkPoints* shown = controlPoints->GetPoints();
  vtkIdType k = 0;
  for (int ring = 1; ring < selected->GetRingCount(); ++ring) {
    vtkPoints* target = selected->GetRing(ring);
    // k runs on across the rings and is checked as well as i, so a shorter copy leaves the
    // remaining ring points as they are.
    for (vtkIdType i = 0; i < target->GetNumberOfPoints() && k < shown->GetNumberOfPoints(); ++i, ++k)
      target->SetPoint(i, shown->GetPoint(k));
    // vtkPoints::SetPoint does not mark the points as changed, so it is done once for each ring.
    target->Modified();
  }
}

// Needs a selected abutment. `ring` is used only with `refit`, which is why the undo callback can
// pass 0. Returns whether the rebuild succeeded.
bool xAbutmentParametricsWidget::ApplyPoints(int ring, bool refit) {
  applying = true;
  StorePointsToAbutment();
  // Only a radial move changes a ring's width, which the kind's limits may ask its neighbours to
  // follow; a move along the wall leaves the other rings as the user placed them.
  if (refit) selected->RefitRing(ring);
  const bool rebuilt = selected->Rebuild();
  // Read back because RefitRing may have moved points of other rings; `applying` is still set
  // while this happens.
  RefreshControlPoints();
  applying = false;
  return rebuilt;
}

// Moves one ring point directly, without going through the flat copy first and without filing an
// undo step. Ring 0 and indices out of range are refused; false can also mean that the rebuild
// failed.
bool xAbutmentParametricsWidget::MoveControlPoint(int ring, int index, double distance, bool radial) {
  if (!selected || ring < 1 || ring >= selected->GetRingCount() || index < 0 ||
      index >= selected->GetRing(ring)->GetNumberOfPoints())
    return false;
  double direction[3], axis[3], radialDir[3], tangent[3], p[3];
  selected->GetControlDirection(index, direction, radial, axis, radialDir, tangent);
  vtkPoints* ringPoints = selected->GetRing(ring);
  ringPoints->GetPoint(index, p);
  // The direction is used as GetControlDirection gives it, so the shift is `distance` times its
  // length; MoveDirection, used for dragging, normalises instead.
  for (int k = 0; k < 3; ++k) p[k] += distance * direction[k];
  ringPoints->SetPoint(index, p);
  ringPoints->Modified();
  if (radial) selected->RefitRing(ring);
  const bool rebuilt = selected->Rebuild();
  RefreshControlPoints();
  return rebuilt;
}

// A bell curve over the number of steps from the dragged point: 1 step gives about 0.41, 2 steps
// 0.029 and 3 steps 0.0003, so in practice only the two nearest points on each side move visibly.
double xAbutmentParametricsWidget::NeighbourWeight(int steps) { return std::exp(-double(steps) * steps / 1.125); }

// The radial direction is asked for when the constraint is not vertical. If no direction comes
// back, the result is zero and the point stays where it is.
void xAbutmentParametricsWidget::MoveDirection(int index, double out[3]) const {
  double axis[3], radial[3], tangent[3];
  selected->GetControlDirection(index, out, !vertical, axis, radial, tangent);
  if (vtkMath::Normalize(out) <= 0) out[0] = out[1] = out[2] = 0;
}

// Ignores an index out of range and does not mark the points as changed; Drag does that once after
// all the shifts.
void xAbutmentParametricsWidget::Shift(vtkIdType k, const double by[3]) {
  vtkPoints* shown = controlPoints->GetPoints();
  if (k < 0 || k >= shown->GetNumberOfPoints()) return;
  double p[3];
  shown->GetPoint(k, p);
  for (int c = 0; c < 3; ++c) p[c] += by[c];
  shown->SetPoint(k, p);
}

// Handles one pointer step of a drag. The caller must have checked that a point is chosen and that
// pointsPerRing is above zero, since both are used in the divisions below.
void xAbutmentParametricsWidget::Drag(const double rayOrigin[3], const double rayDirection[3], int modifiers) {
  const int n = pointsPerRing;
  // With 12 points per ring, index 30 gives row 2 and place 6, which is point 6 of ring 3, because
  // row 0 holds ring 1.
  const int row = int(selectedPoint / n), i = int(selectedPoint % n);
  const int rows = int(controlPoints->GetNumberOfPoints() / n);
  double m[3], at[3], q[3];
  MoveDirection(i, m);
  controlPoints->GetPoint(selectedPoint, at);
  // Turns the pointer's ray into a place on the line the point may move along, so the part of the
  // motion across that line has no effect.
  ClosestOnLine(at, m, rayOrigin, rayDirection, q);
  if (!dragStarted) {
    // The whole drag is one step, holding every point as it was.
    AddPointsModifiedUndo(points.get(), false);
    dragStarted = true;
    // The first call only notes where the pointer meets the line. Moving at once would make the
    // point jump by the gap between it and the pointer.
    std::copy(q, q + 3, dragAnchor);
    return;
  }
  double delta[3];
  vtkMath::Subtract(q, dragAnchor, delta);
  const double length = vtkMath::Norm(delta);
  // Moving back past where the drag started moves the followers back too.
  const double sign = vtkMath::Dot(delta, m) < 0 ? -1.0 : 1.0;
  // The anchor moves with the pointer, so delta is the step since the last event and not the whole
  // drag, and the sign is judged anew for each step.
  std::copy(q, q + 3, dragAnchor);
  if (length <= 0) return;
  Shift(selectedPoint, delta);
  // A follower moves by the same signed length along its own direction, not parallel to the
  // dragged point, so a radial drag of a whole ring widens or narrows it instead of sliding it
  // sideways. A step of 0.2 with weight 0.41 moves it by 0.082.
  const auto follow = [&](int followerRow, int k, double weight) {
    double d[3];
    MoveDirection(k, d);
    const double by[3] = {d[0] * sign * weight * length, d[1] * sign * weight * length, d[2] * sign * weight * length};
    Shift(vtkIdType(followerRow) * n + k, by);
  };
  if (modifiers == kMoveRing) {
    for (int k = 0; k < n; ++k)
      if (k != i) follow(row, k, 1.0);
  } else if (modifiers == kMoveNeighbours) {
    // Stopping at (n - 1) / 2 keeps any point from being moved twice: with n = 12, j runs from 1
    // to 5 and the opposite point stays put; with n = 11 the ten others are each reached once.
    for (int j = 1; j <= (n - 1) / 2; ++j) {
      follow(row, (i + j) % n, NeighbourWeight(j));
      // The remainder of a negative int is negative in C++, hence the added n: i = 1, j = 3 and n
      // = 12 give -2, then 10.
      follow(row, ((i - j) % n + n) % n, NeighbourWeight(j));
    }
  } else if (modifiers == kMoveLaterRings) {
    // Begins with the dragged point's own ring and goes on to the last; rings before it are not
    // shifted.
    for (int s = row; s < rows; ++s)
      for (int k = 0; k < n; ++k)
        if (s != row || k != i) follow(s, k, 1.0);
  }
  controlPoints->GetPoints()->Modified();
  // Row 0 is ring 1, hence the + 1. The refit is asked for only under the radial constraint.
  ApplyPoints(row + 1, !vertical);
}

// Without the left button it updates the highlighted point; with it, it drags that point. Picking
// is skipped during a drag, so the point cannot change under the pointer.
bool xAbutmentParametricsWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!selected || !view || view->GetKind() != kMainView || rightPressed || middlePressed) return false;
  if (controlPoints->GetNumberOfPoints() == 0 || pointsPerRing <= 0) return false;
  double direction[3];
  if (!ViewDirection(view, direction)) return false;
  // The pointer's ray, taken at the depth of the highlighted point (else of the first one).
  double reference[3], rayDirection[3], rayOrigin[3];
  controlPoints->GetPoint(selectedPoint >= 0 ? selectedPoint : 0, reference);
  ComputeWorldPointFromDisplay(view->GetRenderer(), x, y, reference, rayDirection, rayOrigin);
  if (!leftPressed) {
    const vtkIdType before = selectedPoint;
    vtkIdType index = selectedPoint;
    if (!points->PickPoint(rayOrigin, &index, direction)) index = -1;
    selectedPoint = index;
    // Nothing was highlighted before or now, so no redraw is needed. When a highlight has just
    // been lost, the scene is drawn once more and false is returned below.
    if (before < 0 && selectedPoint < 0) return false;
    Render();
    return selectedPoint >= 0;
  }
  // A press away from the points starts nothing, even if the pointer later crosses one with the
  // button still down.
  if (selectedPoint < 0) return false;
  if (modifiers != kMoveOne && modifiers != kMoveRing && modifiers != kMoveNeighbours && modifiers != kMoveLaterRings)
    return false;
  // A ray without length falls back on the view direction, so Drag gets a usable line.
  if (vtkMath::Normalize(rayDirection) <= 0) std::copy(direction, direction + 3, rayDirection);
  Drag(rayOrigin, rayDirection, modifiers);
  Render();
  return true;
}

bool xAbutmentParametricsWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set first, so that the call below goes to Drag with the point found by the last hover and the
  // press itself fixes the anchor.
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xAbutmentParametricsWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  // The next press then records its own undo step and anchor.
  dragStarted = false;
  return false;
}

bool xAbutmentParametricsWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // While this is set, OnMouseMove neither picks nor drags points.
  middlePressed = true;
  return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
}

bool xAbutmentParametricsWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = false;
  return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
}

void xAbutmentParametricsWidget::Render() const {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

QString xAbutmentParametricsWidget::GetTitle() const { return QObject::tr("Movement Constraints"); }

xWidget::ParameterList xAbutmentParametricsWidget::GetParameterObjects() const {
  return {{QObject::tr("Movement Constraints"), constraints.get()}};
}

void xAbutmentParametricsWidget::OnViewEvent(xViewWidget* view, int code) {
  const bool shown = code == kViewShown || code == kViewUpdated;
  if (shown && view && view->GetKind() == kMainView) {
    view->AddPropPlain(label.GetActor(), 0);
    // Tubes and mesh drawings created later are shown in the views listed here, so a view is added
    // once and leaves the list when it is hidden.
    if (std::find(ringViews.begin(), ringViews.end(), view) == ringViews.end()) ringViews.push_back(view);
  } else if (view && !shown) {
    ringViews.erase(std::remove(ringViews.begin(), ringViews.end(), view), ringViews.end());
  }
  for (const MeshDrawing& drawing : meshDrawings) drawing.representation->OnViewEvent(view, code);
  for (const auto& representation : ringRepresentations) representation->OnViewEvent(view, code);
  points->OnViewEvent(view, code);
}

void xAbutmentParametricsWidget::OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) {
  (void)sender;
  UpdateLabelPosition(view);
}
