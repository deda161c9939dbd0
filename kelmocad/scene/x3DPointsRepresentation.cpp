/*
 * Keeps editable points and their RGBA colours side by side in one vtkPolyData and draws them as
 * spheres through a glyph mapper. Positions and offsets arrive in world coordinates and pass
 * through the inverse transform into the stored frame; each edit ends in NotifyChanged, which
 * marks the data modified and runs the callback. The colours must stay one per point, so adding or
 * removing a point updates both arrays before notifying. Undo is separate: the edits record
 * nothing themselves, AddPointsModifiedUndo does.
 */
#include "x3DPointsRepresentation.h"

#include "x3DPointsRepresentationUndo.h"
#include "xCADRuntime.h"
#include "xPointSequences.h"
#include "xPolyData.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xViewProps.h"

#include <vtkAbstractTransform.h>
#include <vtkActor.h>
#include <vtkFloatArray.h>
#include <vtkGlyph3DMapper.h>
#include <vtkLinearTransform.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>

x3DPointsRepresentation::x3DPointsRepresentation(vtkPolyData* points, double radius,
                                                 const std::uint8_t color[3],
                                                 const std::uint8_t highlight[3],
                                                 vtkAbstractTransform* placement, int resolution)
    : polyData(points), transform(placement), radius(radius) {
  std::copy(color, color + 3, normalColor);
  std::copy(highlight, highlight + 3, highlightColor);
  if (!polyData) polyData = vtkSmartPointer<xPolyData>::New();
  if (!polyData->GetPoints()) {
    auto p = vtkSmartPointer<vtkPoints>::New();
    p->SetDataTypeToFloat();
    polyData->SetPoints(p);
  } else if (polyData->GetPoints()->GetDataType() != VTK_FLOAT) {
    // The edits work on float coordinates: convert in place, so the caller keeps sharing them.
    vtkNew<vtkFloatArray> asFloat;
    // DeepCopy into a float array converts the values, and SetData swaps the array inside the same
    // vtkPoints, so pointers to that vtkPoints stay valid.
    asFloat->DeepCopy(polyData->GetPoints()->GetData());
    polyData->GetPoints()->SetData(asFloat);
  }
  pickableCount = GetNumberOfPoints();
  colors = vtkSmartPointer<vtkUnsignedCharArray>::New();
  colors->SetName("colors");
  colors->SetNumberOfComponents(4);
  polyData->GetPointData()->SetScalars(colors);

  sphere = vtkSmartPointer<vtkSphereSource>::New();
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  mapper = vtkSmartPointer<vtkGlyph3DMapper>::New();
  mapper->SetSourceConnection(sphere->GetOutputPort());
  mapper->ScalingOff();
  mapper->OrientOff();
  mapper->SetScalarModeToUsePointData();
  mapper->SetColorModeToDirectScalars();
  mapper->ScalarVisibilityOn();
  actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->PickableOff();
  // A linear transform fits the actor's matrix, so the mapper reads the stored points directly and
  // the spheres scale with them. A nonlinear one does not, so a filter moves the points before the
  // mapper. Either way polyData keeps the untransformed coordinates.
  if (auto* linear = vtkLinearTransform::SafeDownCast(transform)) {
    actor->SetUserTransform(linear);
    mapper->SetInputData(polyData);
  } else if (transform) {
    placed = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    placed->SetTransform(transform);
    placed->SetInputData(polyData);
    mapper->SetInputConnection(placed->GetOutputPort());
  } else {
    mapper->SetInputData(polyData);
  }
  viewProps = std::make_unique<xViewProps>(actor);
  Recolor(-1);
}

