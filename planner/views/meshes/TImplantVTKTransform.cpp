// TImplantVTK: from the read mesh to the shown one (centring, millimetres to model units, the
// scale frame), normals, two-region colouring, scaling, baking and clipping.

#include "TImplantVTK.h"

#include "DataFolder.h"
#include "PlannerGlobals.h"
#include "xImplantSource.h"
#include "TRawData.h"
#include "TSimpleLogger.h"

#include <QDir>
#include <QFile>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkLookupTable.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLWriter.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

double TImplantVTK::Spacing() {
  if (xRawDataGlobal && xRawDataGlobal->GetMinSpacing() > 0) return xRawDataGlobal->GetMinSpacing();
  return 1.0;
}

namespace {

// True when the normals filter's reordering could flip no cell: triangles only, each with three
// distinct points, and no directed edge used twice (a shared edge runs opposite ways in its two
// triangles, and no edge has a third).  Such meshes (most library and scan files) skip the filter's
// neighbour walk, which costs more than all the rest of the normals; the result is the same.
bool OrderedTriangles(vtkPolyData* mesh) {
  if (mesh->GetNumberOfVerts() || mesh->GetNumberOfLines() || mesh->GetNumberOfStrips()) return false;
  vtkCellArray* polys = mesh->GetPolys();
  const vtkIdType cells = polys->GetNumberOfCells();
  const vtkIdType points = mesh->GetNumberOfPoints();
  if (cells == 0 || polys->GetNumberOfConnectivityIds() != 3 * cells) return false;
  // The edges leaving each point, grouped by point (counting sort), then checked per point.
  std::vector<vtkIdType> first(points + 1, 0), targets(3 * cells);
  std::vector<std::array<vtkIdType, 3>> triangles(cells);
  vtkIdType size = 0;
  const vtkIdType* ids = nullptr;
  auto cursor = vtk::TakeSmartPointer(polys->NewIterator());
  vtkIdType cell = 0;
  for (cursor->GoToFirstCell(); !cursor->IsDoneWithTraversal(); cursor->GoToNextCell(), ++cell) {
    cursor->GetCurrentCell(size, ids);
    if (size != 3) return false;
    const std::array<vtkIdType, 3> t{ids[0], ids[1], ids[2]};
    for (const vtkIdType id : t)
      if (id < 0 || id >= points) return false;
    if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0]) return false;
    triangles[cell] = t;
    for (const vtkIdType id : t) ++first[id + 1];
  }
  for (vtkIdType p = 0; p < points; ++p) first[p + 1] += first[p];
  std::vector<vtkIdType> fill(first.begin(), first.end() - 1);
  for (const auto& t : triangles)
    for (int k = 0; k < 3; ++k) targets[fill[t[k]]++] = t[(k + 1) % 3];
  for (vtkIdType p = 0; p < points; ++p) {
    const auto begin = targets.begin() + first[p], end = targets.begin() + first[p + 1];
    std::sort(begin, end);
    if (std::adjacent_find(begin, end) != end) return false;
  }
  return true;
}

// The number of regions of a mesh of polygons, cells that share a point being one region (as
// the connectivity filter joins them); -1 for a mesh with other cells.  Counting is far cheaper
// than the filter, which is run only for the two-region meshes it colours.
vtkIdType PolygonRegions(vtkPolyData* mesh) {
  if (mesh->GetNumberOfVerts() || mesh->GetNumberOfLines() || mesh->GetNumberOfStrips()) return -1;
  const vtkIdType points = mesh->GetNumberOfPoints();
  std::vector<vtkIdType> parent(points, -1);  // -1: a point no cell uses
  const auto root = [&parent](vtkIdType p) {
    while (parent[p] != p) p = parent[p] = parent[parent[p]];
    return p;
  };
  vtkIdType regions = 0;
  vtkIdType size = 0;
  const vtkIdType* ids = nullptr;
  auto cursor = vtk::TakeSmartPointer(mesh->GetPolys()->NewIterator());
  for (cursor->GoToFirstCell(); !cursor->IsDoneWithTraversal(); cursor->GoToNextCell()) {
    cursor->GetCurrentCell(size, ids);
    vtkIdType joined = -1;
    for (vtkIdType k = 0; k < size; ++k) {
      const vtkIdType id = ids[k];
      if (id < 0 || id >= points) return -1;
      if (parent[id] < 0) {
        parent[id] = id;
        ++regions;
      }
      const vtkIdType r = root(id);
      if (joined < 0) {
        joined = r;
      } else if (r != joined) {
        parent[r] = joined;
        --regions;
      }
    }
  }
  return regions;
}

