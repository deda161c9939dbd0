// The contour points picked on a model in the 3D view, each shown as a sphere.

#include "TSelectionCurve3D.h"

#include "TPolyObjectVTK.h"

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

const QColor TSelectionCurve3D::kPointColour(246, 170, 51);
const QColor TSelectionCurve3D::kHighlightColour(Qt::green);

namespace {

constexpr int kSphereResolution = 16;

// VTK wants colour parts from 0 to 1, so a red of 246 is passed as about 0.965.
void Paint(vtkActor* sphere, const QColor& colour) {
  sphere->GetProperty()->SetColor(colour.redF(), colour.greenF(), colour.blueF());
}

}  // namespace

// A zero, negative or NaN radius fails the comparison and becomes 1.0.
TSelectionCurve3D::TSelectionCurve3D(vtkRenderer* owner, double sphereRadius)
    : renderer(owner), radius(sphereRadius > 0.0 ? sphereRadius : 1.0) {}

TSelectionCurve3D::~TSelectionCurve3D() {
  // The renderer holds its own references to the actors, so without this the spheres would stay in
  // the scene after the curve is gone.
  if (renderer) {
    for (const auto& sphere : spheres) renderer->RemoveActor(sphere);
  }
}

// The position goes into the sphere's geometry and the actor itself stays at the origin, which is
// why MovePoint makes a new sphere. The source and mapper outlive this call through the references
// the actor holds. Adding the actor to the renderer is left to the caller.
vtkSmartPointer<vtkActor> TSelectionCurve3D::MakeSphere(const double position[3]) const {
  vtkNew<vtkSphereSource> source;
  source->SetCenter(position[0], position[1], position[2]);
  source->SetRadius(radius);
  source->SetThetaResolution(kSphereResolution);
  source->SetPhiResolution(kSphereResolution);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(source->GetOutputPort());
  auto sphere = vtkSmartPointer<vtkActor>::New();
  sphere->SetMapper(mapper);
  Paint(sphere, kPointColour);
  return sphere;
}

// Replaces all spheres after an undo, when the points may differ completely. Old actors must leave
// the renderer before the list is cleared, since the list is what names them.
void TSelectionCurve3D::RebuildSpheres() {
  if (renderer) {
    for (const auto& sphere : spheres) renderer->RemoveActor(sphere);
  }
  spheres.clear();
  for (const Point& point : points) {
    spheres.push_back(MakeSphere(point.position.data()));
    if (renderer) renderer->AddActor(spheres.back());
  }
  // The restored curve may be shorter than the highlight index. Highlight then paints the new
  // spheres, which all start in the plain colour.
  if (highlighted >= PointCount()) highlighted = -1;
  Highlight(highlighted);
}

TPolyObjectVTK* TSelectionCurve3D::GetMesh() const { return points.empty() ? nullptr : mesh.data(); }

bool TSelectionCurve3D::AddPoint(const double position[3], vtkIdType pointId, vtkIdType cellId,
                                 TPolyObjectVTK* on) {
  if (!position || pointId < 0 || PointCount() >= kMaxPoints || !on) return false;
  if (points.empty()) {
    mesh = on;
    // Stays true when the mesh is destroyed and its guarded pointer turns null, so an undo can
    // tell a lost mesh from an empty curve.
    meshSet = true;
  } else if (!meshSet || mesh.data() != on) {
    return false;
  }
  Point point;
  for (int i = 0; i < 3; ++i) point.position[size_t(i)] = position[i];
  point.pointId = pointId;
  point.cellId = cellId;
  points.push_back(point);
  // Points and spheres grow together, so a sphere's index is its point's index; FindPoint,
  // MovePoint and DeletePoint depend on that.
  spheres.push_back(MakeSphere(position));
  if (renderer) renderer->AddActor(spheres.back());
  return true;
}

