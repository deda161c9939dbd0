// Mesh edits of a scan: subtracting a placed mesh, the cut by a drawn loop, removing the painted
// cells of the sculpting brush, closing an open scan onto a base plane, and two small normal
// services of the shell surface and the layout manager.

#include "TPolyObjectVTK.h"
#include "TPolyObjectVTKInternal.h"

#include "ErrorReporting.h"
#include "RunCarveBoolean.h"
#include "TSimpleLogger.h"
#include "TViewServices.h"
#include "VectorFunctions.h"
#include "VtkActivityState.h"

#include <QColor>

#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkDataArray.h>
#include <vtkExtractPolyDataGeometry.h>
#include <vtkFeatureEdges.h>
#include <vtkFillHolesFilter.h>
#include <vtkIdList.h>
#include <vtkImplicitSelectionLoop.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolygon.h>
#include <vtkTexture.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

using namespace polyobject;

namespace {

const char* const kBooleanFailed = "Some guide extrusions were not created.";
const char* const kModelObject = "model_object";

// The normals every edit computes: one normal per point (no splitting at sharp edges, so the
// points stay shared) and per cell.  Consistent and outward orientation when asked.
vtkSmartPointer<vtkPolyDataNormals> Normals(vtkAlgorithmOutput* input, bool orient) {
  auto normals = vtkSmartPointer<vtkPolyDataNormals>::New();
  normals->SetInputConnection(input);
  normals->SplittingOff();
  normals->ComputePointNormalsOn();
  normals->ComputeCellNormalsOn();
  if (orient) {
    normals->ConsistencyOn();
    normals->AutoOrientNormalsOn();
  }
  return normals;
}

// Merges points closer than the tolerance (of the bounding box diagonal); a face that collapses
// goes rather than turning into a line.
vtkSmartPointer<vtkCleanPolyData> Clean() {
  auto clean = vtkSmartPointer<vtkCleanPolyData>::New();
  clean->PointMergingOn();
  clean->SetTolerance(1e-10);
  clean->ConvertPolysToLinesOff();
  clean->ConvertLinesToPointsOff();
  clean->ConvertStripsToPolysOff();
  return clean;
}

// The mesh as an operand of the boolean: triangles with oriented normals.
vtkSmartPointer<vtkPolyData> Operand(vtkPolyData* mesh, vtkTransform* placement) {
  vtkNew<vtkPolyData> input;
  input->ShallowCopy(mesh);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(input);
  vtkNew<vtkTransformPolyDataFilter> place;
  vtkAlgorithmOutput* last = triangles->GetOutputPort();
  if (placement) {
    place->SetInputConnection(last);
    place->SetTransform(placement);
    place->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
    last = place->GetOutputPort();
  }
  vtkSmartPointer<vtkPolyDataNormals> normals = Normals(last, true);
  normals->Update();
  auto operand = vtkSmartPointer<vtkPolyData>::New();
  operand->ShallowCopy(normals->GetOutput());
  return operand;
}

bool AllFinite(const double p[3]) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

}  // namespace

// ---- scan edits ------------------------------------------------------------------------------------

bool TPolyObjectVTK::BinaryOperation(TPolyObjectVTK* tool) {
  GlobalLog("BinaryOperation START");
  vtkSmartPointer<vtkPolyData> result;
  QString problem;
  try {
    if (!tool) throw std::runtime_error("no tool object");
    // The tool in this object's space: its placement, then the inverse of ours.
    vtkNew<vtkMatrix4x4> toObject;
    toObject->DeepCopy(actor->GetMatrix());
    if (!(std::fabs(toObject->Determinant()) > 1e-300))
      throw std::runtime_error("the object's placement cannot be inverted");
    toObject->Invert();
    vtkNew<vtkTransform> transform;
    transform->PostMultiply();
    transform->SetMatrix(tool->actor->GetMatrix());
    transform->Concatenate(toObject);
    vtkSmartPointer<vtkPolyData> a = Operand(GetPolyData(), nullptr);
    vtkSmartPointer<vtkPolyData> b = Operand(tool->GetPolyData(), transform);

    auto booleanResult = vtkSmartPointer<vtkPolyData>::New();
    const BooleanResult boolean = RunCarveBoolean(a, b, booleanResult, nullptr, 2, true, "Boolean",
                                                  false, false, nullptr, true);
    // On failure booleanResult holds a copy of this mesh: going on would report an edit that
    // did nothing (a guide without its sleeve hole).
    if (!boolean.ok) throw std::runtime_error(boolean.message);
    SetVtkActivityState(kVtkIdle);
    vtkSmartPointer<vtkCleanPolyData> clean = Clean();
    clean->SetInputData(booleanResult);
    vtkSmartPointer<vtkPolyDataNormals> normals = Normals(clean->GetOutputPort(), false);
    normals->Update();
    result = vtkSmartPointer<vtkPolyData>::New();
    result->DeepCopy(normals->GetOutput());
  } catch (const std::exception& error) {
    problem = QString::fromUtf8(error.what());
    result = nullptr;
  } catch (...) {
    problem = QStringLiteral("unknown failure");
    result = nullptr;
  }
  if (!result) {
    // Every failure is reported: the sculpting cut runs one boolean per object, and a cut that
    // silently did nothing would look like a success.
    GlobalLog("BinaryOperation failed: " + problem);
    CatchException(QString::fromUtf8(kBooleanFailed));
    return false;
  }
  mapper->ScalarVisibilityOff();
  SetMesh(result);
  GlobalLog("BinaryOperation END");
  return true;
}