x3DPointsRepresentation::~x3DPointsRepresentation() {
  // The lifetime ends before the records are removed, so a record kept under another owner, which
  // RemoveUndoOf(this) does not name, finds it expired.
  lifetime.reset();
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

void x3DPointsRepresentation::OnViewEvent(xViewWidget* view, int code) {
  viewProps->OnViewEvent(view, code, overlay ? 1 : 0);
}

void x3DPointsRepresentation::SetRadius(double value) {
  radius = value;
  sphere->SetRadius(value);
}

void x3DPointsRepresentation::SetOverlay(bool on) {
  if (on == overlay) return;
  overlay = on;
  viewProps = std::make_unique<xViewProps>(actor);
}

vtkActor* x3DPointsRepresentation::GetActor() const { return actor; }
vtkPoints* x3DPointsRepresentation::GetPoints() const { return polyData->GetPoints(); }
vtkIdType x3DPointsRepresentation::GetNumberOfPoints() const { return polyData->GetNumberOfPoints(); }

void x3DPointsRepresentation::SetPickable(bool on) { actor->SetPickable(on ? 1 : 0); }

void x3DPointsRepresentation::SetPickableCount(vtkIdType count) {
  pickableCount = std::max<vtkIdType>(count, 0);
  Recolor(-1);
}

// pickableCount is kept as set and clamped only when used, so it may exceed the number of points:
// a count of 10 with 4 points gives 4 now and 6 once two more are added.
vtkIdType x3DPointsRepresentation::PickableRange() const { return std::min(pickableCount, GetNumberOfPoints()); }

void x3DPointsRepresentation::Recolor(vtkIdType highlighted) {
  const vtkIdType n = GetNumberOfPoints();
  const vtkIdType opaque = PickableRange();
  colors->Reset();
  colors->SetNumberOfTuples(n);
  for (vtkIdType i = 0; i < n; ++i) {
    const std::uint8_t* rgb = i == highlighted ? highlightColor : normalColor;
    // With 5 points and a pickable count of 3, points 0 to 2 get alpha 255 and points 3 and 4 get
    // alpha 0, even if one of them is highlighted.
    const std::uint8_t rgba[4] = {rgb[0], rgb[1], rgb[2], std::uint8_t(i < opaque ? 255 : 0)};
    colors->SetTypedTuple(i, rgba);
  }
  colors->Modified();
  polyData->Modified();
}

// Writes red, green and blue only, so a point keeps the alpha that Recolor or AddPoint gave it.
void x3DPointsRepresentation::SetColor(vtkIdType index, const std::uint8_t rgb[3]) {
  for (int c = 0; c < 3; ++c) colors->SetTypedComponent(index, c, rgb[c]);
  colors->Modified();
  polyData->Modified();
}

// Writing coordinates into a vtkPoints does not raise its modification time, so that is done here.
// The callback runs last, after the data is marked.
void x3DPointsRepresentation::NotifyChanged() {
  GetPoints()->Modified();
  polyData->Modified();
  if (changed) changed();
}

void x3DPointsRepresentation::ToLocalPoint(const double world[3], double local[3]) const {
  std::copy(world, world + 3, local);
  if (transform) transform->GetInverse()->TransformPoint(local, local);
}

void x3DPointsRepresentation::ToLocalOffset(const double world[3], double local[3]) const {
  if (!transform) {
    std::copy(world, world + 3, local);
    return;
  }
  // The offset between the images of two points one offset apart, through the inverse.
  vtkAbstractTransform* inverse = transform->GetInverse();
  // Subtracting the image of the origin removes the translation. With a placement that scales by 2
  // and then shifts by (10, 0, 0), the inverse takes the origin to (-5, 0, 0) and (4, 0, 0) to
  // (-3, 0, 0), so a world offset of 4 becomes a local one of 2.
  const double zero[3] = {0, 0, 0};
  double a[3], b[3];
  inverse->TransformPoint(zero, a);
  inverse->TransformPoint(world, b);
  for (int i = 0; i < 3; ++i) local[i] = b[i] - a[i];
}

namespace {

void ToDoubles(const float in[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = in[i];
}

void ToFloats(const double in[3], float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = float(in[i]);
}

}  // namespace

// A null position means the caller has already put the point into the vtkPoints, so only its
// colour is appended to keep the two arrays level.
vtkIdType x3DPointsRepresentation::AddPoint(const float* position, int colorIndex) {
  if (position) {
    double world[3], local[3];
    ToDoubles(position, world);
    ToLocalPoint(world, local);
    GetPoints()->InsertNextPoint(local);
  }
  const std::uint8_t* rgb = colorIndex ? highlightColor : normalColor;
  const std::uint8_t rgba[4] = {rgb[0], rgb[1], rgb[2], 255};
  colors->InsertNextTypedTuple(rgba);
  colors->Modified();
  NotifyChanged();
  return GetNumberOfPoints() - 1;
}

void x3DPointsRepresentation::InsertPoint(const float* position, vtkIdType index, bool highlight) {
  if (position) {
    // An index past the end appends: 10 with 4 points becomes 4, and Recolor below uses the
    // clamped value too.
    index = std::clamp<vtkIdType>(index, 0, GetNumberOfPoints());
    double world[3], local[3];
    float at[3];
    ToDoubles(position, world);
    ToLocalPoint(world, local);
    ToFloats(local, at);
    InsertPointAt(GetPoints(), index, at);
  }
  Recolor(highlight ? index : -1);
  NotifyChanged();
}

void x3DPointsRepresentation::RemovePoint(vtkIdType index, bool keepPoint) {
  // The colour count is the limit here because with keepPoint the point is already gone: after the
  // owner removes the last of 5 points, 4 points and 5 colours remain, and index 4 must still
  // pass.
  if (index < 0 || index >= colors->GetNumberOfTuples()) return;
  if (!keepPoint && index >= GetNumberOfPoints()) return;
  colors->RemoveTuple(index);
  colors->Modified();
  if (!keepPoint) RemovePointAt(GetPoints(), index);
  NotifyChanged();
}

void x3DPointsRepresentation::SetPoint(vtkIdType index, const float position[3]) {
  if (index < 0 || index >= GetNumberOfPoints()) return;
  double world[3], local[3];
  ToDoubles(position, world);
  ToLocalPoint(world, local);
  GetPoints()->SetPoint(index, local);
  NotifyChanged();
}

void x3DPointsRepresentation::MovePoint(vtkIdType index, const float offset[3]) {
  if (index < 0 || index >= GetNumberOfPoints()) return;
  double world[3], local[3], p[3];
  ToDoubles(offset, world);
  ToLocalOffset(world, local);
  GetPoints()->GetPoint(index, p);
  GetPoints()->SetPoint(index, p[0] + local[0], p[1] + local[1], p[2] + local[2]);
  NotifyChanged();
}

void x3DPointsRepresentation::MoveAllPoints(const float offset[3]) {
  double world[3], local[3];
  ToDoubles(offset, world);
  ToLocalOffset(world, local);
  for (vtkIdType i = 0; i < PickableRange(); ++i) {
    double p[3];
    GetPoints()->GetPoint(i, p);
    GetPoints()->SetPoint(i, p[0] + local[0], p[1] + local[1], p[2] + local[2]);
  }
  NotifyChanged();
}

// The bounds check lets PickPoint pass -1 for no point.
void x3DPointsRepresentation::HighlightPoint(vtkIdType index) {
  if (index >= 0 && index < colors->GetNumberOfTuples()) SetColor(index, highlightColor);
}

void x3DPointsRepresentation::UnhighlightPoint(vtkIdType index) {
  if (index >= 0 && index < colors->GetNumberOfTuples()) SetColor(index, normalColor);
}

bool x3DPointsRepresentation::IsHighlighted(vtkIdType index) const {
  if (index < 0 || index >= colors->GetNumberOfTuples()) return false;
  for (int c = 0; c < 3; ++c)
    if (colors->GetTypedComponent(index, c) != highlightColor[c]) return false;
  return true;
}

void x3DPointsRepresentation::GetWorldPoint(vtkIdType index, double out[3]) const {
  GetPoints()->GetPoint(index, out);
  if (transform) transform->TransformPoint(out, out);
}

bool x3DPointsRepresentation::PickPoint(const double p[3], vtkIdType* index, const double* direction) {
  if (GetNumberOfPoints() == 0) return false;
  double at[3];
  ToLocalPoint(p, at);
  // The view direction in the points' frame, as a unit vector; none when it has no length.
  double across[3] = {0, 0, 0};
  bool hasDirection = false;
  if (direction) {
    ToLocalOffset(direction, across);
    const double length = std::sqrt(across[0] * across[0] + across[1] * across[1] + across[2] * across[2]);
    hasDirection = length > 0;
    for (double& v : across) v = hasDirection ? v / length : 0;
  }
  double best = 1e38;
  vtkIdType found = -1;
  for (vtkIdType i = 0; i < PickableRange(); ++i) {
    double q[3];
    GetPoints()->GetPoint(i, q);
    double d[3] = {q[0] - at[0], q[1] - at[1], q[2] - at[2]};
    if (hasDirection) {
      const double along = d[0] * across[0] + d[1] * across[1] + d[2] * across[2];
      // Taking away the part along the view direction leaves the distance across it. With across
      // (0, 0, 1), a difference of (1, 1, 5) becomes (1, 1, 0), squared length 2, within a radius
      // of 2; without a direction it would be 27 and out of reach.
      for (int k = 0; k < 3; ++k) d[k] -= along * across[k];
    }
    const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Strictly less, so of equally near points the lowest index wins.
    if (d2 < best) {
      best = d2;
      found = i;
    }
  }
  // The old pick is cleared before the new one is highlighted, so picking the same point twice
  // leaves it highlighted.
  if (index) UnhighlightPoint(*index);
  const vtkIdType result = found >= 0 && best <= radius * radius ? found : -1;
  HighlightPoint(result);
  if (index) *index = result;
  return result != -1;
}

bool x3DPointsRepresentation::PickPoint(const float p[3], vtkIdType* index, const float* direction) {
  double at[3], across[3];
  ToDoubles(p, at);
  if (direction) ToDoubles(direction, across);
  return PickPoint(at, index, direction ? across : nullptr);
}

// The pickable count is left as it was, so points added afterwards are pickable up to that count.
void x3DPointsRepresentation::Clear() {
  GetPoints()->SetNumberOfPoints(0);
  colors->Reset();
  colors->Modified();
  NotifyChanged();
}

void AddPointsModifiedUndo(x3DPointsRepresentation* points, bool join) {
  xUndoManager* undo = GetUndoManager();
  if (!points || !undo) return;
  auto* record = new x3DPointsRepresentationUndo(points);
  if (undo->IsGroupOpen()) {
    // An open group belongs to whoever began it, so the record joins it and the group is left
    // open.
    undo->AddUndo(points->GetUndoOwner(), record);
    return;
  }
  // ReopenLastGroup is tried only when join is set; if it succeeds the record goes into that
  // group, otherwise a new one begins. EndGroup below closes the group in both cases.
  if (!join || !undo->ReopenLastGroup()) undo->BeginGroup("Points Modified", xUndoStack::kRefreshRender);
  undo->AddUndo(points->GetUndoOwner(), record);
  undo->EndGroup();
}
