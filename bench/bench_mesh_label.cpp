// Mesh label rebuild.
//
// BM_MeshLabelRebuild: xMeshLabel::OnMeshModified of a label of about 500,000 triangles on 8
// threads (the point locator, the cell locator with the topology and the normals as three parallel
// tasks), run by marking the mesh modified.  The reference builds the same three structures with
// VTK one after another on the same mesh: vtkStaticPointLocator, vtkCellLocator and
// vtkPolyDataNormals.  Counter `ratio` is ours / reference of the median times; aim: 0.6 or less.
// The counters `*_ms` time each of our parts once alone after the run.
//
// BM_MeshLabelSimplify: xMeshLabel::Simplify to 20% of the triangles (ratio 0.8) of the same
// label with a protected cap (the protected points reordered first and locked), including the one
// rebuild at its end.  The reference is vtkQuadricDecimation to the same reduction on the same
// mesh.  Counter `ratio` as above; aim: 0.5 or less.
#include <tbb/global_control.h>
#include <vtkSMPTools.h>

#include "xMeshLabel.h"
#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "vtkStaticPointLocator2.h"
#include "xMeshNormals.h"
#include "xMeshTopology.h"

#include <benchmark/benchmark.h>

#include <vtkCellLocator.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkQuadricDecimation.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>

#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// 2 x theta x (phi - 2) triangles: 500,000 in a measuring run.
vtkSmartPointer<vtkPolyData> Sphere() {
  return benchmeshes::SphereMesh(benchtiming::Sized(500, 24), benchtiming::Sized(502, 12)).Build();
}

void BM_MeshLabelRebuild(benchmark::State& state) {
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 8);
  vtkSMPTools::Initialize(8);
  auto mesh = Sphere();
  xMeshLabel label("bench", 0, 1, mesh, false);
  vtkPolyData* own = label.GetMesh();
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        own->Modified();
        return Seconds(start, Clock::now());
      },
      [&] {
        const auto start = Clock::now();
        vtkNew<vtkStaticPointLocator> points;
        points->SetDataSet(mesh);
        points->BuildLocator();
        vtkNew<vtkCellLocator> cells;
        cells->SetDataSet(mesh);
        cells->BuildLocator();
        vtkNew<vtkPolyDataNormals> normals;
        normals->SetInputData(mesh);
        normals->SplittingOff();
        normals->ConsistencyOff();
        normals->Update();
        return Seconds(start, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  // Each of our three parts once on its own, so a slow ratio shows which task bounds the rebuild.
  {
    auto t0 = Clock::now();
    label.RebuildCellLocator();
    auto t1 = Clock::now();
    label.GetTopology()->Build(own);
    auto t2 = Clock::now();
    UpdateMeshNormalsWithTopology(own, *label.GetTopology());
    auto t3 = Clock::now();
    vtkNew<vtkStaticPointLocator2> pointLocator;
    pointLocator->SetDataSet(own);
    pointLocator->BuildLocator();
    auto t4 = Clock::now();
    state.counters["cell_locator_ms"] = 1000 * Seconds(t0, t1);
    state.counters["topology_ms"] = 1000 * Seconds(t1, t2);
    state.counters["normals_ms"] = 1000 * Seconds(t2, t3);
    state.counters["point_locator_ms"] = 1000 * Seconds(t3, t4);
  }
  state.counters["triangles"] = double(own->GetNumberOfPolys());
}

void BM_MeshLabelSimplify(benchmark::State& state) {
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 8);
  vtkSMPTools::Initialize(8);
  auto mesh = Sphere();
  std::vector<double> ours, reference;
  vtkIdType kept = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        xMeshLabel label("bench", 0, 1, mesh, false);
        auto& mask = label.GetProtectionMask();
        mask.assign(size_t(label.GetNumberOfPoints()), 0);
        for (vtkIdType i = 0; i < label.GetNumberOfPoints(); ++i)
          if (label.GetMesh()->GetPoint(i)[2] > 9.5) mask[size_t(i)] = 1;
        const auto start = Clock::now();
        label.Simplify(0.8f, true, false);
        const double seconds = Seconds(start, Clock::now());
        kept = label.GetMesh()->GetNumberOfPolys();
        return seconds;
      },
      [&] {
        const auto start = Clock::now();
        vtkNew<vtkQuadricDecimation> decimation;
        decimation->SetInputData(mesh);
        decimation->SetTargetReduction(0.8);
        decimation->Update();
        return Seconds(start, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = double(mesh->GetNumberOfPolys());
  state.counters["kept"] = double(kept);
}

}  // namespace

BENCHMARK(BM_MeshLabelSimplify)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshLabelRebuild)->UseManualTime()->Iterations(benchtiming::Iterations(7))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
