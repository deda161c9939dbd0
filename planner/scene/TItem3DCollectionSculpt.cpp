// TItem3DCollection: cutting the mesh objects with the sculpting polygon drawn in the 3D view.
//
// The polygon's pixels become world points on the plane through the object's centre across the
// viewing direction, moved back by half the prism length s (the sum of the mesh's three
// extents, at least the length of its bounding-box diagonal), so the prism of length s along
// the viewing direction reaches through the whole object whatever the direction.  A closed
// mesh loses that prism by the mesh boolean (TPolyObjectVTK::BinaryOperation, with the prism as
// the temporary model "sculpt_test"); an open mesh is cut by the polygon itself in its own
// coordinates (TPolyObjectVTK::CutByLoop).  Each object that was cut is then written to a new
// STL file (millimetres) and reloaded from it as its mesh file, inside its own undo step; an
// object whose cut failed (reported by the boolean) keeps its mesh and gets no undo step.

#include "TItem3DCollection.h"

#include "DataFolder.h"
#include "ErrorReporting.h"
#include "FileSystem.h"
#include "ImplantMath.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TPlannerServices.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"

#include <QColor>
#include <QFile>
#include <QPolygonF>
#include <QTemporaryFile>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLWriter.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const char* const kToolName = "sculpt_test";

using Point3 = std::array<double, 3>;

// The polygon without repeated points (also a last point equal to the first) and without
// points on the straight line between their neighbours: each of them would give a cap face of
// no area.  Fewer than three points remain for a polygon without area.
QPolygonF SimplifiedPolygon(const QPolygonF& polygon) {
  QPolygonF points;
  for (const QPointF& p : polygon) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return QPolygonF();
    if (points.isEmpty() || points.last() != p) points << p;
  }
  while (points.size() > 1 && points.first() == points.last()) points.removeLast();
  bool removed = true;
  while (removed && points.size() >= 3) {
    removed = false;
    for (int i = 0; i < points.size(); ++i) {
      const QPointF& a = points[(i + points.size() - 1) % points.size()];
      const QPointF& b = points[i];
      const QPointF& c = points[(i + 1) % points.size()];
      const double cross = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
      if (cross == 0.0) {
        points.remove(i);
        removed = true;
        break;
      }
    }
  }
  return points.size() >= 3 ? points : QPolygonF();
}

// The closed prism over the base polygon (world points) along the vector: both caps and one
// quad per side; cleaned (tolerance 1e-10) and with normals.
vtkSmartPointer<vtkPolyData> BuildPrism(const std::vector<Point3>& base, const double along[3]) {
  const auto n = static_cast<vtkIdType>(base.size());
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  for (const Point3& p : base) points->InsertNextPoint(p.data());
  for (const Point3& p : base) points->InsertNextPoint(p[0] + along[0], p[1] + along[1], p[2] + along[2]);
  vtkNew<vtkCellArray> polys;
  std::vector<vtkIdType> cap(static_cast<size_t>(n));
  for (vtkIdType i = 0; i < n; ++i) cap[static_cast<size_t>(i)] = n - 1 - i;
  polys->InsertNextCell(n, cap.data());
  for (vtkIdType i = 0; i < n; ++i) cap[static_cast<size_t>(i)] = n + i;
  polys->InsertNextCell(n, cap.data());
  for (vtkIdType i = 0; i < n; ++i) {
    const vtkIdType j = (i + 1) % n;
    const vtkIdType side[4] = {i, j, n + j, n + i};
    polys->InsertNextCell(4, side);
  }
  vtkNew<vtkPolyData> prism;
  prism->SetPoints(points);
  prism->SetPolys(polys);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputData(prism);
  clean->PointMergingOn();
  clean->SetTolerance(1e-10);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(clean->GetOutputPort());
  normals->SplittingOff();  // split corners would open the prism
  normals->Update();
  auto result = vtkSmartPointer<vtkPolyData>::New();
  result->DeepCopy(normals->GetOutput());
  return result;
}

void Apply(vtkMatrix4x4* matrix, const double in[3], double out[3]) {
  const double p[4] = {in[0], in[1], in[2], 1.0};
  double q[4];
  matrix->MultiplyPoint(p, q);
  for (int i = 0; i < 3; ++i) out[i] = q[i];
}

// The world centre of the mesh's bounding box; false for a mesh without points.
bool WorldCentre(TPolyObjectVTK* mesh, double out[3]) {
  vtkPolyData* data = mesh->GetPolyData();
  if (data->GetNumberOfPoints() == 0) return false;
  double b[6];
  data->GetBounds(b);
  const double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  Apply(mesh->GetActor()->GetMatrix(), centre, out);
  return true;
}

