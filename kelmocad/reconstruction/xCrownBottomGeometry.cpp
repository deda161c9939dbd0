#include "xCrownBottomGeometry.h"

#include "xBoundaryStitcher.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshRepair.h"
#include "xProfileBands.h"
#include "xScalarFieldCuts.h"

#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkStaticPointLocator.h>

#include <vector>

namespace {

// Normals of a copy, computed without reordering or splitting points: point i keeps index i.
vtkSmartPointer<vtkPolyData> WithNormals(vtkPolyData* mesh, bool points, bool consistent) {
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  normals->SplittingOff();
  normals->SetConsistency(consistent);
  normals->AutoOrientNormalsOff();
  normals->SetComputePointNormals(points);
  normals->SetComputeCellNormals(!points);
  normals->Update();
  return normals->GetOutput();
}

// Every point moved along its (consistently oriented) point normal by distance, in place.
void MoveAlongNormals(vtkPolyData* mesh, float distance) {
  if (!mesh || mesh->GetNumberOfPolys() == 0 || distance == 0.0f) return;
  vtkSmartPointer<vtkPolyData> withNormals = WithNormals(mesh, true, true);
  vtkDataArray* normals = withNormals->GetPointData()->GetNormals();
  vtkPoints* points = mesh->GetPoints();
  if (!normals || normals->GetNumberOfTuples() != points->GetNumberOfPoints()) return;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    double n[3];
    points->GetPoint(i, p);
    normals->GetTuple(i, n);
    for (int k = 0; k < 3; ++k) p[k] += distance * n[k];
    points->SetPoint(i, p);
  }
  points->Modified();
  mesh->Modified();
}

}  // namespace

void BuildOffsetShell(vtkPolyData* surface, float thickness, vtkPolyData* out) {
  if (!surface || !out || surface->GetNumberOfPolys() == 0) return;
  // A dangling triangle or a pinhole would leave the shell open: the surface is made manifold
  // with its small holes filled (its rim stays open) before it is thickened.
  vtkNew<vtkPolyData> inner;
  RepairMesh(surface, 20, inner, true, false);
  vtkNew<vtkPolyData> outer;
  outer->DeepCopy(inner);
  MoveAlongNormals(outer, thickness);

  // The rim of the inner surface and the same points on the moved copy make the band's rows.
  vtkNew<vtkPoints> rimInner;
  xBoundaryStitcher::LongestRim(inner, rimInner);
  vtkNew<vtkPolyData> band;
  if (rimInner->GetNumberOfPoints() >= 3) {
    vtkNew<vtkStaticPointLocator> locator;
    locator->SetDataSet(inner);
    locator->BuildLocator();
    vtkNew<vtkPoints> rimOuter;
    for (vtkIdType i = 0; i < rimInner->GetNumberOfPoints(); ++i)
      rimOuter->InsertNextPoint(outer->GetPoint(locator->FindClosestPoint(rimInner->GetPoint(i))));
    BuildRuledBand(rimInner, rimOuter, band, true, 1);
  }
  std::vector<vtkPolyData*> parts{inner, outer, band};
  vtkNew<vtkPolyData> joined;
  AppendMeshes(parts, joined, false, false, false);
  MakeOrientationConsistent(joined, out, true);
}

void ClipAbovePlane(vtkPolyData* mesh, const double origin[3], const double direction[3], float height,
                    vtkPolyData* out) {
  if (!mesh || !out || mesh->GetNumberOfPoints() == 0) return;
  vtkNew<vtkPolyData> work;
  work->ShallowCopy(mesh);
  vtkNew<vtkFloatArray> heights;
  heights->SetName("Heights");
  heights->SetNumberOfTuples(work->GetNumberOfPoints());
  for (vtkIdType i = 0; i < work->GetNumberOfPoints(); ++i) {
    double p[3];
    work->GetPoint(i, p);
    const double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
    heights->SetValue(i, static_cast<float>(vtkMath::Dot(d, direction)));
  }
  work->GetPointData()->Initialize();
  work->GetPointData()->SetScalars(heights);
  ClipMeshByScalars(work, out, nullptr, height, false, false);
}
