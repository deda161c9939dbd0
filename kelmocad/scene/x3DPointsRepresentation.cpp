#include "x3DPointsRepresentation.h"

#include "xViewProps.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xUndoData.h"
#include "xUndoManager.h"

#include <vtkAbstractTransform.h>
#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkGlyph3D.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkSphereSource.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

x3DPointsRepresentation::x3DPointsRepresentation(vtkPolyData* points, double radius,
                                                 const std::uint8_t color[3],
                                                 const std::uint8_t highlight[3],
                                                 vtkAbstractTransform* placement, int resolution)
    : polyData(points), transform(placement), radius(radius) {
  std::copy(color, color + 3, normalColor);
  std::copy(highlight, highlight + 3, highlightColor);
  if (!polyData) polyData = vtkSmartPointer<vtkPolyData>::New();
  if (!polyData->GetPoints()) {
    auto p = vtkSmartPointer<vtkPoints>::New();
    p->SetDataTypeToFloat();
    polyData->SetPoints(p);
  }
  entries.assign(polyData->GetNumberOfPoints(), 0);
  colors = vtkSmartPointer<vtkUnsignedCharArray>::New();
  colors->SetName("Colors");
  colors->SetNumberOfComponents(3);
  sphere = vtkSmartPointer<vtkSphereSource>::New();
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  glyphs = vtkSmartPointer<vtkGlyph3D>::New();
  glyphs->SetSourceConnection(sphere->GetOutputPort());
  glyphs->SetScaleModeToDataScalingOff();
  glyphs->SetColorModeToColorByScalar();
  if (transform) {
    placed = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    placed->SetTransform(transform);
    placed->SetInputData(polyData);
    glyphs->SetInputConnection(placed->GetOutputPort());
  } else {
    glyphs->SetInputData(polyData);
  }
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(glyphs->GetOutputPort());
  mapper->SetScalarModeToUsePointFieldData();
  mapper->SelectColorArray("Colors");
  mapper->ScalarVisibilityOn();
  actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  viewProps = std::make_unique<xViewProps>(actor);
  RebuildColors();
}

x3DPointsRepresentation::~x3DPointsRepresentation() = default;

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

vtkIdType x3DPointsRepresentation::PickableCount() const {
  const vtkIdType n = GetNumberOfPoints();
  return pickableCount < 0 ? n : std::min(pickableCount, n);
}

void x3DPointsRepresentation::RebuildColors() {
  const vtkIdType n = GetNumberOfPoints();
  entries.resize(n, 0);
  colors->SetNumberOfTuples(n);
  for (vtkIdType i = 0; i < n; ++i) {
    const std::uint8_t* c = entries[i] ? highlightColor : normalColor;
    colors->SetTypedTuple(i, c);
  }
  colors->Modified();
  if (polyData->GetPointData()->GetArray("Colors") != colors) {
    polyData->GetPointData()->AddArray(colors);
  }
  polyData->Modified();
}

void x3DPointsRepresentation::PointsChanged() {
  GetPoints()->Modified();
  RebuildColors();
  if (changed) changed();
}

void x3DPointsRepresentation::ToLocalPoint(const float world[3], double local[3]) const {
  for (int i = 0; i < 3; ++i) local[i] = world[i];
  if (transform) transform->GetInverse()->TransformPoint(local, local);
}

vtkIdType x3DPointsRepresentation::AddPoint(const float* position, int colorIndex) {
  if (position) {
    double local[3];
    ToLocalPoint(position, local);
    GetPoints()->InsertNextPoint(local);
  }
  entries.push_back(colorIndex ? 1 : 0);
  const vtkIdType index = static_cast<vtkIdType>(entries.size()) - 1;
  PointsChanged();
  return index;
}

void x3DPointsRepresentation::InsertPoint(const float* position, vtkIdType index, bool highlight) {
  if (position) {
    vtkPoints* points = GetPoints();
    const vtkIdType n = points->GetNumberOfPoints();
    index = std::clamp<vtkIdType>(index, 0, n);
    points->InsertNextPoint(0, 0, 0);
    for (vtkIdType i = n; i > index; --i) points->SetPoint(i, points->GetPoint(i - 1));
    double local[3];
    ToLocalPoint(position, local);
    points->SetPoint(index, local);
  }
  index = std::clamp<vtkIdType>(index, 0, static_cast<vtkIdType>(entries.size()));
  entries.insert(entries.begin() + index, highlight ? 1 : 0);
  PointsChanged();
}

void x3DPointsRepresentation::RemovePoint(vtkIdType index, bool colourOnly) {
  if (index < 0) return;
  if (index < static_cast<vtkIdType>(entries.size())) entries.erase(entries.begin() + index);
  if (!colourOnly && index < GetNumberOfPoints()) {
    vtkPoints* points = GetPoints();
    const vtkIdType n = points->GetNumberOfPoints();
    for (vtkIdType i = index; i + 1 < n; ++i) points->SetPoint(i, points->GetPoint(i + 1));
    points->SetNumberOfPoints(n - 1);
  }
  PointsChanged();
}

void x3DPointsRepresentation::ToLocalOffset(const float world[3], float local[3]) const {
  if (!transform) {
    std::copy(world, world + 3, local);
    return;
  }
  // The offset between the images of two points one offset apart, through the inverse.
  vtkAbstractTransform* inverse = transform->GetInverse();
  const double zero[3] = {0, 0, 0};
  const double tip[3] = {world[0], world[1], world[2]};
  double a[3], b[3];
  inverse->TransformPoint(zero, a);
  inverse->TransformPoint(tip, b);
  for (int i = 0; i < 3; ++i) local[i] = float(b[i] - a[i]);
}