bool TPolyObjectVTK::CutByLoop(vtkPoints* loop) {
  if (!loop || loop->GetNumberOfPoints() < 3) return false;
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i)
    if (!AllFinite(loop->GetPoint(i))) return false;
  double normal[3] = {0, 0, 0};
  vtkPolygon::ComputeNormal(loop, normal);
  if (!(vtkMath::Norm(normal) > 0.5)) return false;  // a unit normal, or zero without area
  vtkPolyData* mesh = GetPolyData();
  if (mesh->GetNumberOfPolys() + mesh->GetNumberOfStrips() == 0) return false;

  vtkNew<vtkPolyData> input;
  input->ShallowCopy(mesh);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(input);
  vtkSmartPointer<vtkPolyDataNormals> normals = Normals(triangles->GetOutputPort(), true);
  // Negative inside the prism that the loop sweeps along its own normal, positive outside.
  vtkNew<vtkImplicitSelectionLoop> selection;
  selection->SetLoop(loop);
  selection->AutomaticNormalGenerationOn();
  vtkSmartPointer<vtkPolyDataAlgorithm> cut;
  if (actor->GetTexture()) {
    // Only whole cells wholly outside the loop remain, so their texture coordinates stay valid.
    auto extract = vtkSmartPointer<vtkExtractPolyDataGeometry>::New();
    extract->SetInputConnection(normals->GetOutputPort());
    extract->SetImplicitFunction(selection);
    extract->ExtractInsideOff();
    extract->ExtractBoundaryCellsOff();
    cut = extract;
  } else {
    // Cells on the loop are split: the cut follows the loop.
    auto clip = vtkSmartPointer<vtkClipPolyData>::New();
    clip->SetInputConnection(normals->GetOutputPort());
    clip->SetClipFunction(selection);
    clip->SetValue(0);
    clip->InsideOutOff();
    cut = clip;
  }
  cut->Update();
  auto result = vtkSmartPointer<vtkPolyData>::New();
  result->DeepCopy(cut->GetOutput());
  SetMesh(result);
  return true;
}

int TPolyObjectVTK::FinishSculpting() {
  vtkPolyData* mesh = GetPolyData();
  vtkDataArray* labels = GetSculptLabels();
  if (!labels || labels->GetNumberOfTuples() != mesh->GetNumberOfPoints() ||
      labels->GetNumberOfComponents() < 1 || mesh->GetNumberOfCells() == 0)
    return 0;
  auto result = vtkSmartPointer<vtkPolyData>::New();
  result->DeepCopy(mesh);
  result->BuildCells();
  vtkNew<vtkIdList> ids;
  int removed = 0;
  for (vtkIdType c = 0; c < result->GetNumberOfCells(); ++c) {
    // Pixels are not among the cell types of a mesh; they count as cells without points.
    if (result->GetCellType(c) == VTK_PIXEL) continue;
    result->GetCellPoints(c, ids);
    bool painted = ids->GetNumberOfIds() > 0;
    for (vtkIdType k = 0; painted && k < ids->GetNumberOfIds(); ++k)
      painted = labels->GetComponent(ids->GetId(k), 0) == 255;
    if (painted) {
      result->DeleteCell(c);
      ++removed;
    }
  }
  if (removed == 0) return 0;
  result->RemoveDeletedCells();
  // The points stay, so the labels still fit; the new mesh shows the live array, not a copy.
  if (mesh->GetPointData()->GetScalars() == labels) result->GetPointData()->SetScalars(labels);
  SetMesh(result);
  return removed;
}

