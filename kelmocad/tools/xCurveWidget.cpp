/*
 * Lets the user draw, edit and close a curve on a surface. A press saves an undo record;
 * OnMouseMove then picks a surface point and passes it to HoverAt while the button is up, or to
 * DragAt while it is down. HoverAt leaves a selected point or segment, from which DragAt chooses
 * the action and sets mode; Release performs deletions and strokes and hands over the record. The
 * control points define the shape, and RefreshSpline samples them into curvePolyline, so it has to
 * follow a change to them. pointColors must keep one entry per control point.
 */
#include "xCurveWidget.h"

#include "xCADRuntime.h"
#include "xCurveUndo.h"
#include "xDocumentState.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xParametricSpline.h"
#include "xPicker.h"
#include "xPointSequenceResampling.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkGenericCell.h>
#include <vtkGlyph3D.h>
#include <vtkLine.h>
#include <vtkLinearTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkParametricFunctionSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolygon.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>
#include <vtkUnsignedCharArray.h>

#include <QObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The sampled curve holds one start point plus this many points per control segment, so a sample
// index divided by this number gives the control segment. HoverAt and StrokeReroute rely on that.
constexpr int kSamplesPerSegment = xCurveWidget::kSegmentSamples + 1;

// With scalars on, the colours come from the input's point data; otherwise the property colour
// shows. Colours are kept as 0 to 255, while VTK properties take 0 to 1.
vtkSmartPointer<vtkActor> MakeActor(vtkAlgorithmOutput* port, bool scalars, const unsigned char colour[3]) {
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(port);
  mapper->SetScalarVisibility(scalars);
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0);
  return actor;
}

vtkSmartPointer<vtkPoints> FloatPoints() {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  return points;
}

double Distance2(const double a[3], const double b[3]) { return vtkMath::Distance2BetweenPoints(a, b); }

// No closing chord is added, since the samples of a closed curve already include its last segment.
// Fewer than two points give 0.
double PolylineLength(vtkPoints* points) {
  double length = 0, a[3], b[3];
  for (vtkIdType i = 1; i < points->GetNumberOfPoints(); ++i) {
    points->GetPoint(i - 1, a);
    points->GetPoint(i, b);
    length += std::sqrt(Distance2(a, b));
  }
  return length;
}

// u projected onto the plane through the origin with unit normal n, renormalised.
void ProjectOntoPlane(double u[3], const double n[3]) {
  const double d = vtkMath::Dot(u, n);
  for (int c = 0; c < 3; ++c) u[c] -= d * n[c];
  vtkMath::Normalize(u);
}

// The result is unsigned, from 0 to pi. The atan2 form needs no unit vectors and stays accurate
// for nearly parallel ones.
double Angle(const double u[3], const double v[3]) {
  double cross[3];
  vtkMath::Cross(u, v, cross);
  return std::atan2(vtkMath::Norm(cross), vtkMath::Dot(u, v));
}

}  // namespace

// Sets up the handles, the curve, the stroke preview and the cursor sphere, then the access to the
// surface, and loads the initial points last. That order matters: resampling needs the sizes from
// SetScale and the label or locator to project onto.
xCurveWidget::xCurveWidget(vtkActor* target, xMeshLabel* label, vtkPolyData* initialPoints, QObject* ownedParams,
                           const QString& titleText, bool overlay, bool resample, bool withUndo)
    : xWidget(withUndo),
      handleSource(vtkSmartPointer<vtkSphereSource>::New()),
      handleGlyphs(vtkSmartPointer<vtkGlyph3D>::New()),
      controlPoints(vtkSmartPointer<vtkPolyData>::New()),
      pointColors(vtkSmartPointer<vtkUnsignedCharArray>::New()),
      spline(vtkSmartPointer<xParametricSpline>::New()),
      curvePolyline(vtkSmartPointer<vtkPolyData>::New()),
      curveTube(vtkSmartPointer<vtkTubeFilter>::New()),
      strokePoints(FloatPoints()),
      strokeSpline(vtkSmartPointer<xParametricSpline>::New()),
      strokeSource(vtkSmartPointer<vtkParametricFunctionSource>::New()),
      strokeTube(vtkSmartPointer<vtkTubeFilter>::New()),
      cursorSphereSource(vtkSmartPointer<vtkSphereSource>::New()),
      useOverlayRenderer(overlay),
      ownPicker(std::make_unique<xPicker>()),
      resampleWhenClosed(resample),
      targetToWorld(vtkSmartPointer<vtkTransform>::New()),
      worldToTarget(vtkSmartPointer<vtkTransform>::New()),
      targetActor(target),
      meshLabel(label),
      title(titleText),
      params(ownedParams) {
  // The class defaults apply only when both colours are present; otherwise the members keep their
  // initial values.
  if (classDefaults.colors.size() >= 2) {
    normalColour = classDefaults.colors[0];
    highlightColour = classDefaults.colors[1];
  }
  controlPoints->SetPoints(FloatPoints());
  pointColors->SetName("colors");
  pointColors->SetNumberOfComponents(3);
  controlPoints->GetPointData()->SetScalars(pointColors);

  handleGlyphs->SetInputData(controlPoints);
  handleGlyphs->SetSourceConnection(handleSource->GetOutputPort());
  // By default the glyph filter would scale the handles by their scalars, which here are colours.
  handleGlyphs->ScalingOff();
  handleGlyphs->SetColorModeToColorByScalar();
  handleActor = MakeActor(handleGlyphs->GetOutputPort(), true, normalColour.data());

  spline->SetSplineType(kSplineKind);
  // With the length parameterisation off, control point i sits at u = i / segments, which
  // UpdateCurve needs in order to sample segment by segment.
  spline->ParameterizeByLengthOff();
  spline->ClosedOff();
  spline->SetPoints(controlPoints->GetPoints());
  curvePolyline->SetPoints(FloatPoints());
  curvePolyline->SetLines(vtkSmartPointer<vtkCellArray>::New());
  curveTube->SetInputData(curvePolyline);
  curveTube->SetNumberOfSides(20);
  curveActor = MakeActor(curveTube->GetOutputPort(), false, normalColour.data());

  strokeSpline->SetSplineType(kSplineKind);
  strokeSpline->SetPoints(strokePoints);
  strokeSource->SetParametricFunction(strokeSpline);
  strokeTube->SetInputConnection(strokeSource->GetOutputPort());
  strokeTube->SetNumberOfSides(20);
  strokeActor = MakeActor(strokeTube->GetOutputPort(), false, highlightColour.data());
  // The preview lies on the surface under the cursor and must not be picked in its place.
  strokeActor->PickableOff();
  strokeActor->VisibilityOff();

  cursorSphereActor = MakeActor(cursorSphereSource->GetOutputPort(), false, highlightColour.data());
  cursorSphereActor->PickableOff();
  cursorSphereActor->VisibilityOff();
  SetScale(1.0);

  if (targetActor) ownPicker->AddActor(targetActor, meshLabel);
  // Without a label the widget does its own surface queries: the locator works in the mesh's local
  // coordinates, and the two transforms lead there and back. They stay identity when the actor has
  // no linear user transform.
  if (!meshLabel && targetActor && targetActor->GetMapper()) {
    if (vtkLinearTransform* user = vtkLinearTransform::SafeDownCast(targetActor->GetUserTransform())) {
      targetToWorld->SetMatrix(user->GetMatrix());
      worldToTarget->SetMatrix(user->GetMatrix());
      worldToTarget->Inverse();
    }
    targetMesh = vtkPolyData::SafeDownCast(targetActor->GetMapper()->GetInput());
    if (targetMesh && targetMesh->GetNumberOfCells() > 0) {
      targetLocator = vtkSmartPointer<vtkCellLocator>::New();
      targetLocator->SetDataSet(targetMesh);
      targetLocator->BuildLocator();
    }
  }

  if (initialPoints && initialPoints->GetPoints()) {
    // Initial points are taken as a finished loop, so the handles are hidden from the start.
    closed = true;
    spline->ClosedOn();
    handleActor->VisibilityOff();
    controlPoints->GetPoints()->DeepCopy(initialPoints->GetPoints());
    RecolourAll();
    RefreshSpline();
    ResampleClosedCurve();
  }
}