void x3DPointsRepresentation::SetPoint(vtkIdType index, const float position[3]) {
  if (index < 0 || index >= GetNumberOfPoints()) return;
  double local[3];
  ToLocalPoint(position, local);
  GetPoints()->SetPoint(index, local);
  PointsChanged();
}

void x3DPointsRepresentation::MovePoint(vtkIdType index, const float offset[3]) {
  if (index < 0 || index >= GetNumberOfPoints()) return;
  float local[3];
  ToLocalOffset(offset, local);
  double p[3];
  GetPoints()->GetPoint(index, p);
  GetPoints()->SetPoint(index, p[0] + local[0], p[1] + local[1], p[2] + local[2]);
  PointsChanged();
}

void x3DPointsRepresentation::MovePickablePoints(const float offset[3]) {
  float local[3];
  ToLocalOffset(offset, local);
  for (vtkIdType i = 0; i < PickableCount(); ++i) {
    double p[3];
    GetPoints()->GetPoint(i, p);
    GetPoints()->SetPoint(i, p[0] + local[0], p[1] + local[1], p[2] + local[2]);
  }
  PointsChanged();
}

void x3DPointsRepresentation::HighlightPoint(vtkIdType index) {
  if (index < 0 || index >= static_cast<vtkIdType>(entries.size())) return;
  entries[index] = 1;
  RebuildColors();
}

void x3DPointsRepresentation::UnhighlightPoint(vtkIdType index) {
  if (index < 0 || index >= static_cast<vtkIdType>(entries.size())) return;
  entries[index] = 0;
  RebuildColors();
}

bool x3DPointsRepresentation::IsHighlighted(vtkIdType index) const {
  return index >= 0 && index < static_cast<vtkIdType>(entries.size()) && entries[index] != 0;
}

void x3DPointsRepresentation::GetWorldPoint(vtkIdType index, double out[3]) const {
  GetPoints()->GetPoint(index, out);
  if (transform) transform->TransformPoint(out, out);
}

bool x3DPointsRepresentation::PickPoint(const float p[3], vtkIdType* index, const float* direction) const {
  double dir[3] = {0, 0, 0};
  bool across = false;
  if (direction) {
    const double length = std::sqrt(double(direction[0]) * direction[0] + double(direction[1]) * direction[1] +
                                    double(direction[2]) * direction[2]);
    if (length > 0) {
      for (int i = 0; i < 3; ++i) dir[i] = direction[i] / length;
      across = true;
    }
  }
  const double reach = 1.5 * radius;
  double best = DBL_MAX;
  vtkIdType found = -1;
  for (vtkIdType i = 0; i < PickableCount(); ++i) {
    double q[3];
    GetWorldPoint(i, q);
    double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    if (across) {
      const double along = d[0] * dir[0] + d[1] * dir[1] + d[2] * dir[2];
      for (int k = 0; k < 3; ++k) d[k] -= along * dir[k];
    }
    const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (d2 <= reach * reach && d2 < best) {
      best = d2;
      found = i;
    }
  }
  if (found < 0) return false;
  if (index) *index = found;
  return true;
}

void x3DPointsRepresentation::Clear() {
  GetPoints()->SetNumberOfPoints(0);
  entries.clear();
  PointsChanged();
}

void x3DPointsRepresentation::SetColorEntries(const std::vector<std::uint8_t>& values) {
  entries = values;
  RebuildColors();
}

namespace {

// The points and colour entries before a change; undo and redo swap them with the current ones.
class PointsSnapshotUndo : public xUndoData {
 public:
  PointsSnapshotUndo(x3DPointsRepresentation* points, bool refresh)
      : points(points), saved(vtkSmartPointer<vtkPoints>::New()), entries(points->GetColorEntries()),
        refresh(refresh) {
    saved->DeepCopy(points->GetPoints());
  }
  void Undo() override { Swap(); }
  void Redo() override { Swap(); }
  int GetCost() const override { return 1 + static_cast<int>(saved->GetNumberOfPoints() * 12 / 1024); }

 private:
  void Swap() {
    auto current = vtkSmartPointer<vtkPoints>::New();
    current->DeepCopy(points->GetPoints());
    std::vector<std::uint8_t> currentEntries = points->GetColorEntries();
    points->GetPoints()->DeepCopy(saved);
    points->SetColorEntries(entries);
    saved = current;
    entries = std::move(currentEntries);
    points->PointsChanged();
    if (refresh) {
      if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
    }
  }
  x3DPointsRepresentation* points;
  vtkSmartPointer<vtkPoints> saved;
  std::vector<std::uint8_t> entries;
  bool refresh;
};

}  // namespace

void AddPointsModifiedUndo(x3DPointsRepresentation* points, bool refresh) {
  xUndoManager* undo = GetUndoManager();
  if (!points || !undo || !points->GetUndoOwner()) return;
  auto* record = new PointsSnapshotUndo(points, refresh);
  if (undo->IsGroupOpen()) {
    undo->AddUndo(points->GetUndoOwner(), record);
  } else {
    undo->AddUndoGroup(points->GetUndoOwner(), record, "Points Modified", refresh ? 1 : 0);
  }
}
