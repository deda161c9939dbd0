// One step of each mesh-reshaping tool on a mesh label of about 500,000 vertices (a sphere of
// radius 50, edges of about 0.3), the label in interactive editing as during a stroke or drag, so
// each step includes the label's own update (its point normals recomputed, the locators left):
//
// BM_SculptStep: a brush step of the sculpting tool (PushPullRegion, radius 2.5).
// BM_GlobalDeformStep: a drag step of the global deform tool (xGlobalReshape::Move, radius 2.5).
// BM_CageDeformStep: a drag step of the control-point deformation (the weighted sum of the 26
// control points per vertex, ApplyCageWeights; the weights are computed once, outside the timing).
//
// The reference of each is one vtkPolyDataNormals pass over the same mesh (no splitting, no
// consistency), in the same run.  Counter `ratio` is ours / reference of the median times; aim:
// 1.5 or less, and `ours_ms` under 30.
#include <tbb/global_control.h>
#include <vtkSMPTools.h>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xControlPointCage.h"
#include "xGlobalReshape.h"
#include "xMeshLabel.h"
#include "xMeshLabelRegions.h"

#include <benchmark/benchmark.h>

#include <vtkDoubleArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr double kRadius = 2.5;

// theta x (phi - 2) + 2 points: 500,002 in a measuring run.
vtkSmartPointer<vtkPolyData> Sphere() {
  return benchmeshes::SphereMesh(benchtiming::Sized(1000, 48), benchtiming::Sized(502, 26)).Radius(50).Build();
}

double NormalsPass(vtkPolyData* mesh) {
  const auto start = Clock::now();
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  normals->SplittingOff();
  normals->ConsistencyOff();
  normals->Update();
  return Seconds(start, Clock::now());
}

void Run(benchmark::State& state, xMeshLabel& label, const std::function<void()>& step) {
  label.SetInteractiveEditing(true);
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        step();
        return Seconds(start, Clock::now());
      },
      [&] { return NormalsPass(label.GetMesh()); }, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  label.SetInteractiveEditing(false);
  state.counters["vertices"] = double(label.GetMesh()->GetNumberOfPoints());
}

void BM_SculptStep(benchmark::State& state) {
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 8);
  vtkSMPTools::Initialize(8);
  xMeshLabel label("bench", 2, 1, Sphere(), false);
  const double top[3] = {0, 0, 50};
  vtkIdType seed = label.FindClosestPoint(top, false);
  Run(state, label, [&] { PushPullRegion(label, &seed, kRadius, 0.05, false); });
}

void BM_GlobalDeformStep(benchmark::State& state) {
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 8);
  vtkSMPTools::Initialize(8);
  xMeshLabel label("bench", 2, 1, Sphere(), false);
  const double top[3] = {0, 0, 50};
  vtkIdType seed = label.FindClosestPoint(top, false);
  xGlobalReshape drag;
  drag.Begin(label, &seed, kRadius);
  Run(state, label, [&] {
    float displacement[3] = {0.01f, 0.0f, 0.02f};
    drag.Move(label, kRadius, displacement);
  });
}

void BM_CageDeformStep(benchmark::State& state) {
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 8);
  vtkSMPTools::Initialize(8);
  xMeshLabel label("bench", 2, 1, Sphere(), false);
  vtkPolyData* mesh = label.GetMesh();
  double bounds[6];
  mesh->GetPoints()->GetBounds(bounds);
  vtkNew<vtkPolyData> cage;
  BuildBoxCage(bounds, cage);
  vtkNew<vtkDoubleArray> weights;
  ComputeCageWeights(mesh->GetPoints(), cage, weights);
  Run(state, label, [&] {
    double c[3];
    cage->GetPoint(25, c);
    cage->GetPoints()->SetPoint(25, c[0] + 0.01, c[1], c[2]);
    ApplyCageWeights(weights, cage, mesh->GetPoints());
    mesh->Modified();
  });
}

}  // namespace

BENCHMARK(BM_SculptStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(15));
BENCHMARK(BM_GlobalDeformStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(15));
BENCHMARK(BM_CageDeformStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(15));

BENCHMARK_MAIN();
