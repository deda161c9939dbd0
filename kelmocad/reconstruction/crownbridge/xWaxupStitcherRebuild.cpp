// The stitcher's rebuild of the whole waxup: fragments dropped, an open waxup closed by a Poisson
// surface through its own oriented points and cones of points under the bottoms.
#include "xWaxupStitcher.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshMeasures.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xPoissonParams.h"
#include "xPoissonReconstruct.h"
#include "xReconstructionBottom.h"

#include <vtkFloatArray.h>
#include <vtkLinearSubdivisionFilter.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

// vtkMassProperties measures triangles only, so the areas compared in DropFragments are those of a
// mesh's triangles.
double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

}  // namespace

// Works in place. Returns true when a region that passed the area test has no open edge, and mesh
// is then reduced to the one kept region with the most polygons, the first on a tie. Otherwise the
// kept regions are joined and false comes back. ReconstructWaxupSurface ignores the result and
// tests the edges itself.
bool xWaxupStitcher::DropFragments(vtkPolyData* mesh) {
  if (!mesh || mesh->GetNumberOfPolys() == 0) return false;
  const double total = Area(mesh);
  vtkNew<vtkPolyDataConnectivityFilter> connectivity;
  connectivity->SetInputData(mesh);
  connectivity->SetExtractionModeToAllRegions();
  connectivity->Update();
  const int count = connectivity->GetNumberOfExtractedRegions();
  std::vector<vtkSmartPointer<vtkPolyData>> kept;
  bool anyClosed = false;
  for (int i = 0; i < count; ++i) {
    vtkNew<vtkPolyDataConnectivityFilter> one;
    one->SetInputData(mesh);
    one->SetExtractionModeToSpecifiedRegions();
    one->AddSpecifiedRegion(i);
    one->Update();
    auto region = vtkSmartPointer<vtkPolyData>::New();
    CleanMesh(one->GetOutput(), region, false, false, false, "Mesh Clean");
    // The share is taken of the whole area before anything is dropped: with a total of 400, a
    // region of 20 goes and one of 21 stays.
    if (Area(region) <= 0.05 * total) continue;
    anyClosed = anyClosed || !HasBoundaryEdges(region);
    kept.push_back(region);
  }
  // Reached when no region holds more than a twentieth of the area, as with 25 equal pieces at 4 %
  // each, or when the total is zero. The mesh is then left untouched.
  if (kept.empty()) return false;
  if (anyClosed) {
    vtkPolyData* best = kept.front();
    for (const auto& region : kept)
      if (region->GetNumberOfPolys() > best->GetNumberOfPolys()) best = region;
    mesh->DeepCopy(best);
    return true;
  }
  std::vector<vtkPolyData*> parts(kept.begin(), kept.end());
  vtkNew<vtkPolyData> joined;
  AppendMeshes(parts, joined, false, false, false);
  mesh->DeepCopy(joined);
  return false;
}

// Splits the triangles in place until their mean edge is no longer than cell, the scaled extent
// divided by 2^depth but at least 0.2. With extent 40, scale 1.6 and depth 8, cell is 0.25, so a
// mean edge of 0.8 takes two passes: 0.4, then 0.2.
void xWaxupStitcher::DensifySamples(vtkPolyData* mesh, int depth, float scale) {
  constexpr int MaxPasses = 3;
  constexpr vtkIdType MaxPoints = 120000;
  double b[6];
  mesh->GetBounds(b);
  const double extent = std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
  // Points 0.2 mm apart already carry a waxup's detail; such a waxup keeps its own samples.
  const double cell = std::max(0.2, extent * scale / std::ldexp(1.0, std::clamp(depth, 1, 30)));
  for (int pass = 0; pass < MaxPasses; ++pass) {
    // A split roughly quadruples the points, so the limit is tested on the expected result: a mesh
    // of more than 30000 points is not split again.
    if (mesh->GetNumberOfPolys() == 0 || 4 * mesh->GetNumberOfPoints() > MaxPoints) return;
    if (ComputeAverageEdgeLength(mesh, true) <= cell) return;
    // The subdivision filter accepts triangles only, so polygons are cut up and lines and vertices
    // dropped first.
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputData(mesh);
    triangles->PassLinesOff();
    triangles->PassVertsOff();
    vtkNew<vtkLinearSubdivisionFilter> split;
    split->SetInputConnection(triangles->GetOutputPort());
    split->SetNumberOfSubdivisions(1);
    split->Update();
    vtkPolyData* finer = split->GetOutput();
    if (finer->GetNumberOfPolys() == 0) return;
    // The mesh code reads points as floats, whatever precision the filter wrote.
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    points->SetNumberOfPoints(finer->GetNumberOfPoints());
    for (vtkIdType i = 0; i < finer->GetNumberOfPoints(); ++i) points->SetPoint(i, finer->GetPoint(i));
    vtkNew<vtkPolyData> copy;
    copy->SetPoints(points);
    copy->SetPolys(finer->GetPolys());
    mesh->DeepCopy(copy);
  }
}

