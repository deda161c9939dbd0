/*
 * Holds a label's control points and the 2D actor that draws them in a single view. Every point
 * edit changes the control mesh and then calls the subclass's UpdateGeometry, which rebuilds the
 * lines. The first view event binds the label by giving the coordinate a viewport and the mapper
 * its input; later events add the actor or undo the binding. Loading goes through a temporary
 * mesh, so a bad record does not disturb the current points.
 */
#include "xVisual2DObject.h"

#include "xCADRuntime.h"
#include "xLoadProject.h"
#include "xSaveProject.h"
#include "xUndoManager.h"
#include "xViewWidget.h"

#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkCoordinate.h>
#include <vtkFloatArray.h>
#include <vtkPoints.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>

#include <cstdint>

namespace {

// Two points closer than this (squared) close a line.
constexpr float kClosedDistance2 = 1.1920929e-7f;

}  // namespace

xVisual2DObject::xVisual2DObject() : controlMesh(vtkSmartPointer<xPolyData>::New()) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  // GetPointsPointer casts the point data to a float array and would return null for double
  // storage.
  points->SetDataTypeToFloat();
  controlMesh->SetPoints(points);
  SetUpActor();
}

xVisual2DObject::xVisual2DObject(const xVisual2DObject& other)
    : xObject(), xSerialize(), xUndo(), xRenderProperty(), controlMesh(vtkSmartPointer<xPolyData>::New()) {
  controlMesh->DeepCopy(other.controlMesh);
  SetUpActor();
}

xVisual2DObject::~xVisual2DObject() {
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
  // view is a QPointer, so it is already null if the view was deleted first.
  if (view) view->RemoveProp(actor);
}

void xVisual2DObject::SetUpActor() {
  coordinate = vtkSmartPointer<vtkCoordinate>::New();
  // Points are given in world coordinates; the mapper converts them through this coordinate, which
  // needs a viewport from BindRenderer to do so.
  coordinate->SetCoordinateSystemToWorld();
  mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
  mapper->SetTransformCoordinate(coordinate);
  actor = vtkSmartPointer<vtkActor2D>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetLineWidth(2.0);
  actor->GetProperty()->SetColor(180 / 255.0, 250 / 255.0, 249 / 255.0);
  actor->PickableOff();
}

bool xVisual2DObject::IsClosed() const {
  vtkPoints* points = controlMesh->GetPoints();
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  if (n <= 1) return false;
  double a[3], b[3];
  points->GetPoint(0, a);
  points->GetPoint(n - 1, b);
  const float dx = float(a[0] - b[0]), dy = float(a[1] - b[1]), dz = float(a[2] - b[2]);
  // The limit is a squared distance, about 0.000345 in length: a gap of 0.0003 counts as closed,
  // one of 0.0004 does not.
  return dx * dx + dy * dy + dz * dz < kClosedDistance2;
}

void xVisual2DObject::GetLastPoint(float point[3]) const {
  vtkPoints* points = controlMesh->GetPoints();
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  if (n == 0) {
    point[0] = point[1] = point[2] = 0.0f;
    return;
  }
  double p[3];
  points->GetPoint(n - 1, p);
  for (int k = 0; k < 3; ++k) point[k] = float(p[k]);
}

vtkPoints* xVisual2DObject::GetPoints() const { return controlMesh->GetPoints(); }

vtkPolyData* xVisual2DObject::GetDisplayMesh() const { return controlMesh; }

vtkActor2D* xVisual2DObject::GetActor() const { return actor; }

vtkCoordinate* xVisual2DObject::GetCoordinate() const { return coordinate; }

xViewWidget* xVisual2DObject::GetView() const { return view.data(); }

int xVisual2DObject::AddPoint(const float point[3]) {
  const vtkIdType index = controlMesh->GetPoints()->InsertNextPoint(point);
  // Inserting a point does not update the modification time, and cached bounds would stay old
  // without this call.
  controlMesh->GetPoints()->Modified();
  UpdateGeometry();
  return int(index);
}

int xVisual2DObject::DuplicateLastPoint() {
  if (controlMesh->GetPoints()->GetNumberOfPoints() == 0) return -1;
  float last[3];
  // The point is copied out first, because inserting may reallocate the storage it would otherwise
  // be read from.
  GetLastPoint(last);
  return AddPoint(last);
}

