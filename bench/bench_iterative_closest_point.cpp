// The iterative closest point transform against VTK's in the same run: a bumpy sphere of about
// 50,000 points registered onto a moved copy of itself, every point a landmark, 150 iterations
// (the mean-distance check off on both, so both do the same number of steps), similarity fits,
// 8 threads.  Ours is timed from a new transform through setting source and target (its k-d tree
// is built there) to the end of Update; VTK builds its cell locator inside Update.  The
// `residual` counters are the largest distances of the registered points from their true places.
// Counter `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`).

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xIterativeClosestPointTransform.h"

#include <benchmark/benchmark.h>

#include <tbb/global_control.h>

#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kThreads = 8;

// The farthest any registered point lies from its true place.
double WorstDisplacement(vtkPolyData* moved, vtkPolyData* original, vtkLinearTransform* fit) {
  double worst = 0;
  for (vtkIdType i = 0; i < moved->GetNumberOfPoints(); ++i) {
    double q[3];
    fit->TransformPoint(moved->GetPoint(i), q);
    worst = std::max(worst, vtkMath::Distance2BetweenPoints(q, original->GetPoint(i)));
  }
  return std::sqrt(worst);
}

void BM_IterativeClosestPoint(benchmark::State& state) {
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
  const int iterations = benchtiming::Sized(150, 5);
  vtkSmartPointer<vtkPolyData> target = benchmeshes::BumpySphere(benchtiming::Sized(316, 40), 0.05);
  vtkNew<vtkTransform> move;
  move->RotateWXYZ(3, 0.3, 1, 0.2);
  move->Translate(0.5, -0.3, 0.4);
  auto source = vtkSmartPointer<vtkPolyData>::New();
  source->DeepCopy(target);
  for (vtkIdType i = 0; i < source->GetNumberOfPoints(); ++i) {
    double p[3];
    move->TransformPoint(target->GetPoint(i), p);
    source->GetPoints()->SetPoint(i, p);
  }
  const int landmarks = int(source->GetNumberOfPoints());
  // Our copies, given their normals once (as the program's meshes carry them).
  auto ourSource = vtkSmartPointer<vtkPolyData>::New(), ourTarget = vtkSmartPointer<vtkPolyData>::New();
  ourSource->DeepCopy(source);
  ourTarget->DeepCopy(target);
  {
    vtkNew<xIterativeClosestPointTransform> warm;
    warm->SetSource(ourSource);
    warm->SetTarget(ourTarget);
  }
  double ourResidual = 0, theirResidual = 0;
  std::vector<double> ours, theirs;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        vtkNew<xIterativeClosestPointTransform> icp;
        icp->SetSource(ourSource);
        icp->SetTarget(ourTarget);
        icp->GetLandmarkTransform()->SetMode(xLandmarkTransform::Similarity);
        icp->SetMaximumNumberOfIterations(iterations);
        icp->SetMaximumNumberOfLandmarks(landmarks);
        icp->Update();
        const double seconds = Seconds(start, Clock::now());
        ourResidual = WorstDisplacement(source, target, icp);
        return seconds;
      },
      [&] {
        vtkNew<vtkIterativeClosestPointTransform> icp;
        icp->SetSource(source);
        icp->SetTarget(target);
        icp->GetLandmarkTransform()->SetModeToSimilarity();
        icp->SetMaximumNumberOfIterations(iterations);
        icp->SetMaximumNumberOfLandmarks(landmarks);
        const auto start = Clock::now();
        icp->Update();
        const double seconds = Seconds(start, Clock::now());
        theirResidual = WorstDisplacement(source, target, icp);
        return seconds;
      },
      ours, theirs);
  benchtiming::ReportRatio(state, ours, theirs);
  state.counters["landmarks"] = landmarks;
  state.counters["residual"] = ourResidual;
  state.counters["reference_residual"] = theirResidual;
}

}  // namespace

BENCHMARK(BM_IterativeClosestPoint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(3));

BENCHMARK_MAIN();
