// The milling simulation on the processor, against VTK sampling the same tool union.
//
// BM_SimulateMilling: SimulateMilling with the ball tool (diameter 1 mm) on a grooved block,
// whose strong crest points and an extra path of points without normals give 2,000 tool
// positions, into a 300^3 volume of 0.05 mm voxels (the smoke run: 40^3 of 0.2 mm, over the
// same block): crest points, placements and the sweep, with
// the volume's conversion to single precision and back.  Reference: vtkSampleFunction of a
// vtkImplicitBoolean union of one vtkSphere per placed ball, on the same grid, which is the same
// union sampled at every voxel.  Counter `ratio` is ours / reference of the median times;
// `positions` the tool positions, `differing_voxels` the voxels whose inside/outside the two
// disagree on (away from the surface of the union).  Aim: ratio <= 1.0.

#include <benchmark/benchmark.h>

#include "../geometry/geodesic/tests/xGroovedBlock.h"
#include "../gpu/tests/xToolBalls.h"
#include "BenchTiming.h"
#include "xMillingSimulation.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImplicitBoolean.h>
#include <vtkImplicitFunctionCollection.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSampleFunction.h>
#include <vtkSphere.h>

#include <cmath>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// count points on the block away from its convex creases (more than 0.15 from |x| = 1 and 2),
// so that no crest point is dropped for the path's sake.
vtkSmartPointer<vtkPolyData> PathOnTheBlock(int count) {
  auto path = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  const double xs[] = {-2.3, -1.5, -0.6, 0.6, 1.5, 2.3};
  for (int i = 0; i < count; ++i) {
    const double x = xs[i % 6] + 0.1 * std::sin(0.37 * i);
    const double y = -2.0 + 4.0 * i / std::max(count - 1, 1);
    points->InsertNextPoint(x, y, xtest::GrooveHeight(x));
  }
  path->SetPoints(points);
  return path;
}

void BM_SimulateMilling(benchmark::State& state) {
  const int n = benchtiming::Sized(300, 40);
  const int wanted = benchtiming::Sized(2000, 200);
  const double spacing = benchtiming::Sized(0.05, 0.2), origin = -0.5 * (n - 1) * spacing;
  auto block = xtest::GroovedBlock();
  xMillingToolPath crestOnly;
  ComputeMillingToolPath(1.0f, 0.f, 0.f, 0, block, nullptr, 0.5f, nullptr, crestOnly);
  auto path = PathOnTheBlock(std::max(wanted - crestOnly.CrestPositions, 1));

  vtkNew<vtkImageData> volume;
  volume->SetDimensions(n, n, n);
  volume->SetSpacing(spacing, spacing, spacing);
  volume->SetOrigin(origin, origin, origin);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  xMillingToolPath used;
  vtkNew<vtkImplicitBoolean> tools;
  vtkNew<vtkSampleFunction> sample;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        volume->GetPointData()->GetScalars()->Fill(100.0);
        const auto start = Clock::now();
        const bool ok = SimulateMilling(1.0f, 0.f, 0.f, 0, block, volume, nullptr, -1.0, 0.5f, path, &used);
        const double seconds = Seconds(start, Clock::now());
        if (!ok) state.SkipWithError("SimulateMilling refused");
        return seconds;
      },
      [&] {
        if (tools->GetFunction()->GetNumberOfItems() == 0) {
          // The balls ours placed (our side runs first).
          xtest::AddToolBalls(used, tools);
          sample->SetImplicitFunction(tools);
          sample->SetSampleDimensions(n, n, n);
          const double far = origin + (n - 1) * spacing;
          sample->SetModelBounds(origin, far, origin, far, origin, far);
          sample->SetOutputScalarTypeToDouble();
          sample->ComputeNormalsOff();
        }
        sample->Modified();
        const auto start = Clock::now();
        sample->Update();
        return Seconds(start, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["positions"] = used.Count();
  vtkDataArray* mine = volume->GetPointData()->GetScalars();
  vtkDataArray* theirs = sample->GetOutput()->GetPointData()->GetScalars();
  double differing = 0;
  for (vtkIdType v = 0; theirs && v < theirs->GetNumberOfTuples(); ++v) {
    const double q = theirs->GetTuple1(v);
    if (std::fabs(q) > 1e-4 && (q < 0) != (mine->GetTuple1(v) < 0)) ++differing;
  }
  state.counters["differing_voxels"] = differing;
}

}  // namespace

BENCHMARK(BM_SimulateMilling)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(3))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