// The props are taken out of the views before the widget lets go of them.
xCurveWidget::~xCurveWidget() {
  if (xViewLayout* layout = GetViewLayout())
    for (vtkProp* prop : GetProps()) layout->RemovePropFromAllViews(prop);
}

std::vector<vtkProp*> xCurveWidget::GetProps() const { return {handleActor, curveActor, strokeActor, cursorSphereActor}; }

void xCurveWidget::MarkPlace(const double world[3]) {
  // Three times the cursor's size, so it stands out round the thin curve.
  cursorSphereSource->SetCenter(world[0], world[1], world[2]);
  // The tripled radius lasts until ClearStroke or SetScale sets the normal one again.
  cursorSphereSource->SetRadius(3 * kHandleRadius * scale);
  cursorSphereActor->SetVisibility(IsEnabled());
  RenderViews();
}

// The scale also enters the picking tolerances and the resampling distance, so the reach of a
// handle matches its drawn size.
void xCurveWidget::SetScale(double s) {
  scale = s;
  handleSource->SetRadius(kHandleRadius * s);
  cursorSphereSource->SetRadius(kHandleRadius * s);
  curveTube->SetRadius(kTubeRadius * s);
  strokeTube->SetRadius(kTubeRadius * s);
}

// Null or empty input is ignored, so it cannot be used to clear the curve; Reset does that. The
// closed flag stays as it is, and the change callback is not called.
void xCurveWidget::SetControlPoints(vtkPoints* points) {
  if (!points || points->GetNumberOfPoints() == 0) return;
  controlPoints->GetPoints()->DeepCopy(points);
  RecolourAll();
  RefreshSpline();
}

// Empties the arrays in place rather than replacing them, because the spline and the display
// pipelines hold on to the same objects. The change callback is not called.
void xCurveWidget::Reset() {
  selectedPoint = insertSegment = -1;
  closed = justClosed = false;
  controlPoints->GetPoints()->Reset();
  controlPoints->GetPoints()->Modified();
  pointColors->Reset();
  pointColors->Modified();
  controlPoints->Modified();
  ClearStroke();
  curvePolyline->GetPoints()->Reset();
  curvePolyline->GetLines()->Reset();
  curvePolyline->Modified();
  handleActor->SetVisibility(IsEnabled());
  spline->ClosedOff();
  spline->ParameterizeByLengthOff();
  SetCurveHighlight(false);
  RenderViews();
}

void xCurveWidget::TransformCurve(vtkLinearTransform* transform) {
  if (!transform) return;
  vtkNew<vtkPoints> moved;
  moved->SetDataTypeToFloat();
  transform->TransformPoints(controlPoints->GetPoints(), moved);
  // Copied into the existing points object, which the spline and the glyphs share. The count does
  // not change, so the colours still match.
  controlPoints->GetPoints()->DeepCopy(moved);
  controlPoints->Modified();
  RefreshSpline();
  NotifyChanged();
}

// --- geometry helpers -------------------------------------------------------------------------