// The temporary model "sculpt_test" showing the world-space prism; null when the collection is
// full (the caller then cuts with a tool outside the plan).
TImplant* AddToolModel(TItem3DCollection& collection, vtkPolyData* prism) {
  if (collection.IsFull()) return nullptr;
  TImplant* tool = collection.CreateImplant(1, false);
  if (!tool) return nullptr;
  tool->SetName(kToolName);
  tool->SetGenericMesh(1.0, 1.0);  // gives the model its mesh object, then the prism replaces it
  TImplantVTK* body = tool->GetImplantMesh();
  // Into the mesh object's own frame, so that its placement puts the prism where it belongs.
  vtkNew<vtkMatrix4x4> toObject;
  toObject->DeepCopy(body->GetActor()->GetMatrix());
  toObject->Invert();
  vtkNew<vtkTransform> transform;
  transform->SetMatrix(toObject);
  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputData(prism);
  place->SetTransform(transform);
  place->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
  place->Update();
  body->SetPolyData(place->GetOutput());
  tool->SetColor(QColor(Qt::white));
  return tool;
}

// Makes the file the object's mesh file with the centre of the file's mesh at the world point
// (loading a surface object's file resets its position; an implant's mesh is re-centred); the
// orientation stays, so only a shift is undone.  False when the reload failed (the object
// reports it).
bool ReloadInPlace(TImplant* object, const QString& path, const double before[3]) {
  if (!object->SetSTLFileName(path)) return false;
  TImplantVTK* reloaded = object->GetImplantMesh();
  double after[3];
  if (reloaded && WorldCentre(reloaded, after)) {
    const double shift[3] = {before[0] - after[0], before[1] - after[1], before[2] - after[2]};
    if (vtkMath::Norm(shift) > 1e-9) {
      double origin[3];
      object->GetOrigin(origin);
      for (int i = 0; i < 3; ++i) origin[i] += shift[i];
      object->SetPosition(origin);
    }
  }
  return true;
}

// Writes the object's mesh (object space, in millimetres) to a new STL file in the data folder's
// "tmp/sculpt/" and makes it the object's mesh file; the reload must not move the object, so a
// shift it caused is undone.  False when nothing was written or the reload failed (reported).
bool SaveModifiedMesh(TImplant* object) {
  TImplantVTK* body = object->GetImplantMesh();
  if (!body) {
    CatchException("SaveModifiedSTLObject sel error");
    return false;
  }
  vtkPolyData* mesh = body->GetPolyData();
  const QString folder = AppDataFolder() + "tmp/sculpt/";
  if (!CreatePrivateFolder(folder)) {
    CatchException("SaveModifiedSTLObject: cannot create " + folder);
    return false;
  }
  QTemporaryFile file(folder + "cut_XXXXXX.stl");
  file.setAutoRemove(false);  // the object's mesh file from now on (and the undo step's)
  if (!file.open()) {
    CatchException("SaveModifiedSTLObject: cannot create a file in " + folder);
    return false;
  }
  const QString path = file.fileName();
  file.close();

  const double mmPerModel = implantmath::ModelToMm(1.0);
  vtkNew<vtkTransform> toMm;
  toMm->Scale(mmPerModel, mmPerModel, mmPerModel);
  vtkNew<vtkTransformPolyDataFilter> scale;
  scale->SetInputData(mesh);
  scale->SetTransform(toMm);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(scale->GetOutputPort());
  triangles->PassLinesOff();
  triangles->PassVertsOff();
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputConnection(triangles->GetOutputPort());
  const QByteArray encoded = QFile::encodeName(path);
  writer->SetFileName(encoded.constData());
  writer->SetFileTypeToBinary();
  if (!writer->Write() || writer->GetErrorCode() != 0) {
    QFile::remove(path);
    CatchException("SaveModifiedSTLObject: cannot write " + path);
    return false;
  }

  double centre[3];
  if (!WorldCentre(body, centre)) return false;
  return ReloadInPlace(object, path, centre);
}

}  // namespace

bool TItem3DCollection::SaveCutScan(TImplant* object) { return object && SaveModifiedMesh(object); }