vtkSmartPointer<vtkPolyData> WithNormals(vtkPolyData* mesh, bool flip) {
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  normals->ComputeCellNormalsOn();
  normals->ComputePointNormalsOn();
  normals->SplittingOff();
  if (OrderedTriangles(mesh)) normals->ConsistencyOff();
  normals->SetFlipNormals(flip);
  normals->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->ShallowCopy(normals->GetOutput());
  return out;
}

bool NormaliseInPlace(double v[3]) {
  const double length = vtkMath::Norm(v);
  if (!(length > 1e-12) || !std::isfinite(length)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= length;
  return true;
}

}  // namespace

void TImplantVTK::PrepareSTLTransform() {
  GlobalLog("PrepareSTLTransform Start");
  if (!sourceMesh) return;
  const double divisor = resetSTLScale ? 1.0 : Spacing();
  double factors[3];
  for (int i = 0; i < 3; ++i) factors[i] = scale[i] / divisor;

  // The scale frame: world directions taken into the object's own space.
  vtkNew<vtkMatrix4x4> toObject;
  vtkMatrix4x4::Invert(GetActor()->GetMatrix(), toObject);
  vtkNew<vtkMatrix4x4> frame;
  scaleFrameMatrix->Identity();
  if (vtkMath::Norm(scaleAxisX) > 1e-5) {
    NormaliseInPlace(scaleAxisX);
    NormaliseInPlace(scaleAxisY);
    double a[3], b[3], c[3];
    for (int i = 0; i < 3; ++i) {
      a[i] = b[i] = 0;
      for (int j = 0; j < 3; ++j) {
        a[i] += toObject->GetElement(i, j) * scaleAxisX[j];
        b[i] += toObject->GetElement(i, j) * scaleAxisY[j];
      }
    }
    vtkMath::Cross(b, a, c);
    NormaliseInPlace(c);
    for (int j = 0; j < 3; ++j) {
      frame->SetElement(0, j, a[j]);
      frame->SetElement(1, j, b[j]);
      frame->SetElement(2, j, c[j]);
    }
    vtkMatrix4x4::Invert(frame, scaleFrameMatrix);
  }

  // inverse frame . scale . frame . (p - centre)
  vtkNew<vtkTransform> transform;
  transform->PostMultiply();
  if (!keepPosition) transform->Translate(-center[0], -center[1], -center[2]);
  transform->Concatenate(frame);
  transform->Scale(factors);
  transform->Concatenate(scaleFrameMatrix);

  if (keepPosition) {
    double bounds[6];
    sourceMesh->GetBounds(bounds);
    baseOffset = -bounds[4] / Spacing();
  }

  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputData(sourceMesh);
  place->SetTransform(transform);
  place->Update();
  polygonCount = static_cast<int>(place->GetOutput()->GetNumberOfPolys());
  GlobalLog("PrepareSTLTransform rscaletransfilter polyCount:" + QString::number(polygonCount));
  ShowOutput(place->GetOutput());
  GlobalLog("PrepareSTLTransform End");
}

void TImplantVTK::ShowOutput(vtkPolyData* transformed) {
  vtkSmartPointer<vtkPolyData> shown = WithNormals(transformed, false);
  if (regionLookup) {
    // The previous mesh's two colours go with it.
    GetMapper()->ScalarVisibilityOff();
    GetMapper()->SetLookupTable(nullptr);
  }
  regionLookup = nullptr;
  const vtkIdType count = colorRegions ? PolygonRegions(shown) : 0;
  if (count == 2 || count < 0) {
    vtkNew<vtkPolyDataConnectivityFilter> regions;
    regions->SetInputData(shown);
    regions->SetExtractionModeToAllRegions();
    regions->ColorRegionsOn();
    regions->Update();
    if (regions->GetNumberOfExtractedRegions() == 2) {
      regionLookup = vtkSmartPointer<vtkLookupTable>::New();
      regionLookup->SetNumberOfTableValues(2);
      regionLookup->SetTableRange(0, 1);
      regionLookup->Build();
      regionLookup->SetTableValue(0, 0, 1, 0, 1);
      regionLookup->SetTableValue(1, 0, 0, 1, 1);
      auto coloured = vtkSmartPointer<vtkPolyData>::New();
      coloured->ShallowCopy(regions->GetOutput());
      shown = coloured;
      vtkPolyDataMapper* mapper = GetMapper();
      mapper->ScalarVisibilityOn();
      mapper->SetLookupTable(regionLookup);
      mapper->SetColorModeToMapScalars();
      mapper->UseLookupTableScalarRangeOn();
    }
  }
  preparedMesh = shown;
  if (clipping && clip1) {
    clip1->SetInputData(shown);
    SetMeshConnection(clip2->GetOutputPort());
  } else {
    SetMesh(shown);
  }
}

