// The polygon-on-plane function over the points of a mesh, as the cut-by-area tool and the
// per-point polygon scalars use it: the signed in-plane distance of 300,000 sphere points to a
// 500-vertex outline on the plane z = 0.
//
// BM_PolygonFunction: ours samples the function once on its distance image (0.1 mm pixels) and
// looks every point up there, in parallel; the reference is the brute-force loop a caller would
// write without it: PolygonDistance2F and PointInPolygonXY per point against every edge, on one
// thread.  Counter `ratio` is ours / reference of the median times; `max_error_mm` is the largest
// difference between the two answers (the image's interpolation error, well under a pixel).

#include <benchmark/benchmark.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xMeshAccess.h"
#include "xMeshGeometry.h"
#include "xPolygonOnPlaneFunction.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

vtkSmartPointer<vtkPolyData> Sphere(int resolution) {
  return benchmeshes::SphereMesh(resolution, resolution / 2 + 2).Build();
}

// A wavy closed outline of n vertices around the origin, radius 4 to 7.
vtkSmartPointer<vtkPoints> Outline(int n) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double r = 5.5 + 1.5 * std::sin(7 * a);
    points->InsertNextPoint(r * std::cos(a), r * std::sin(a), 0);
  }
  return points;
}

void BM_PolygonFunction(benchmark::State& state) {
  auto mesh = Sphere(benchtiming::Sized(775, 80));
  const vtkIdType n = mesh->GetNumberOfPoints();
  const float* points = GetPointsPointer(mesh);
  auto outline = Outline(500);
  const float origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
  vtkNew<xPolygonOnPlaneFunction> function;
  function->SetPolygon(outline, origin, normal);
  std::vector<float> polygon(3 * 500);
  for (int i = 0; i < 500; ++i) {
    double p[3];
    outline->GetPoint(i, p);
    for (int c = 0; c < 3; ++c) polygon[3 * i + c] = float(p[c]);
  }
  std::vector<double> ours(n), theirs(n);
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        function->BuildDistanceImage(0.5, 0.1);
        vtkSMPTools::For(0, n, 1024, [&](vtkIdType begin, vtkIdType end) {
          for (vtkIdType i = begin; i < end; ++i) {
            double x[3] = {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
            ours[i] = function->DistanceImageValue(x);
          }
        });
        return Seconds(start, Clock::now());
      },
      [&] {
        const auto start = Clock::now();
        for (vtkIdType i = 0; i < n; ++i) {
          const float q[3] = {points[3 * i], points[3 * i + 1], 0.f};
          const float d2 = PolygonDistance2F(500, polygon.data(), q);
          theirs[i] = (PointInPolygonXY(500, polygon.data(), q) ? -1.0 : 1.0) * std::sqrt(double(d2));
        }
        return Seconds(start, Clock::now());
      },
      oursTimes, referenceTimes);
  double maxError = 0;
  for (vtkIdType i = 0; i < n; ++i) maxError = std::max(maxError, std::fabs(ours[i] - theirs[i]));
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["points"] = double(n);
  state.counters["max_error_mm"] = maxError;
}

BENCHMARK(BM_PolygonFunction)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