vtkIdType xCurveWidget::TargetClosestCell(const double world[3], double closest[3]) const {
  // Takes a world position but returns the closest point in the target's local coordinates. The
  // result is -1 without a locator, which is the case when a label is used or the target has no
  // cells.
  if (!targetLocator) return -1;
  double local[3], d2 = 0;
  worldToTarget->TransformPoint(world, local);
  vtkIdType cell = -1;
  int sub = 0;
  targetLocator->FindClosestPoint(local, closest, cell, sub, d2);
  return cell;
}

// Input and output are both in world coordinates; the label and the locator answer in local ones,
// hence the transform at the end of each branch. On failure out is not set.
bool xCurveWidget::ProjectOntoSurface(const double world[3], double out[3]) const {
  if (meshLabel) {
    double local[3];
    if (meshLabel->FindClosestSurfacePoint(world, local, 0) < 0) return false;
    meshLabel->GetTransform()->TransformPoint(local, out);
    return true;
  }
  double closest[3];
  const vtkIdType cell = TargetClosestCell(world, closest);
  if (cell < 0) return false;
  targetToWorld->TransformPoint(closest, out);
  return true;
}

// With a label this is the normal stored at the closest point, without one the normal of the
// closest cell's polygon. It is normalised after the transform, since scaling can change its
// length, and a zero normal counts as failure.
bool xCurveWidget::SurfaceNormalNear(const double world[3], double normal[3]) const {
  if (meshLabel) {
    const vtkIdType id = meshLabel->FindClosestPoint(world, true);
    if (id < 0) return false;
    float local[3];
    meshLabel->GetPointNormal(id, local);
    const double n[3] = {local[0], local[1], local[2]};
    meshLabel->GetTransform()->TransformNormal(n, normal);
    return vtkMath::Normalize(normal) > 0;
  }
  double closest[3];
  const vtkIdType cell = TargetClosestCell(world, closest);
  if (cell < 0) return false;
  double n[3];
  vtkPolygon::ComputeNormal(targetMesh->GetCell(cell)->GetPoints(), n);
  targetToWorld->TransformNormal(n, normal);
  return vtkMath::Normalize(normal) > 0;
}

bool xCurveWidget::IsProtected(const double world[3]) const { return meshLabel && meshLabel->IsProtectedNear(world, true); }

// An empty curve gives -1 and the largest double as distance, so a test against a tolerance fails
// by itself. Of equally near points the first wins.
int xCurveWidget::NearestControlPoint(const double world[3], double* distance) const {
  vtkPoints* points = controlPoints->GetPoints();
  int best = -1;
  double best2 = std::numeric_limits<double>::max(), p[3];
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    points->GetPoint(i, p);
    const double d2 = Distance2(p, world);
    if (d2 < best2) best2 = d2, best = int(i);
  }
  if (distance) *distance = best >= 0 ? std::sqrt(best2) : std::numeric_limits<double>::max();
  return best;
}

void xCurveWidget::RefreshSpline() {
  spline->SetPoints(controlPoints->GetPoints());
  spline->SetClosed(closed);
  // The points are usually edited in place, so setting the same pointer again would not mark the
  // spline as changed.
  spline->Modified();
  UpdateCurve();
}

// Four control points make three segments when open and four when closed, the extra one leading
// back to the start. With fewer than two points the polyline is left empty.
void xCurveWidget::UpdateCurve() {
  vtkPoints* out = curvePolyline->GetPoints();
  out->Reset();
  curvePolyline->GetLines()->Reset();
  const vtkIdType n = controlPoints->GetPoints()->GetNumberOfPoints();
  if (n >= 2) {
    const vtkIdType segments = closed ? n : n - 1;
    double u[3] = {0, 0, 0}, p[3], du[9];
    spline->Evaluate(u, p, du);
    out->InsertNextPoint(p);
    for (vtkIdType i = 0; i < segments; ++i)
      for (int j = 1; j <= kSamplesPerSegment; ++j) {
        // u runs over the whole curve from 0 to 1: with two segments, the last sample of the first
        // one has u = 0.5 and the last of the second has u = 1.
        u[0] = (double(i) + double(j) / kSamplesPerSegment) / double(segments);
        spline->Evaluate(u, p, du);
        out->InsertNextPoint(p);
      }
    const vtkIdType count = out->GetNumberOfPoints();
    curvePolyline->GetLines()->InsertNextCell(count);
    for (vtkIdType i = 0; i < count; ++i) curvePolyline->GetLines()->InsertCellPoint(i);
  }
  out->Modified();
  curvePolyline->Modified();
}

// Replaces the control points by evenly spaced ones, about one handle diameter apart and laid back
// onto the surface. It measures curvePolyline, which must be up to date.
void xCurveWidget::ResampleClosedCurve() {
  if (!resampleWhenClosed || !closed) return;
  const double length = PolylineLength(curvePolyline->GetPoints());
  if (length <= 0) return;
  // Example: a length of 20 with a handle diameter of 0.5 gives 41 points.
  const int n = int(std::lround(length / (2 * kHandleRadius * scale))) + 1;
  if (n < 2) return;
  // Equal steps in u are equal distances only in this mode. It is switched off again below,
  // because UpdateCurve depends on the uniform one.
  spline->ParameterizeByLengthOn();
  vtkNew<vtkPoints> resampled;
  resampled->SetDataTypeToFloat();
  double u[3] = {0, 0, 0}, p[3], du[9], projected[3];
  for (int i = 0; i < n; ++i) {
    // Dividing by n keeps u below 1, where a closed curve would repeat its first point.
    u[0] = double(i) / n;
    spline->Evaluate(u, p, du);
    // A point that cannot be projected stays on the spline, so the count remains n.
    if (!ProjectOntoSurface(p, projected)) std::copy(p, p + 3, projected);
    resampled->InsertNextPoint(projected);
  }
  spline->ParameterizeByLengthOff();
  controlPoints->GetPoints()->DeepCopy(resampled);
  RecolourAll();
  NotifyChanged();
  RefreshSpline();
}