// Appends to points and normals in step, one normal per point, since the caller joins the two by
// index. The mesh's own points come first, then ten points for each loop point of every bottom
// that is used.
void xWaxupStitcher::AddClosingCones(vtkPolyData* mesh, vtkPoints* points, vtkFloatArray* normals) const {
  vtkNew<vtkPolyData> withNormals;
  withNormals->DeepCopy(mesh);
  ComputeMeshNormals(withNormals);
  vtkDataArray* meshNormals = withNormals->GetPointData()->GetNormals();
  for (vtkIdType i = 0; i < withNormals->GetNumberOfPoints(); ++i) {
    points->InsertNextPoint(withNormals->GetPoint(i));
    // Stands in when no normals could be had, so that the two arrays stay equally long.
    double n[3] = {0, 0, 1};
    if (meshNormals) meshNormals->GetTuple(i, n);
    normals->InsertNextTuple(n);
  }
  for (const auto& entry : BottomMap) {
    if (!entry.second || entry.second->EmergencyProfile || !entry.second->GetCreatedMesh()) continue;
    vtkNew<vtkPoints> loop;
    float c[3], n[3], d[3];
    if (!GetBottomLoop(*entry.second, loop, c, n, d)) continue;
    const double centre[3] = {c[0] - BottomOffset * n[0], c[1] - BottomOffset * n[1], c[2] - BottomOffset * n[2]};
    const double down[3] = {-n[0], -n[1], -n[2]};
    for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
      double p0[3];
      loop->GetPoint(i, p0);
      for (int k = 0; k < 3; ++k) p0[k] -= BottomOffset * n[k];
      points->InsertNextPoint(p0);
      normals->InsertNextTuple(down);
      double u[3] = {p0[0] - centre[0], p0[1] - centre[1], p0[2] - centre[2]};
      vtkMath::Normalize(u);
      // Each step goes 0.1 inwards and 0.1 against n, giving a 45 degree slope. With n = (0,0,1)
      // and p0 = (3,0,0) on a loop centred at the origin, j = 5 gives (2.5,0,-0.5). The last step
      // stops at 0.9, so the cone's tip is left to the Poisson surface.
      for (int j = 1; j <= 9; ++j) {
        const double t = 0.1 * j;
        points->InsertNextPoint(p0[0] - t * u[0] - t * n[0], p0[1] - t * u[1] - t * n[1], p0[2] - t * u[2] - t * n[2]);
        normals->InsertNextTuple(down);
      }
    }
  }
}

void xWaxupStitcher::ReconstructWaxupSurface(vtkPolyData* mesh) {
  if (!WaxupLabel) return;
  vtkNew<vtkPolyData> world;
  WaxupLabel->GetWorldMesh(world);
  CleanMesh(world, mesh, false, false, false, "Mesh Clean");
  DropFragments(mesh);
  // Must stay ahead of the return below, so that the flags are filled for a closed waxup too.
  FillProfileFlags();
  if (!HasBoundaryEdges(mesh)) return;
  Log("SmoothWaxupBoundary::Start");
  SmoothWaxupBoundary(mesh);
  Log("SmoothWaxupBoundary::End");
  // The samples come from a finer copy; a failed rebuild leaves the waxup as it was.
  vtkNew<vtkPolyData> samples;
  samples->DeepCopy(mesh);
  DensifySamples(samples, PoissonDepth, PoissonScale);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  AddClosingCones(samples, points, normals);
  vtkNew<vtkPolyData> oriented;
  oriented->SetPoints(points);
  oriented->GetPointData()->SetNormals(normals);
  vtkNew<vtkPolyData> rebuilt;
  // The edge length is measured on mesh, not on the finer samples; otherwise the result would be
  // kept as dense as the samples.
  if (!Rebuild(oriented, PoissonScale, rebuilt, ComputeAverageEdgeLength(mesh, true))) {
    Log("xWaxupStitcher: the open waxup could not be rebuilt; it is opened as it stands");
    return;
  }
  mesh->ShallowCopy(rebuilt);
}

// Needs oriented points only, no polygons. When the reconstruction fails or is empty, out is not
// touched. A sourceEdge of zero or less leaves DecimationReduction as the sole measure.
bool xWaxupStitcher::Rebuild(vtkPolyData* mesh, float scale, vtkPolyData* out, double sourceEdge) const {
  xPoissonParams params;
  params.Depth = PoissonDepth;
  params.KernelDepth = PoissonKernelDepth;
  params.KernelDepthSet = true;
  params.Scale = scale;
  Log("xMeshLabel::PoissonReconstruct::Start");
  vtkNew<vtkPolyData> rebuilt;
  const bool ok = PoissonReconstruct(mesh, params, rebuilt);
  Log("xMeshLabel::PoissonReconstruct::End");
  if (!ok || rebuilt->GetNumberOfPolys() == 0) return false;
  ExtractLargestRegion(rebuilt, rebuilt);
  float reduction = DecimationReduction;
  if (sourceEdge > 0) {
    // The triangle count goes as the inverse square of the edge: keep enough for the source's
    // (aiming a tenth finer, as the decimation does not meet its ratio exactly).
    const double ratio = ComputeAverageEdgeLength(rebuilt, true) / (0.9 * sourceEdge);
    reduction = std::min(reduction, static_cast<float>(std::max(0.0, 1.0 - ratio * ratio)));
  }
  if (reduction <= 0.01f) {
    out->DeepCopy(rebuilt);
    return out->GetNumberOfPolys() > 0;
  }
  DecimateMesh(rebuilt, out, reduction, nullptr, false, "Mesh Simplify", 5.0f);
  return out->GetNumberOfPolys() > 0;
}