TPolyObjectVTK* TPolyObjectVTK::ExtrudeToBasePlane(const double direction[3], const double basePoint[3]) {
  if (!direction || !basePoint || !AllFinite(direction) || !AllFinite(basePoint)) return nullptr;
  vtkPolyData* mesh = GetPolyData();
  if (!mesh->GetPoints() || mesh->GetNumberOfPolys() + mesh->GetNumberOfStrips() == 0) {
    GlobalLog("ExtrudeToBasePlane: the mesh is empty");
    return nullptr;
  }
  // Direction and base point in object space.
  vtkNew<vtkMatrix4x4> toObject;
  toObject->DeepCopy(actor->GetMatrix());
  if (!(std::fabs(toObject->Determinant()) > 1e-300)) return nullptr;
  toObject->Invert();
  const double d4[4] = {direction[0], direction[1], direction[2], 0};
  const double c4[4] = {basePoint[0], basePoint[1], basePoint[2], 1};
  double n4[4], p4[4];
  toObject->MultiplyPoint(d4, n4);
  toObject->MultiplyPoint(c4, p4);
  double n[3] = {n4[0], n4[1], n4[2]};
  if (!NormalizeVector(n)) {
    GlobalLog("ExtrudeToBasePlane: no extrusion direction");
    return nullptr;
  }
  const double c[3] = {p4[0] / p4[3], p4[1] / p4[3], p4[2] / p4[3]};

  // The copy keeps only the geometry: the appended points would leave every point array short.
  auto extrusionCopy = vtkSmartPointer<vtkPolyData>::New();
  extrusionCopy->DeepCopy(mesh);
  extrusionCopy->GetPointData()->Initialize();
  extrusionCopy->GetCellData()->Initialize();

  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(extrusionCopy);
  edges->FeatureEdgesOff();
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  vtkPolyData* rim = edges->GetOutput();

  // The side wall: each rim edge (h, l) with its projection onto the base plane makes the quad
  // (h, l, l', h').  All rim points are looked up before the copy grows.
  auto project = [&](const double p[3], double out[3]) {
    const double s = (p[0] - c[0]) * n[0] + (p[1] - c[1]) * n[1] + (p[2] - c[2]) * n[2];
    for (int i = 0; i < 3; ++i) out[i] = p[i] - n[i] * s;
  };
  struct Wall {
    vtkIdType high, low;
    double highBase[3], lowBase[3];
  };
  std::vector<Wall> walls;
  vtkNew<vtkIdList> ids;
  rim->BuildCells();
  for (vtkIdType e = 0; e < rim->GetNumberOfCells(); ++e) {
    rim->GetCellPoints(e, ids);
    if (ids->GetNumberOfIds() != 2) {
      CatchException(QStringLiteral("edge detection error"));
      continue;
    }
    double a[3], b[3];
    rim->GetPoint(ids->GetId(0), a);
    rim->GetPoint(ids->GetId(1), b);
    Wall wall{};
    wall.high = extrusionCopy->FindPoint(a);
    wall.low = extrusionCopy->FindPoint(b);
    if (wall.high < 0 || wall.low < 0) {
      CatchException(QStringLiteral("findpoint error"));
      continue;
    }
    project(a, wall.highBase);
    project(b, wall.lowBase);
    walls.push_back(wall);
  }
  vtkPoints* points = extrusionCopy->GetPoints();
  vtkCellArray* polys = extrusionCopy->GetPolys();
  for (const Wall& wall : walls) {
    const vtkIdType lowBase = points->InsertNextPoint(wall.lowBase);
    const vtkIdType highBase = points->InsertNextPoint(wall.highBase);
    const vtkIdType quad[4] = {wall.high, wall.low, lowBase, highBase};
    polys->InsertNextCell(4, quad);
  }
  extrusionCopy->Modified();

  // Merge the twice projected rim points, triangulate, close the open base, merge again.
  vtkSmartPointer<vtkCleanPolyData> merge = Clean();
  merge->SetInputData(extrusionCopy);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(merge->GetOutputPort());
  vtkNew<vtkFillHolesFilter> fill;
  fill->SetInputConnection(triangles->GetOutputPort());
  fill->SetHoleSize(1e14);
  vtkSmartPointer<vtkCleanPolyData> clean = Clean();
  clean->SetInputConnection(fill->GetOutputPort());
  vtkSmartPointer<vtkPolyDataNormals> normals = Normals(clean->GetOutputPort(), true);
  normals->Update();
  auto solid = vtkSmartPointer<vtkPolyData>::New();
  solid->DeepCopy(normals->GetOutput());

  TPolyObjectVTK* added = ViewServices().AddPolyDataObject(
      solid, QString::fromUtf8(kModelObject), QColor(Qt::white), actor, QString(), true);
  if (!added) GlobalLog("ExtrudeToBasePlane: the model object could not be added");
  if (TPolyObjectVTK* model = ViewServices().FindObjectMesh(QString::fromUtf8(kModelObject)))
    if (!model->IsSurfaceClosed()) CatchException(QStringLiteral("Surface not closed!"));
  return added;
}

void TPolyObjectVTK::AverageCellNormal(double out[3], vtkPolyData* mesh) {
  out[0] = out[1] = out[2] = 0;
  vtkDataArray* normals = mesh ? mesh->GetCellData()->GetNormals() : nullptr;
  if (normals && normals->GetNumberOfComponents() == 3) {
    for (vtkIdType c = 0; c < normals->GetNumberOfTuples(); ++c) {
      double v[3];
      normals->GetTuple(c, v);
      for (int i = 0; i < 3; ++i) out[i] += v[i];
    }
  }
  Normalize(out);  // a zero sum is shown and stays zero
}