// Also resizes the colour array to the number of points, so it belongs after each replacement of
// the whole list.
void xCurveWidget::RecolourAll() {
  const vtkIdType n = controlPoints->GetPoints()->GetNumberOfPoints();
  pointColors->SetNumberOfTuples(n);
  for (vtkIdType i = 0; i < n; ++i) pointColors->SetTypedTuple(i, normalColour.data());
  controlPoints->GetPointData()->SetScalars(pointColors);
  pointColors->Modified();
  controlPoints->Modified();
}

void xCurveWidget::SetPointColour(int index, bool highlight) {
  // Callers may pass -1 for no point, which is ignored here.
  if (index < 0 || index >= pointColors->GetNumberOfTuples()) return;
  pointColors->SetTypedTuple(index, highlight ? highlightColour.data() : normalColour.data());
  pointColors->Modified();
}

void xCurveWidget::SetCurveHighlight(bool on) {
  curveHighlighted = on;
  const unsigned char* c = on ? highlightColour.data() : normalColour.data();
  curveActor->GetProperty()->SetColor(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0);
}

void xCurveWidget::ClearStroke() {
  strokePoints->Reset();
  strokePoints->Modified();
  strokeSpline->Modified();
  strokeActor->VisibilityOff();
  cursorSphereActor->VisibilityOff();
  cursorSphereSource->SetRadius(kHandleRadius * scale);
}

void xCurveWidget::NotifyChanged() {
  if (curveChanged) curveChanged(controlPoints);
}

void xCurveWidget::RenderViews() {
  if (xViewLayout* layout = GetViewLayout()) layout->RenderViews(nullptr);
}

// --- the gesture core -------------------------------------------------------------------------

void xCurveWidget::HoverAt(const double world[3]) {
  // A control point within handle reach wins over a segment, and a closed curve offers neither.
  // With both indices at -1, DragAt then appends to an open curve or starts a stroke on a closed
  // one.
  double distance = 0;
  const int nearest = NearestControlPoint(world, &distance);
  const int candidate = (!closed && nearest >= 0 && distance <= kHandleRadius * scale) ? nearest : -1;
  if (candidate != selectedPoint) {
    SetPointColour(selectedPoint, false);
    SetPointColour(candidate, true);
    selectedPoint = candidate;
  }
  SetCurveHighlight(false);
  insertSegment = -1;
  vtkPoints* curve = curvePolyline->GetPoints();
  if (selectedPoint < 0 && !closed && controlPoints->GetNumberOfPoints() >= 2) {
    double best = std::numeric_limits<double>::max(), a[3], b[3], t = 0, closest[3];
    vtkIdType bestSegment = -1;
    for (vtkIdType i = 0; i + 1 < curve->GetNumberOfPoints(); ++i) {
      curve->GetPoint(i, a);
      curve->GetPoint(i + 1, b);
      const double d2 = vtkLine::DistanceToLine(world, a, b, t, closest);
      // Only segments with the foot of the perpendicular between their ends count.
      if (t >= 0 && t <= 1 && d2 <= best) best = d2, bestSegment = i;
    }
    if (bestSegment >= 0 && std::sqrt(best) <= 2 * kTubeRadius * scale) {
      SetCurveHighlight(true);
      // From here on this is the index of a control segment, not of a sample: a new point goes in
      // right after that control point.
      insertSegment = int(bestSegment / kSamplesPerSegment);
    }
  }
  controlPoints->Modified();
}

// The record has to be made before the gesture changes anything. The selection left by HoverAt is
// kept, because the press acts on it.
void xCurveWidget::BeginGesture() {
  ClearStroke();
  pendingUndo = std::make_unique<xCurveUndo>(this);
  mode = kNoGesture;
}

void xCurveWidget::PressAt(const double* world, int modifiers) {
  leftPressed = true;
  if (!IsEnabled()) return;
  BeginGesture();
  DragAt(world, modifiers);
}