void TItem3DCollection::CutObjectsWithSculptingPolygon(const QPolygonF& polygon) {
  TPlannerServices& services = PlannerServices();
  TRenderWindow* view = services.GetRenderWindow();
  const QPolygonF outline = SimplifiedPolygon(polygon);

  // Library teeth and the tray handle (kind 32) are never cut, nor a leftover tool model.
  std::vector<TImplant*> objects;
  if (outline.size() >= 3) {
    for (int i = 0; i < GetCount(); ++i) {
      TObject3D* item = GetItem(i);
      if (!item->IsVisible() || item->IsDeleted() || item->GetSubType() != _MESH_OBJECT ||
          item->GetType() == _TOOTH || item->GetName() == kToolName)
        continue;
      auto* object = qobject_cast<TImplant*>(item);
      if (object && object->GetImplantMesh()) objects.push_back(object);
    }
  }
  GlobalLog("CutObjectsWithSculptingPolygon START with Items:" + QString::number(objects.size()));
  if (!view && !objects.empty()) {
    GlobalLog("CutObjectsWithSculptingPolygon: no 3D view");
    objects.clear();
  }

  std::vector<TImplant*> cut;
  // Each cut object's mesh as it was before the cut, for its undo step.
  std::vector<TImplantShape> uncut;
  for (TImplant* object : objects) {
    GlobalLog("CutObjectsWithSculptingPolygon for START:" + object->GetName());
    GlobalLog("CutObjectsWithSculptingPolygon for IsSurfaceClosed");
    TImplantVTK* mesh = object->GetImplantMesh();
    const bool closed = mesh->IsSurfaceClosed();
    vtkPolyData* data = mesh->GetPolyData();
    double direction[3], centre[3];
    view->GetCameraDirection(direction);
    if (data->GetNumberOfPolys() + data->GetNumberOfStrips() == 0 || !WorldCentre(mesh, centre) ||
        vtkMath::Normalize(direction) <= 0) {
      GlobalLog("CutObjectsWithSculptingPolygon for END: nothing to cut");
      continue;
    }
    double b[6];
    data->GetBounds(b);
    const double size = (b[1] - b[0]) + (b[3] - b[2]) + (b[5] - b[4]);
    int window[2];
    view->GetWindowSize(window);

    // The base of the prism: on the plane through the centre across the view, half the prism
    // length behind it.  An open mesh takes it in its own coordinates.
    vtkNew<vtkMatrix4x4> toObject;
    toObject->DeepCopy(mesh->GetActor()->GetMatrix());
    toObject->Invert();
    std::vector<Point3> base;
    vtkNew<vtkPoints> loop;
    loop->SetDataTypeToDouble();
    for (const QPointF& p : outline) {
      double w[3];
      view->DisplayToWorldPoint(p.x(), window[1] - p.y(), 0.0, w);
      const double depth = (w[0] - centre[0]) * direction[0] + (w[1] - centre[1]) * direction[1] +
                           (w[2] - centre[2]) * direction[2];
      Point3 q;
      for (int i = 0; i < 3; ++i) q[i] = w[i] - direction[i] * depth - 0.5 * size * direction[i];
      base.push_back(q);
      double local[3];
      Apply(toObject, q.data(), local);
      loop->InsertNextPoint(local);
    }
    GlobalLog("CutObjectsWithSculptingPolygon before cutting");
    TImplantShape before = mesh->KeepImplantShape();
    bool changed = false;
    if (closed) {
      GlobalLog("CutObjectsWithSculptingPolygon surface closed");
      const double along[3] = {size * direction[0], size * direction[1], size * direction[2]};
      vtkSmartPointer<vtkPolyData> prism = BuildPrism(base, along);
      if (TImplant* tool = AddToolModel(*this, prism)) {
        changed = mesh->BinaryOperation(tool->GetImplantMesh());
      } else {
        TImplantVTK standalone(nullptr);
        standalone.SetPolyData(prism);
        changed = mesh->BinaryOperation(&standalone);
      }
      DeleteItem(kToolName, 1);
    } else {
      changed = mesh->CutByLoop(loop);
    }
    GlobalLog("CutObjectsWithSculptingPolygon after cutting");
    // A cut that leaves nothing would write a file no mesh can be loaded from: the object
    // goes back to its own file instead.
    if (changed && mesh->GetNumberOfCells() == 0) {
      GlobalLog("CutObjectsWithSculptingPolygon: nothing left of " + object->GetName() + ", not cut");
      const QString file = object->GetSTLFileName();
      if (!file.isEmpty()) ReloadInPlace(object, file, centre);
      changed = false;
    }
    if (changed) {
      cut.push_back(object);
      uncut.push_back(std::move(before));
    }
    GlobalLog("CutObjectsWithSculptingPolygon for END");
  }

  for (TImplant* object : objects) {
    GlobalLog("save modified " + object->GetName());
    // An object whose cut failed keeps its file and gets no empty undo step.
    const auto found = std::find(cut.begin(), cut.end(), object);
    if (found == cut.end()) continue;
    // The step's first snapshot must see the mesh as it was before the cut, so the cut is put
    // aside while the step opens.
    TImplantVTK* body = object->GetImplantMesh();
    const TImplantShape after = body->KeepImplantShape();
    body->ShowImplantShape(uncut[static_cast<size_t>(found - cut.begin())]);
    const int undo = services.StartUndoOperation(object, tr("Cut Scan"), 0);
    body->ShowImplantShape(after);
    SaveModifiedMesh(object);
    services.EndUndoOperation(undo, 0);
  }
  if (!cut.empty()) services.RequestRenderWindowRender();
  GlobalLog("CutObjectsWithSculptingPolygon END");
}
