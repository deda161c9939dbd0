// The rigid surface fit's coarse pass: 24 fits of three marker patches (weights 10, 1, 1, ten
// samples each) from 24 starting orientations on a 300,000-triangle surface, run at once on pool
// slots (RunRigidSurfaceFits).
//
// BM_RigidSurfaceFitsThreads: ours runs them on 8 threads, the reference the same fits on 1
// thread (tbb::global_control), both on fresh fits over the same built locator.  Counter `ratio`
// is ours / reference of the median times; the aim is at or below 0.2.

#include <benchmark/benchmark.h>

#include <tbb/global_control.h>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "vtkCellLocator2.h"
#include "xPolyData.h"
#include "xRigidSurfaceFit.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kFits = 24;

// The scan: a sphere of radius 20 with about 300,000 triangles (smoke: a coarse one).
vtkSmartPointer<xPolyData> Scan() {
  const int resolution = benchtiming::Sized(388, 40);
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(20);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  auto scan = vtkSmartPointer<xPolyData>::New();
  scan->DeepCopy(triangles->GetOutput());
  return scan;
}

// Three small marker patches: the scan's points near three seeds, moved 1 mm off.
xRigidSurfaceFit::WeightedMeshes Markers(vtkPolyData* scan) {
  const double seeds[3][3] = {{20, 0, 0}, {0, 20, 0}, {14, 0, 14}};
  xRigidSurfaceFit::WeightedMeshes markers;
  for (const auto& seed : seeds) {
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    for (vtkIdType i = 0; i < scan->GetNumberOfPoints(); ++i) {
      double p[3];
      scan->GetPoint(i, p);
      const double d2 = (p[0] - seed[0]) * (p[0] - seed[0]) + (p[1] - seed[1]) * (p[1] - seed[1]) +
                        (p[2] - seed[2]) * (p[2] - seed[2]);
      if (d2 < 9) points->InsertNextPoint(p[0] + 1, p[1], p[2]);
    }
    auto marker = vtkSmartPointer<vtkPolyData>::New();
    marker->SetPoints(points);
    markers.emplace_back(marker, markers.empty() ? 10.f : 1.f);
  }
  return markers;
}

double RunFits(const xRigidSurfaceFit::WeightedMeshes& markers, xPolyData* scan, vtkCellLocator2* locator,
               int threads) {
  const double centre[3] = {10, 10, 5};
  std::vector<std::unique_ptr<xRigidSurfaceFit>> fits;
  std::vector<xRigidSurfaceFit*> raw;
  for (int i = 0; i < kFits; ++i) {
    fits.push_back(std::make_unique<xRigidSurfaceFit>(markers, centre, scan, locator));
    vtkNew<vtkTransform> start;
    start->RotateWXYZ(15.0 * i, 0.3, 1.0, 0.2);
    fits.back()->SetInitialTransform(start);
    raw.push_back(fits.back().get());
  }
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  const auto from = Clock::now();
  RunRigidSurfaceFits(raw);
  return Seconds(from, Clock::now());
}

void BM_RigidSurfaceFitsThreads(benchmark::State& state) {
  vtkSmartPointer<xPolyData> scan = Scan();
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(scan);
  locator->BuildLocator();
  const xRigidSurfaceFit::WeightedMeshes markers = Markers(scan);
  state.counters["triangles"] = double(scan->GetNumberOfCells());
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state, [&] { return RunFits(markers, scan, locator, 8); }, [&] { return RunFits(markers, scan, locator, 1); },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
}

}  // namespace

BENCHMARK(BM_RigidSurfaceFitsThreads)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