// Runs for the press and again for each move while the button is down. Inserting or appending a
// point selects it, so the following moves fall through to the branch that drags the selected
// point.
void xCurveWidget::DragAt(const double* world, int modifiers) {
  if (modifiers == 3) {
    // This only arms the deletion; Release removes the point. A later move without modifiers turns
    // the gesture back into a drag.
    if (selectedPoint >= 0 && !closed) mode = kDeleteArmed;
    return;
  }
  if (modifiers != 0) return;
  vtkPoints* points = controlPoints->GetPoints();
  // On a closed curve with nothing selected the gesture is a stroke. The points are merely
  // collected and previewed here, and the curve changes in Release.
  if (closed && selectedPoint < 0 && insertSegment < 0) {
    if (points->GetNumberOfPoints() < 1 || !world) return;
    strokePoints->InsertNextPoint(world);
    strokePoints->Modified();
    strokeSpline->SetPoints(strokePoints);
    strokeSpline->Modified();
    strokeSource->SetUResolution(10 * int(strokePoints->GetNumberOfPoints()));
    // The preview needs at least two points to form a line.
    strokeActor->SetVisibility(IsEnabled() && strokePoints->GetNumberOfPoints() >= 2);
    cursorSphereSource->SetCenter(world);
    cursorSphereActor->SetVisibility(IsEnabled());
    mode = kStroke;
    return;
  }
  if (!world) return;
  if (insertSegment >= 0) {
    points->InsertNextPoint(0, 0, 0);  // grows the list by one; the tail moves up
    // The shift runs from the end so that no point is overwritten before it is copied. Inserting W
    // on segment 0 of A, B, C goes through A, B, B, C to A, W, B, C.
    for (vtkIdType i = points->GetNumberOfPoints() - 1; i > insertSegment + 1; --i) points->SetPoint(i, points->GetPoint(i - 1));
    points->SetPoint(insertSegment + 1, world);
    points->Modified();
    NotifyChanged();
    pointColors->InsertNextTypedTuple(normalColour.data());
    for (vtkIdType i = 0; i < pointColors->GetNumberOfTuples(); ++i) pointColors->SetTypedTuple(i, normalColour.data());
    selectedPoint = insertSegment + 1;
    SetPointColour(selectedPoint, true);
    SetCurveHighlight(false);
    insertSegment = -1;
    RefreshSpline();
    mode = kPointAdded;
    return;
  }
  if (selectedPoint >= 0) {
    bool closedNow = false;
    const vtkIdType n = points->GetNumberOfPoints();
    // Closing drops one point, so more than three are required to leave a loop of at least three.
    if (!closed && closingEnabled && n > 3 && (selectedPoint == n - 1 || selectedPoint == 0)) {
      double other[3];
      points->GetPoint(selectedPoint == n - 1 ? 0 : n - 1, other);
      const double limit = kHandleRadius * scale;
      if (Distance2(world, other) <= limit * limit) {
        // The two ends merge by dropping the last point, whichever end was dragged. The first
        // point keeps its place, since closedNow skips the move below.
        points->SetNumberOfPoints(n - 1);
        pointColors->SetNumberOfTuples(n - 1);
        for (vtkIdType i = 0; i < n - 1; ++i) pointColors->SetTypedTuple(i, normalColour.data());
        // Keeping a selection holds the rest of the drag in this branch; without one, the next
        // move on the now closed curve would begin a stroke.
        selectedPoint = 0;
        SetPointColour(0, true);
        closed = closedNow = true;
        spline->ClosedOn();
      }
    }
    // The first step only records where the point was, so a press without movement does not shift
    // it to the picked position.
    if (!dragStarted) {
      points->GetPoint(selectedPoint, dragStart);
      dragStarted = true;
    } else if (!closedNow) {
      points->SetPoint(selectedPoint, world);
    }
    points->Modified();
    controlPoints->Modified();
    NotifyChanged();
    RefreshSpline();
    mode = kPointDragged;
    // Hiding the handles and resampling wait for Release, so the list is not rebuilt under a drag
    // in progress.
    if (closedNow) justClosed = true;
    return;
  }
  // Nothing is selected and the curve is open, so the point goes to the end. This is also how an
  // empty curve gets its first point.
  if (!closed) {
    points->InsertNextPoint(world);
    points->Modified();
    pointColors->InsertNextTypedTuple(normalColour.data());
    NotifyChanged();
    selectedPoint = int(points->GetNumberOfPoints() - 1);
    SetPointColour(selectedPoint, true);
    controlPoints->Modified();
    RefreshSpline();
    mode = kPointAdded;
  }
}

// Ends the gesture. If mode is still kNoGesture, nothing was edited and no undo entry is made.
void xCurveWidget::Release() {
  leftPressed = false;
  dragStarted = false;
  if (!IsEnabled() || mode == kNoGesture) return;
  // The record can be handed over before the edits below, because it holds the state from before
  // the press and reads the widget only when it is swapped. The undo manager receives the released
  // pointer; without a manager the record is dropped.
  if (pendingUndo) {
    if (xUndoManager* undo = GetUndoManager())
      undo->AddUndoGroup(GetUndoOwner(), pendingUndo.release(), "Selection Curve", 1);
    else
      pendingUndo.reset();
  }
  if (justClosed) {
    handleActor->VisibilityOff();
    // curvePolyline is already sampled as a closed curve here, as DragAt refreshed it when the
    // ends met.
    ResampleClosedCurve();
    justClosed = false;
  }
  vtkPoints* points = controlPoints->GetPoints();
  if (mode == kDeleteArmed && selectedPoint >= 0 && selectedPoint < points->GetNumberOfPoints()) {
    const vtkIdType n = points->GetNumberOfPoints();
    // The tail moves down over the deleted point: removing index 1 from A, B, C, D leaves A, C, D.
    for (vtkIdType i = selectedPoint; i + 1 < n; ++i) points->SetPoint(i, points->GetPoint(i + 1));
    points->SetNumberOfPoints(n - 1);
    points->Modified();
    pointColors->SetNumberOfTuples(n - 1);
    for (vtkIdType i = 0; i < n - 1; ++i) pointColors->SetTypedTuple(i, normalColour.data());
    controlPoints->Modified();
    RefreshSpline();
    selectedPoint = -1;
  }
  if (mode == kStroke && points->GetNumberOfPoints() > 0) {
    const vtkIdType count = points->GetNumberOfPoints();
    // The mean spacing of the control points serves as thinning distance: a curve of length 30
    // with 60 points keeps only stroke points more than 0.5 from the last one kept.
    const double d = PolylineLength(curvePolyline->GetPoints()) / double(count);
    vtkNew<vtkPoints> thinned;
    thinned->SetDataTypeToFloat();
    double last[3], p[3];
    for (vtkIdType i = 0; i < strokePoints->GetNumberOfPoints(); ++i) {
      strokePoints->GetPoint(i, p);
      if (i == 0 || Distance2(p, last) > d * d) {
        thinned->InsertNextPoint(p);
        std::copy(p, p + 3, last);
      }
    }
    // A stroke that never got farther than that spacing counts as a click, which pulls the curve
    // to one place instead of rerouting it.
    if (thinned->GetNumberOfPoints() == 1) {
      thinned->GetPoint(0, p);
      StrokeClick(p);
    } else if (thinned->GetNumberOfPoints() >= 2) {
      StrokeReroute(thinned);
    }
    // The refresh has to come first, since the resampling measures the sampled curve. The stroke
    // is cleared last because its points were read above.
    RefreshSpline();
    ResampleClosedCurve();
    ClearStroke();
  }
  RenderViews();
}

