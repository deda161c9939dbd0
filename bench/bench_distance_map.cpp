// The processor distance map around a sphere: every sample of a 128^3 grid gets its distance to
// a 100,000-triangle sphere mesh within the reach of 0.1 of the grid's side, on 8 threads.
//
// BM_DistanceMap: ours is xDistanceMap (one bounded closest-triangle query per sample, unsigned,
// into a prepared double image); the reference is VTK's vtkImplicitModeller with the same bounds,
// dimensions, maximum distance and cap value in its per-voxel mode, which does the same work (one
// cell-locator query within the reach per sample) on 8 threads.  Its default per-cell mode splats
// every triangle over its whole reach box on one thread and takes many minutes at this size.
// Counter `ratio` is ours / reference of the median times; `max_difference` the largest
// difference of the two answers over the samples both computed.

#include <benchmark/benchmark.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImplicitModeller.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xDistanceMap.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr double kCap = 1000.0;

vtkSmartPointer<vtkPolyData> Sphere(int resolution) {
  return benchmeshes::SphereMesh(resolution, resolution).Build();
}

void BM_DistanceMap(benchmark::State& state) {
  vtkSMPTools::Initialize(8);
  auto mesh = Sphere(benchtiming::Sized(225, 30));  // about 100,000 triangles
  const int n = benchtiming::Sized(128, 32);
  const double bounds[6] = {-12, 12, -12, 12, -12, 12};
  const double reach = 0.1;

  vtkNew<vtkImageData> ours;
  ours->SetOrigin(bounds[0], bounds[2], bounds[4]);
  const double s = (bounds[1] - bounds[0]) / (n - 1);
  ours->SetSpacing(s, s, s);
  ours->SetDimensions(n, n, n);
  ours->AllocateScalars(VTK_DOUBLE, 1);
  vtkNew<xDistanceMap> map;
  map->SetOutputScalarTypeToDouble();
  map->CappingOff();
  map->SetInputData(mesh);
  map->AdjustBoundsOff();
  map->SetModelBounds(bounds);
  map->SetSampleDimensions(n, n, n);
  map->SetMaximumDistance(reach);
  map->SetCapValue(kCap);
  map->SetOutputImage(ours);

  vtkNew<vtkImplicitModeller> reference;
  reference->SetOutputScalarTypeToDouble();
  reference->CappingOff();
  reference->SetInputData(mesh);
  reference->AdjustBoundsOff();
  reference->SetModelBounds(bounds);
  reference->SetSampleDimensions(n, n, n);
  reference->SetMaximumDistance(reach);
  reference->SetCapValue(kCap);
  reference->SetNumberOfThreads(8);
  reference->SetProcessModeToPerVoxel();

  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        map->Modified();
        const auto start = Clock::now();
        map->Update();
        return Seconds(start, Clock::now());
      },
      [&] {
        reference->Modified();
        const auto start = Clock::now();
        reference->Update();
        return Seconds(start, Clock::now());
      },
      oursTimes, referenceTimes);
  vtkDataArray* a = ours->GetPointData()->GetScalars();
  vtkDataArray* b = reference->GetOutput()->GetPointData()->GetScalars();
  double maxDifference = 0;
  for (vtkIdType u = 0; u < a->GetNumberOfTuples(); ++u) {
    const double x = a->GetTuple1(u), y = b->GetTuple1(u);
    if (x < kCap && y < kCap) maxDifference = std::max(maxDifference, std::fabs(x - y));
  }
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["triangles"] = double(mesh->GetNumberOfPolys());
  state.counters["samples"] = double(a->GetNumberOfTuples());
  state.counters["max_difference"] = maxDifference;
}

BENCHMARK(BM_DistanceMap)->UseManualTime()->Iterations(benchtiming::Iterations(3))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