void TImplantVTK::RebuildNormals(bool flip) {
  vtkSmartPointer<vtkPolyData> shown = WithNormals(GetPolyData(), flip);
  preparedMesh = shown;
  SetMesh(shown);
}

void TImplantVTK::SetColor(double r, double g, double b) {
  TPolyObjectVTK::SetColor(r, g, b);
  if (!regionLookup) return;
  regionLookup->SetTableValue(0, r, g, b, 1);
  // The second region in a clearly different shade: each channel half a step the other way.
  double c[3] = {r, g, b};
  for (double& v : c) v = v > 0.5 ? v - 0.5 : v + 0.5;
  if (0.21 * r + 0.72 * g + 0.07 * b > 0.7) {
    c[1] = 0;
    if (c[0] + c[2] > 0.7) c[0] = 0;
  }
  regionLookup->SetTableValue(1, c[0], c[1], c[2], 1);
  GetMapper()->Modified();
}

// ---- scaling ------------------------------------------------------------------------------------

void TImplantVTK::SetScale(const double factors[3]) {
  for (int i = 0; i < 3; ++i)
    if (!(factors[i] > 0.0) || !std::isfinite(factors[i])) return;
  // A mesh edited since it was prepared (a cut, a boolean, a given mesh) is scaled as it is now.
  if (parametric) BakeParametric();
  vtkPolyData* shown = GetPolyData();
  if (!sourceMesh || shown != preparedMesh.Get()) {
    if (clipping && preparedMesh) shown = preparedMesh;
    auto baked = vtkSmartPointer<vtkPolyData>::New();
    baked->DeepCopy(shown);
    baked->GetPointData()->SetNormals(nullptr);
    baked->GetCellData()->SetNormals(nullptr);
    sourceMesh = baked;
    center[0] = center[1] = center[2] = 0;
    resetSTLScale = true;
    keepPosition = 0;
  }
  for (int i = 0; i < 3; ++i) scale[i] = factors[i];
  reshaped = true;
  PrepareSTLTransform();
  DropSliceCache();
  ReleaseOBBTree();
}

void TImplantVTK::BakeParametric() {
  // The parametric body runs along object y with its platform at -y; as a mesh it takes the file
  // meshes' axis (+z towards the platform), and the actor turns back so nothing moves.
  vtkNew<vtkTransform> toMeshAxes;
  toMeshAxes->RotateX(-90);
  vtkNew<vtkTransformPolyDataFilter> turn;
  turn->SetInputConnection(parametricMerge->GetOutputPort());
  turn->SetTransform(toMeshAxes);
  turn->Update();
  auto baked = vtkSmartPointer<vtkPolyData>::New();
  baked->DeepCopy(turn->GetOutput());
  parametric->Delete();
  parametric = nullptr;
  GetActor()->RotateX(90);
  sourceMesh = baked;
  center[0] = center[1] = center[2] = 0;
  resetSTLScale = true;
  keepPosition = 0;
  preparedMesh = nullptr;
  SetMesh(baked);
  preparedMesh = baked;
}

void TImplantVTK::GetScale(double out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = scale[i];
}

void TImplantVTK::SetScaleFrame(const double direction[3], const double viewNormal[3]) {
  double x[3] = {direction[0], direction[1], direction[2]};
  if (!NormaliseInPlace(x)) return;
  double y[3] = {viewNormal[0], viewNormal[1], viewNormal[2]};
  const double along = vtkMath::Dot(x, y);
  for (int i = 0; i < 3; ++i) y[i] -= along * x[i];
  if (!NormaliseInPlace(y)) {
    // The view looks along the direction: any axis across it serves.
    const double other[3] = {std::fabs(x[0]) < 0.9 ? 1.0 : 0.0, std::fabs(x[0]) < 0.9 ? 0.0 : 1.0, 0.0};
    const double o = vtkMath::Dot(other, x);
    for (int i = 0; i < 3; ++i) y[i] = other[i] - o * x[i];
    NormaliseInPlace(y);
  }
  for (int i = 0; i < 3; ++i) {
    scaleAxisX[i] = x[i];
    scaleAxisY[i] = y[i];
  }
}