// Moves the nearest control point onto the target and lets its neighbours on both sides follow by
// a decreasing share of the same shift. The caller refreshes the spline.
void xCurveWidget::StrokeClick(const double target[3]) {
  vtkPoints* points = controlPoints->GetPoints();
  const vtkIdType n = points->GetNumberOfPoints();
  const int k = NearestControlPoint(target, nullptr);
  if (k < 0) return;
  double from[3], move[3];
  points->GetPoint(k, from);
  vtkMath::Subtract(target, from, move);
  const double length = vtkMath::Normalize(move);
  points->SetPoint(k, target);
  // The number of neighbours per side grows with the distance, with a minimum of 8: a move of
  // three handle radii reaches 24.
  const int count = int(std::ceil(std::max(length / (kHandleRadius * scale), 1.0) * 8));
  // Each neighbour follows with a Gaussian falloff; a loop shorter than the reach is moved once.
  std::vector<char> moved(size_t(n), 0);
  moved[size_t(k)] = 1;
  for (int j = 0; j < count; ++j) {
    // The first neighbour follows by about 97 percent of the move, the fourth by 61 and the eighth
    // by 14.
    const double shift = length * std::exp(-double(j + 1) * (j + 1) / 32.0);
    // The indices wrap round the loop; adding n keeps the left one from going negative. With k = 0
    // and n = 10 the first pair is 9 and 1.
    for (const vtkIdType index : {((k - (j + 1)) % n + n) % n, (k + (j + 1)) % n}) {
      if (moved[size_t(index)]) continue;
      moved[size_t(index)] = 1;
      double p[3], projected[3];
      points->GetPoint(index, p);
      for (int c = 0; c < 3; ++c) p[c] += move[c] * shift;
      if (ProjectOntoSurface(p, projected)) std::copy(projected, projected + 3, p);
      points->SetPoint(index, p);
    }
  }
  points->Modified();
  controlPoints->Modified();
  NotifyChanged();
}

