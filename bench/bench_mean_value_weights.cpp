// The mean-value weights of the cage deformer (computed in parallel when it is built) for 20k
// points inside a cage of about 500 vertices, against vtkMeanValueCoordinatesInterpolator's
// weights of the same points computed one after the other.

#include "BenchTiming.h"
#include "xMeanValueCageDeformer.h"

#include <vtkIdList.h>
#include <vtkMeanValueCoordinatesInterpolator.h>
#include <vtkMinimalStandardRandomSequence.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <vector>

namespace {

// Compares building a MeanValueCageDeformer with a plain loop over VTK's interpolator, for the
// same points and cage. The sphere of 32 by 17 gives a cage of 2 + 32 * 15 = 482 vertices and 960
// triangles. The deformer takes the points as a surface without cells, whereas the interpolator
// wants them singly, along with a flat list of triangle corners. That list and the weight buffer
// are prepared before timing starts.
void BM_MeanValueWeights(benchmark::State& state) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(10.0);
  sphere->SetThetaResolution(benchtiming::Sized(32, 8));
  sphere->SetPhiResolution(benchtiming::Sized(17, 6));
  sphere->Update();
  vtkNew<vtkPolyData> cage;
  cage->DeepCopy(sphere->GetOutput());
  const vtkIdType count = benchtiming::Sized(20000, 500);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkMinimalStandardRandomSequence> random;
  random->SetSeed(3);
  // Points are drawn from a cube and kept only within radius 8, which stays clear of the cage's
  // facets at radius 10; about half the draws are rejected, hence a loop on the accepted count.
  while (points->GetNumberOfPoints() < count) {
    double p[3];
    for (double& v : p) {
      v = random->GetRangeValue(-8, 8);
      random->Next();
    }
    if (p[0] * p[0] + p[1] * p[1] + p[2] * p[2] < 64) points->InsertNextPoint(p);
  }
  vtkNew<vtkPolyData> surface;
  surface->SetPoints(points);
  vtkNew<vtkIdList> triangles;
  for (vtkIdType t = 0; t < cage->GetNumberOfPolys(); ++t) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    cage->GetCellPoints(t, n, ids);
    for (vtkIdType k = 0; k < n; ++k) triangles->InsertNextId(ids[k]);
  }
  const vtkIdType cageCount = cage->GetNumberOfPoints();
  // Holds one weight per cage vertex and is overwritten for each point.
  std::vector<double> reference(static_cast<std::size_t>(cageCount));
  vtkIdType rows = 0;
  std::vector<double> ours, theirs;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = benchtiming::Clock::now();
        MeanValueCageDeformer deformer(surface, cage);
        const double seconds = benchtiming::Seconds(start, benchtiming::Clock::now());
        rows = deformer.NumberOfRows();
        return seconds;
      },
      [&] {
        const auto start = benchtiming::Clock::now();
        for (vtkIdType i = 0; i < count; ++i)
          vtkMeanValueCoordinatesInterpolator::ComputeInterpolationWeights(points->GetPoint(i), cage->GetPoints(),
                                                                           triangles, reference.data());
        return benchtiming::Seconds(start, benchtiming::Clock::now());
      },
      ours, theirs);
  // The ratio means something only if the deformer holds a row of weights for each point the
  // reference handled.
  if (rows != count) state.SkipWithError("not every point has weights");
  state.counters["points"] = double(count);
  state.counters["cage"] = double(cageCount);
  benchtiming::ReportRatio(state, ours, theirs);
}

}  // namespace

BENCHMARK(BM_MeanValueWeights)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