void TImplantVTK::ApplyScale() {
  if (!reshaped && scale[0] == 1 && scale[1] == 1 && scale[2] == 1) return;
  if (parametric) BakeParametric();
  auto baked = vtkSmartPointer<vtkPolyData>::New();
  baked->DeepCopy(preparedMesh ? preparedMesh.Get() : GetPolyData());
  baked->GetPointData()->SetNormals(nullptr);
  baked->GetCellData()->SetNormals(nullptr);
  sourceMesh = baked;
  center[0] = center[1] = center[2] = 0;
  resetSTLScale = true;
  keepPosition = 0;
  for (double& f : scale) f = 1.0;
  scaleAxisX[0] = scaleAxisX[1] = scaleAxisX[2] = 0;
  PrepareSTLTransform();
}

bool TImplantVTK::BakeScaledMesh() {
  ApplyScale();
  const QString path = WriteTempSTL(GetPolyData(), "Tooth" + objectName + ".stl");
  if (path.isEmpty()) return false;
  STLFileName = path;
  return true;
}

QString TImplantVTK::WriteTempSTL(vtkPolyData* mesh, const QString& fileName) {
  const QString folder = AppDataFolder() + "tmp/";
  if (!mesh || !QDir().mkpath(folder)) return QString();
  const QString path = folder + fileName;
  QFile::remove(path);
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputData(mesh);
  writer->SetFileTypeToBinary();
  const QByteArray name = QFile::encodeName(path);
  writer->SetFileName(name.constData());
  return writer->Write() == 1 ? path : QString();
}

void TImplantVTK::ForgetScale() {
  for (double& f : scale) f = 1.0;
  scaleAxisX[0] = scaleAxisX[1] = scaleAxisX[2] = 0;
  scaleAxisY[0] = 0;
  scaleAxisY[1] = 1;
  scaleAxisY[2] = 0;
  reshaped = false;
}

// ---- clipping -----------------------------------------------------------------------------------

void TImplantVTK::SetClipping(bool enabled, const double normal[3], const double nearPoint[3],
                              const double farPoint[3]) {
  if (!clip1) {
    clip1 = vtkSmartPointer<vtkClipPolyData>::New();
    clip2 = vtkSmartPointer<vtkClipPolyData>::New();
    plane1 = vtkSmartPointer<vtkPlane>::New();
    plane2 = vtkSmartPointer<vtkPlane>::New();
    clip1->SetClipFunction(plane1);
    clip2->SetClipFunction(plane2);
    clip2->SetInputConnection(clip1->GetOutputPort());
  }
  vtkPolyData* whole = preparedMesh ? preparedMesh.Get() : GetPolyData();
  if (parametric) whole = parametricMerge->GetOutput();
  if (!enabled) {
    clipping = false;
    if (parametric)
      SetMeshConnection(parametricMerge->GetOutputPort());
    else
      SetMesh(whole);
    return;
  }
  double n[3] = {normal[0], normal[1], normal[2]};
  if (!NormaliseInPlace(n)) return;
  vtkNew<vtkMatrix4x4> toObject;
  vtkMatrix4x4::Invert(GetActor()->GetMatrix(), toObject);
  vtkNew<vtkTransform> inverse;
  inverse->SetMatrix(toObject);
  double nearObject[3], farObject[3], nObject[3], minusN[3];
  inverse->TransformPoint(nearPoint, nearObject);
  inverse->TransformPoint(farPoint, farObject);
  inverse->TransformVector(n, nObject);
  for (int i = 0; i < 3; ++i) minusN[i] = -nObject[i];
  // Clip filters keep the side the normal points to: the part between the two planes stays.
  plane1->SetOrigin(nearObject);
  plane1->SetNormal(minusN);
  plane2->SetOrigin(farObject);
  plane2->SetNormal(nObject);
  if (!parametric) {
    auto keep = vtkSmartPointer<vtkPolyData>::New();
    keep->ShallowCopy(whole);
    preparedMesh = keep;
    clip1->SetInputData(keep);
  } else {
    clip1->SetInputConnection(parametricMerge->GetOutputPort());
  }
  clipping = true;
  SetMeshConnection(clip2->GetOutputPort());
}