// Replaces the stretch of the loop between the stroke's two ends by the stroke. It finds the
// control segments nearest to the ends, works out whether the stroke runs with or against the
// point order, splices it in and smooths the joints when there is a label. The stroke needs at
// least two points, and curvePolyline must still match the control points, since sample indices
// are turned into control indices.
void xCurveWidget::StrokeReroute(vtkPoints* stroke) {
  vtkPoints* points = controlPoints->GetPoints();
  const vtkIdType n = points->GetNumberOfPoints();
  vtkPoints* curve = curvePolyline->GetPoints();
  if (n < 2 || curve->GetNumberOfPoints() == 0) return;
  const vtkIdType m0 = stroke->GetNumberOfPoints();
  auto NearestCurveIndex = [curve, n](const double p[3]) {
    vtkIdType best = 0;
    double best2 = std::numeric_limits<double>::max(), q[3];
    for (vtkIdType i = 0; i < curve->GetNumberOfPoints(); ++i) {
      curve->GetPoint(i, q);
      const double d2 = Distance2(p, q);
      if (d2 < best2) best2 = d2, best = i;
    }
    // The very last sample would give n, one past the final control point, hence the limit.
    return std::min<vtkIdType>(best / kSamplesPerSegment, n - 1);
  };
  double s0[3], s1[3], sl[3], sl1[3];
  stroke->GetPoint(0, s0);
  stroke->GetPoint(1, s1);
  stroke->GetPoint(m0 - 1, sl);
  stroke->GetPoint(m0 - 2, sl1);
  const vtkIdType a = NearestCurveIndex(s0), b = NearestCurveIndex(sl);
  auto Tangent = [points, n](vtkIdType i, double t[3]) {
    double prev[3], next[3];
    // At the ends of the list the point itself stands in for the missing neighbour, which gives a
    // one-sided tangent.
    points->GetPoint(i == 0 ? 0 : i - 1, prev);
    points->GetPoint(i == n - 1 ? n - 1 : i + 1, next);
    vtkMath::Subtract(next, prev, t);
    vtkMath::Normalize(t);
  };
  double tA[3], tB[3], sS[3], sE[3], normal[3];
  Tangent(a, tA);
  Tangent(b, tB);
  // At the far end both directions are taken backwards, the curve's by this sign and the stroke's
  // by the order of subtraction below, so a small angle means the same as at the start.
  vtkMath::MultiplyScalar(tB, -1.0);
  vtkMath::Subtract(s1, s0, sS);
  vtkMath::Normalize(sS);
  vtkMath::Subtract(sl1, sl, sE);  // -(S_last - S_last-1)
  vtkMath::Normalize(sE);
  // In the surface's tangent plane only the direction along the surface counts. If no normal is
  // found, the angles are compared in space.
  if (SurfaceNormalNear(s0, normal))
    for (double* v : {tA, tB, sS, sE}) ProjectOntoPlane(v, normal);
  double minusTA[3] = {-tA[0], -tA[1], -tA[2]}, minusTB[3] = {-tB[0], -tB[1], -tB[2]};
  const double angles[4] = {Angle(tA, sS), Angle(minusTA, sS), Angle(tB, sE), Angle(minusTB, sE)};
  // The clearest of the four comparisons decides. Entries 1 and 3 hold the angles against the
  // opposite curve direction, so a minimum there means the stroke was drawn against the point
  // order.
  const int smallest = int(std::min_element(angles, angles + 4) - angles);
  const bool reversed = smallest == 1 || smallest == 3;
  vtkNew<vtkPoints> route;
  route->SetDataTypeToFloat();
  for (vtkIdType i = 0; i < m0; ++i) route->InsertNextPoint(stroke->GetPoint(reversed ? m0 - 1 - i : i));
  // From here the route runs in point order from A to B and replaces the points after A up to and
  // including B. If B is smaller than A, that stretch passes the end of the list.
  const vtkIdType A = reversed ? b : a, B = reversed ? a : b;
  const bool wrap = B < A;
  // Without a later resampling the number of control points must stay the same, so the route is
  // brought to exactly the count it replaces. With n = 10, A = 8 and B = 2 that is 4: points 9, 0,
  // 1 and 2.
  if (!resampleWhenClosed) {
    const vtkIdType arc = wrap ? n - A + B : B - A;
    if (arc >= 2) {
      vtkNew<vtkPoints> resampled;
      ResampleSpline(route, int(arc), resampled, false, kSplineKind);
      route->DeepCopy(resampled);
    } else if (arc == 1) {
      // A single replaced point becomes the mean of the stroke's points.
      double mid[3] = {0, 0, 0};
      for (vtkIdType i = 0; i < m0; ++i) {
        double p[3];
        route->GetPoint(i, p);
        for (int c = 0; c < 3; ++c) mid[c] += p[c] / double(m0);
      }
      route->SetNumberOfPoints(1);
      route->SetPoint(0, mid);
    } else {
      return;  // the stroke replaces no control point
    }
  }
  const vtkIdType m = route->GetNumberOfPoints();
  vtkNew<vtkPoints> result;
  result->SetDataTypeToFloat();
  vtkIdType seam1 = 0, seam2 = 0;
  if (!wrap) {
    for (vtkIdType i = 0; i <= A; ++i) result->InsertNextPoint(points->GetPoint(i));
    for (vtkIdType i = 0; i < m; ++i) result->InsertNextPoint(route->GetPoint(i));
    for (vtkIdType i = B + 1; i < n; ++i) result->InsertNextPoint(points->GetPoint(i));
    seam1 = A;
    seam2 = A + m;
  } else if (resampleWhenClosed) {
    // The kept points come first, so the numbering starts anew at the old B + 1. With A = 8 and B
    // = 2, points 3 to 8 become 0 to 5 and the route begins at 6.
    for (vtkIdType i = B + 1; i <= A; ++i) result->InsertNextPoint(points->GetPoint(i));
    for (vtkIdType i = 0; i < m; ++i) result->InsertNextPoint(route->GetPoint(i));
    seam1 = A - B;
    seam2 = 0;
  } else {
    // Here each kept point retains its index, and the route is split round the end of the list:
    // with n = 10, A = 8 and B = 2 its first point goes to 9 and the other three to 0, 1 and 2.
    result->SetNumberOfPoints(n);
    for (vtkIdType i = B + 1; i <= A; ++i) result->SetPoint(i, points->GetPoint(i));
    const vtkIdType tail = n - A - 1;
    for (vtkIdType i = 0; i < tail; ++i) result->SetPoint(A + 1 + i, route->GetPoint(i));
    for (vtkIdType i = 0; i <= B; ++i) result->SetPoint(i, route->GetPoint(tail + i));
    seam1 = A + 1;
    seam2 = B;
  }
  const vtkIdType L = result->GetNumberOfPoints();
  if (L < 3) return;  // a loop needs three points; the curve stays as it was
  if (meshLabel) {
    const double d = PolylineLength(curve) / double(n);
    // Reads the loop cyclically, so indices just before 0 or past the end are valid.
    auto P = [&result, L](vtkIdType i, double p[3]) { result->GetPoint(((i % L) + L) % L, p); };
    double p1[3], p2[3];
    P(seam1 + 1, p1);
    P(seam1, p2);
    const double g1 = std::sqrt(Distance2(p1, p2));
    P(seam2 - 1, p1);
    P(seam2, p2);
    const double g2 = std::sqrt(Distance2(p1, p2));
    // The smoothing reaches at least 6 points beyond a joint, and more for a wide gap: one of five
    // mean spacings gives 10.
    const vtkIdType w1 = vtkIdType(std::ceil(2 * std::max(d > 0 ? g1 / d : 0.0, 3.0)));
    const vtkIdType w2 = vtkIdType(std::ceil(2 * std::max(d > 0 ? g2 / d : 0.0, 3.0)));
    vtkIdType first = (((seam1 - w1) % L) + L) % L;
    // The span may pass the end of the list, so L is added when seam2 comes first: with L = 40,
    // seam1 = 34, seam2 = 0 and widths of 6 it is 19 points.
    vtkIdType count = (seam2 - seam1 + (seam2 < seam1 ? L : 0)) + 1 + w1 + w2;
    // A window longer than the loop would cover points twice, so the whole loop is taken once
    // instead.
    if (count > L) first = 0, count = L;
    meshLabel->SmoothLoopOnSurface(result, first, count, 5, 1, 0.0, 6.0);
  }
  points->DeepCopy(result);
  // The number of points may have changed, and the colours have to match before the next display.
  RecolourAll();
  points->Modified();
  NotifyChanged();
}

// --- xWidget ------------------------------------------------------------------------------