// Refuses before changing anything, so a failed move leaves both the point and its sphere as they
// were. A destroyed mesh also leads to refusal, as its null pointer matches no real object.
bool TSelectionCurve3D::MovePoint(int index, const double position[3], vtkIdType pointId,
                                  vtkIdType cellId, TPolyObjectVTK* on) {
  if (!position || index < 0 || index >= PointCount() || pointId < 0 || !on ||
      mesh.data() != on) {
    return false;
  }
  Point& point = points[size_t(index)];
  for (int i = 0; i < 3; ++i) point.position[size_t(i)] = position[i];
  point.pointId = pointId;
  point.cellId = cellId;
  // A new sphere at the new place, in the colour the old one showed.
  const QColor colour = GetPointColour(index);
  // The old actor has to leave the renderer before its slot is overwritten, or nothing here could
  // remove it later.
  if (renderer) renderer->RemoveActor(spheres[size_t(index)]);
  spheres[size_t(index)] = MakeSphere(position);
  // MakeSphere paints the plain colour, so a highlighted point would lose its green without this.
  Paint(spheres[size_t(index)], colour);
  if (renderer) renderer->AddActor(spheres[size_t(index)]);
  return true;
}

bool TSelectionCurve3D::DeletePoint(int index) {
  if (index < 0 || index >= PointCount()) return false;
  if (renderer) renderer->RemoveActor(spheres[size_t(index)]);
  points.erase(points.begin() + index);
  spheres.erase(spheres.begin() + index);
  if (highlighted == index) {
    highlighted = -1;
  } else if (highlighted > index) {
    // Later points move down one place: with 3 highlighted, deleting point 1 makes it 2.
    --highlighted;
  }
  if (points.empty()) {
    mesh.clear();
    meshSet = false;
  }
  return true;
}

int TSelectionCurve3D::FindPoint(const vtkProp* prop) const {
  if (!prop) return -1;
  for (size_t i = 0; i < spheres.size(); ++i) {
    if (spheres[i].Get() == prop) return int(i);
  }
  return -1;
}

void TSelectionCurve3D::Highlight(int index) {
  highlighted = index >= 0 && index < PointCount() ? index : -1;
  for (size_t i = 0; i < spheres.size(); ++i) {
    Paint(spheres[i], int(i) == highlighted ? kHighlightColour : kPointColour);
  }
}

QColor TSelectionCurve3D::GetPointColour(int index) const {
  if (index < 0 || index >= PointCount()) return QColor();
  double rgb[3];
  spheres[size_t(index)]->GetProperty()->GetColor(rgb);
  return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
}

void TSelectionCurve3D::SetPickable(bool on) {
  for (const auto& sphere : spheres) sphere->SetPickable(on ? 1 : 0);
}

int TSelectionCurve3D::SaveUndoState(int objectCreated) {
  TUndoObject::SaveUndoState(objectCreated);
  const int slot = GetUndoIndex();
  // An index outside the ring is handed back and no snapshot is stored.
  if (slot < 0 || slot >= kUndoRingSize) return slot;
  Snapshot& snapshot = snapshots[size_t(slot)];
  // The spheres are not saved, since RestoreUndoState makes them anew from the points.
  snapshot.points = points;
  snapshot.mesh = mesh;
  snapshot.meshSet = meshSet;
  snapshot.saved = true;
  return slot;
}

int TSelectionCurve3D::RestoreUndoState(int index) {
  if (index < 0 || index >= kUndoRingSize || !snapshots[size_t(index)].saved) return 0;
  const Snapshot& snapshot = snapshots[size_t(index)];
  // Points on a mesh destroyed since mean nothing any more.
  if (snapshot.meshSet && !snapshot.mesh) {
    // Losing the mesh empties the curve, yet the call still returns 1 as a completed restore.
    points.clear();
    mesh.clear();
    meshSet = false;
  } else {
    points = snapshot.points;
    mesh = snapshot.mesh;
    meshSet = snapshot.meshSet;
  }
  RebuildSpheres();
  return 1;
}
