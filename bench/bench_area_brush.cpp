// The area brush's footprint on a scan of about 300,000 vertices: fifty brush moves along a
// stroke, each finding the mesh point under the brush and gathering the points within half the
// default "Tool Size" along the mesh edges (xEdgeDistanceGather, as the select-area tool does on
// every mouse move), against vtkStaticPointLocator::FindPointsWithinRadius at the same radius
// around the same points in the same run.  Counter `ratio` is ours / reference of the median
// times; `move_ms` is ours per move.

#include "xEdgeDistanceGather.h"

#include "BenchMeshes.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kGrid = 548;  // 548 x 548 = 300,304 vertices
constexpr double kStep = 0.15;
constexpr int kMoves = 50;
constexpr double kRadius = 5.0;  // half the default tool size

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_AreaBrushGather(benchmark::State& state) {
  const int grid = benchtiming::Smoke() ? 120 : kGrid;
  const vtkSmartPointer<vtkPolyData> scan = benchmeshes::RidgeScan(grid, kStep, 40, 40);
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(scan);
  locator->BuildLocator();
  xEdgeDistanceGather gather;
  gather.Build(scan);
  const double extent = (grid - 1) * kStep;
  std::vector<std::array<double, 3>> centres;
  for (int s = 0; s < kMoves; ++s) {
    const double x = 0.1 * extent + s * 0.8 * extent / kMoves;
    centres.push_back({x, 0.5 * extent, 8});
  }
  std::vector<vtkIdType> footprint;
  vtkNew<vtkIdList> within;
  std::vector<double> ours, reference;
  double gathered = 0, inBall = 0;
  for (auto _ : state) {
    gathered = inBall = 0;
    auto start = Clock::now();
    for (const auto& c : centres) {
      const vtkIdType seed = locator->FindClosestPoint(c.data());
      gather.Gather(seed, kRadius, footprint);
      gathered += double(footprint.size());
    }
    ours.push_back(Seconds(start, Clock::now()));
    start = Clock::now();
    for (const auto& c : centres) {
      double p[3];
      scan->GetPoint(locator->FindClosestPoint(c.data()), p);
      locator->FindPointsWithinRadius(kRadius, p, within);
      inBall += double(within->GetNumberOfIds());
    }
    reference.push_back(Seconds(start, Clock::now()));
  }
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["vertices"] = double(scan->GetNumberOfPoints());
  state.counters["move_ms"] = 1000.0 * benchtiming::Median(ours) / kMoves;
  state.counters["footprint"] = gathered / kMoves;
  state.counters["ball"] = inBall / kMoves;
}

}  // namespace

BENCHMARK(BM_AreaBrushGather)->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(9));

BENCHMARK_MAIN();