bool xCurveWidget::PickSurface(int x, int y, xViewWidget* view, xWidgetHit* hit, double out[3]) {
  // A hit that was already found is taken as it is; otherwise both pickers are tried, and only a
  // pick on the target actor counts.
  if (hit && hit->hit) {
    std::copy(hit->point, hit->point + 3, out);
  } else {
    const bool own = ownPicker->Pick(x, y, view) >= 0 && ownPicker->GetPickedActor() == targetActor;
    bool external = false;
    if (externalPicker)
      external = externalPicker->Pick(x, y, view) >= 0 && externalPicker->GetPickedActor() == targetActor;
    if (!own && !external) return false;
    const double* chosen = own ? ownPicker->GetPickPositionPtr() : externalPicker->GetPickPositionPtr();
    if (own && external && view->GetRenderer()) {
      // The hit nearer to the camera wins.
      const double* eye = view->GetRenderer()->GetActiveCamera()->GetPosition();
      if (Distance2(externalPicker->GetPickPositionPtr(), eye) < Distance2(ownPicker->GetPickPositionPtr(), eye))
        chosen = externalPicker->GetPickPositionPtr();
    }
    std::copy(chosen, chosen + 3, out);
  }
  // A protected place counts as a miss even though out has been filled, so the result must be
  // checked before out is used.
  return !IsProtected(out);
}

bool xCurveWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit* hit) {
  if (!view || view->GetKind() != 0 || !IsEnabled() || IsCameraInteracting() || rightPressed || middleHeld) return false;
  double world[3];
  const bool picked = PickSurface(x, y, view, hit, world);
  if (!leftPressed) {
    if (!picked) return false;
    HoverAt(world);
  } else {
    // Ctrl arms the deletion without a pick; every other step needs one.
    if (!picked && modifiers != 3) return false;
    // A null position gets through only together with the delete modifiers, and that branch of
    // DragAt does not read it.
    DragAt(picked ? world : nullptr, modifiers);
  }
  RenderViews();
  return picked;
}

bool xCurveWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set before the call to OnMouseMove below, which then treats the press as the first drag step
  // rather than as hovering.
  leftPressed = true;
  pressMissed = false;
  if (!IsEnabled()) return false;
  BeginGesture();
  const bool picked = OnMouseMove(x, y, x, y, modifiers, view, nullptr);
  // Marks a plain press that the widget was ready to take but that found no usable surface. A
  // press refused for other reasons, such as a camera movement or another held button, does not
  // count.
  pressMissed = !picked && modifiers == 0 && view && view->GetKind() == 0 && !IsCameraInteracting() &&
                !rightPressed && !middleHeld;
  return picked;
}

bool xCurveWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  Release();
  return false;
}

bool xCurveWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middleHeld = true;
  return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
}

bool xCurveWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middleHeld = false;
  return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
}

// A camera movement cancels the gesture: the record puts the state from before the press back and
// is discarded, so no undo entry remains. With mode cleared, the later Release does nothing more.
bool xCurveWidget::OnCameraInteraction(xViewWidget*) {
  if (mode == kNoGesture) return false;
  mode = kNoGesture;
  dragStarted = false;
  ClearStroke();
  if (pendingUndo) {
    pendingUndo->Undo();
    pendingUndo.reset();
  }
  RenderViews();
  return true;
}

// The distance offered is that to the nearest control point, not to the curve line, and an empty
// curve offers nothing. When another candidate is nearer, the return value only tells whether the
// record already holds a hit.
bool xCurveWidget::OfferPoint(const double world[3], xWidgetHit* record) {
  if (!record) return false;
  double distance = 0;
  if (NearestControlPoint(world, &distance) < 0) return false;
  if (distance <= record->distance) return record->Offer(distance, world, this);
  return record->hit;
}

bool xCurveWidget::HitTest(int x, int y, int, xViewWidget* view, xWidgetHit* record) {
  if (!IsEnabled() || !view || view->GetKind() != 0 || !record) return false;
  double world[3];
  // No earlier hit is passed in, so the surface is picked afresh for this view position.
  if (!PickSurface(x, y, view, nullptr, world)) return false;
  return OfferPoint(world, record);
}

void xCurveWidget::ClearHover() {
  // A press in progress works on what it picked.
  if (leftPressed) return;
  // Remembered before the reset, so that nothing is redrawn when nothing was highlighted.
  const bool lit = selectedPoint >= 0 || curveHighlighted;
  SetPointColour(selectedPoint, false);
  selectedPoint = -1;
  insertSegment = -1;
  if (!lit) return;
  SetCurveHighlight(false);
  controlPoints->Modified();
  RenderViews();
}

xWidget::ParameterList xCurveWidget::GetParameterObjects() const {
  if (!params) return {};
  return {{GetTitle(), params.get()}};
}

void xCurveWidget::Hide() {
  for (vtkProp* prop : GetProps()) prop->VisibilityOff();
}

// Visibility follows the current state: handles only on an open curve, the stroke only when it has
// enough points to draw. The cursor sphere stays hidden until a stroke or MarkPlace shows it
// again.
void xCurveWidget::Show() {
  handleActor->SetVisibility(!closed);
  curveActor->VisibilityOn();
  strokeActor->SetVisibility(strokePoints->GetNumberOfPoints() >= 2);
}

void xCurveWidget::OnViewEvent(xViewWidget* view, int code) {
  // A view shown after the tool came, or updated, gets the props (AddPropPlain keeps them once).
  if (!view || view->GetKind() != 0 || (code != kViewShown && code != kViewUpdated)) return;
  for (vtkProp* prop : GetProps()) view->AddPropPlain(prop, useOverlayRenderer ? 1 : 0);
}
