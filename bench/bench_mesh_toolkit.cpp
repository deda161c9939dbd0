// The mesh toolkit's normals and point merging on a generated sphere of about 1 M triangles.
//
// BM_UpdateNormalsWithTopology: UpdateMeshNormalsWithTopology at 8 threads with the adjacency
// already built (as a mesh label refreshes its normals after each change) against
// vtkPolyDataNormals with splitting, consistency and re-orientation off, which computes the same
// cell and point normals.
// BM_CleanMesh: CleanMesh (vtkCleanPolyData at 1e-6 of the diagonal, then the copy into the
// target) of the sphere's triangle soup, against VTK's vtkStaticCleanPolyData at the same
// tolerance.
// BM_DecimateMesh: DecimateMesh to 10% of the triangles against vtkQuadricDecimation with the
// same target reduction.
// Counter `ratio` is ours / reference of the median times; `points` and `triangles` check that
// both sides did the same amount of work.

#include <benchmark/benchmark.h>
#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataNormals.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkStaticCleanPolyData.h>

#include <vector>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshNormals.h"
#include "xMeshTopology.h"
#include "xPolyData.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

vtkSmartPointer<xPolyData> Sphere() {
  return benchmeshes::SphereMesh(1000, 502).WithoutPointData().Build<xPolyData>();
}

vtkSmartPointer<xPolyData> Soup(vtkPolyData* mesh) {
  auto soup = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(3 * mesh->GetNumberOfPolys());
  vtkNew<vtkCellArray> polys;
  const vtkIdType* conn = GetPolysPointer(mesh);
  for (vtkIdType t = 0; t < mesh->GetNumberOfPolys(); ++t) {
    vtkIdType ids[3];
    for (int k = 0; k < 3; ++k) {
      ids[k] = 3 * t + k;
      points->SetPoint(ids[k], mesh->GetPoint(conn[3 * t + k]));
    }
    polys->InsertNextCell(3, ids);
  }
  soup->SetPoints(points);
  soup->SetPolys(polys);
  return soup;
}

void BM_UpdateNormalsWithTopology(benchmark::State& state) {
  vtkSMPTools::Initialize(8);
  auto mesh = Sphere();
  xMeshTopology topology;
  topology.Build(mesh);
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        UpdateMeshNormalsWithTopology(mesh, topology);
        return Seconds(start, Clock::now());
      },
      [&] {
        vtkNew<vtkPolyDataNormals> normals;
        normals->SetInputData(mesh);
        normals->SplittingOff();
        normals->ConsistencyOff();
        normals->AutoOrientNormalsOff();
        normals->ComputeCellNormalsOn();
        const auto start = Clock::now();
        normals->Update();
        return Seconds(start, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = double(mesh->GetNumberOfPolys());
}

void BM_CleanMesh(benchmark::State& state) {
  vtkSMPTools::Initialize(8);
  auto soup = Soup(Sphere());
  std::vector<double> ours, reference;
  vtkIdType oursPoints = 0, referencePoints = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        auto target = vtkSmartPointer<xPolyData>::New();
        const auto start = Clock::now();
        CleanMesh(soup, target, false, false, false, "Mesh Clean");
        const double s = Seconds(start, Clock::now());
        oursPoints = target->GetNumberOfPoints();
        return s;
      },
      [&] {
        vtkNew<vtkStaticCleanPolyData> clean;
        clean->SetInputData(soup);
        clean->SetTolerance(1e-6);
        const auto start = Clock::now();
        clean->Update();
        const double s = Seconds(start, Clock::now());
        referencePoints = clean->GetOutput()->GetNumberOfPoints();
        return s;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["points"] = double(oursPoints);
  state.counters["reference_points"] = double(referencePoints);
}

void BM_DecimateMesh(benchmark::State& state) {
  vtkSMPTools::Initialize(8);
  auto mesh = Sphere();
  std::vector<double> ours, reference;
  vtkIdType oursTriangles = 0, referenceTriangles = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        auto target = vtkSmartPointer<xPolyData>::New();
        const auto start = Clock::now();
        DecimateMesh(mesh, target, 0.9f, nullptr, false, "Mesh Simplify", 5.f);
        const double s = Seconds(start, Clock::now());
        oursTriangles = target->GetNumberOfPolys();
        return s;
      },
      [&] { return benchmeshes::TimedQuadricDecimation(mesh, 0.9, referenceTriangles); },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = double(oursTriangles);
  state.counters["reference_triangles"] = double(referenceTriangles);
}

}  // namespace

BENCHMARK(BM_DecimateMesh)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateNormalsWithTopology)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanMesh)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