void xVisual2DObject::SetPoint(int index, const float point[3]) {
  vtkPoints* points = controlMesh->GetPoints();
  if (index < 0 || index >= points->GetNumberOfPoints()) return;
  points->SetPoint(index, point);
  points->Modified();
  UpdateGeometry();
}

int xVisual2DObject::RemoveLastPoint() {
  const vtkIdType n = controlMesh->GetPoints()->GetNumberOfPoints();
  if (n <= 1) {
    // Removing the only point, or calling this on an empty label, installs a fresh point set, and
    // the result is 0 - 1 = -1. With three points the other branch leaves two and the result is 1.
    auto empty = vtkSmartPointer<vtkPoints>::New();
    empty->SetDataTypeToFloat();
    controlMesh->SetPoints(empty);
  } else {
    controlMesh->GetPoints()->SetNumberOfPoints(n - 1);
    controlMesh->GetPoints()->Modified();
  }
  UpdateGeometry();
  return int(controlMesh->GetPoints()->GetNumberOfPoints()) - 1;
}

const float* xVisual2DObject::GetPointsPointer() const {
  auto* xyz = vtkFloatArray::FastDownCast(controlMesh->GetPoints()->GetData());
  // The pointer goes straight into the point storage, so adding points may invalidate it. It is
  // null when there are none.
  return xyz && xyz->GetNumberOfTuples() > 0 ? xyz->GetPointer(0) : nullptr;
}

void xVisual2DObject::GetBounds(double bounds[6]) const { GetDisplayMesh()->GetBounds(bounds); }

void xVisual2DObject::BindRenderer(vtkRenderer* renderer) {
  coordinate->SetViewport(renderer);
  mapper->SetInputData(GetDisplayMesh());
}

void xVisual2DObject::RefreshDisplay() {
  // Setting the input again is needed only when a subclass returns a different display mesh than
  // before.
  if (mapper->GetInput() != GetDisplayMesh()) mapper->SetInputData(GetDisplayMesh());
}

void xVisual2DObject::OnViewEvent(xViewWidget* source, int code) {
  if (!source) return;
  // Whatever its code, the first event binds the label, but the actor is added only on an update
  // event.
  if (!view) {
    view = source;
    BindRenderer(source->GetRenderer());
  }
  if (source != view) return;
  if (code == kViewUpdated) {
    source->AddPropPlain(actor, 0);
  } else if (code == kViewDestroyed) {
    source->RemoveProp(actor);
    // The renderer belongs to the view that is going away, so the coordinate must let go of it.
    // Clearing view afterwards lets the next view that sends an event bind the label again.
    coordinate->SetViewport(nullptr);
    view = nullptr;
  }
}

bool xVisual2DObject::ReadLinesInto(const QDomElement& element, xLoadProject* project, vtkPolyData* mesh) {
  if (!project) return false;
  auto read = vtkSmartPointer<vtkPolyData>::New();
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  read->SetPoints(points);
  // Everything is read into a separate mesh, and the target is cleared only once that has
  // succeeded.
  if (!project->ReadLinesAt(element, read)) return false;
  mesh->Initialize();
  mesh->SetPoints(read->GetPoints());
  // A record without lines leaves the mesh with points only.
  if (read->GetLines() && read->GetLines()->GetNumberOfCells() > 0) mesh->SetLines(read->GetLines());
  return true;
}

bool xVisual2DObject::ReadData(const QDomElement& element, xLoadProject* project) {
  if (element.tagName() == QLatin1String("PolyLine")) {
    // The points are replaced as a whole and the lines come from the record, so UpdateGeometry is
    // not called here.
    if (!ReadLinesInto(element, project, controlMesh)) return false;
    RefreshDisplay();
  }
  return ReadChildren(this, element, project, false);
}

QDomElement xVisual2DObject::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) {
  // The points go into the project's data file and the element keeps only their offset, which is 0
  // when there is no project.
  const std::int64_t offset = project ? project->AppendLines(controlMesh) : 0;
  return WriteArray64(document, parent, QStringLiteral("PolyLine"), &offset, 1);
}
