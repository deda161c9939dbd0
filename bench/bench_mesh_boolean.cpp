// The mesh boolean as the program runs it, against CGAL's corefinement alone.
//
// BM_CarveDifference: RunCarveBoolean (a minus b, on the calling thread) of two overlapping
// spheres of about 100,000 triangles each: the operands read from vtkPolyData, cleaned and
// checked (a surface, closed, outward, free of self-intersections; the self-intersection tests
// run beside the corefinement), corefined, and the result written back as vtkPolyData.  Reference: CGAL's corefine_and_compute_difference on the same two meshes already
// in CGAL surface meshes (their conversion is left out of its time), which is the whole work of
// the boolean without the checks and conversions.
// Counter `ratio` is ours / reference of the median times; `triangles` is the result's size.
//
// BM_CarveDifferenceAtOneFoot: the same two against each other on libcgal-demo's refined
// elephant (89,000 triangles) scaled to millimetres (about 70 x 100 x 60) minus a ball of radius
// 6 (4,400 triangles) at the sole of one foot, the way a sleeve hole meets a large mesh: ours
// corefines only the triangles near the ball and appends the rest; the reference corefines the
// whole meshes.  Aim: ratio <= 0.6.

#include <benchmark/benchmark.h>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <vector>

#include "BenchMeshes.h"
#include "BenchCgalDifference.h"
#include "BenchTiming.h"
#include "BooleanResult.h"
#include "RunCarveBoolean.h"
#include "xArchivedMeshes.h"

#include <QTemporaryDir>


namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
using benchcgal::Mesh;

vtkSmartPointer<vtkPolyData> Sphere(double radius, double x, double y, double z) {
  // theta x (phi - 2) x 2 + 2 theta triangles: 250 x 202 gives 100,500.
  return benchmeshes::SphereMesh(benchtiming::Sized(250, 24), benchtiming::Sized(202, 20))
      .Radius(radius)
      .Centre(x, y, z)
      .DoublePoints()
      .Build();
}

// Times ours against the reference on a minus b and reports the ratio and the result's size.
void CompareDifference(benchmark::State& state, vtkPolyData* a, vtkPolyData* b) {
  const Mesh cgalA = cgaljudge::ToMesh(a), cgalB = cgaljudge::ToMesh(b);
  std::vector<double> ours, reference;
  double triangles = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        auto result = vtkSmartPointer<vtkPolyData>::New();
        const auto start = Clock::now();
        const BooleanResult outcome =
            RunCarveBoolean(a, b, result, nullptr, 2, false, "", false, false, nullptr, true);
        const double seconds = Seconds(start, Clock::now());
        if (!outcome.ok) state.SkipWithError(outcome.message.c_str());
        triangles = static_cast<double>(result->GetNumberOfPolys());
        return seconds;
      },
      [&] { return benchcgal::TimeDifference(state, cgalA, cgalB); },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = triangles;
}

void BM_CarveDifference(benchmark::State& state) {
  vtkSmartPointer<vtkPolyData> a = Sphere(10, 0, 0, 0), b = Sphere(8, 6, 1.1, 0.7);
  CompareDifference(state, a, b);
}

void BM_CarveDifferenceAtOneFoot(benchmark::State& state) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> a = vltest::ReadArchivedOffScaled(dir, "refined_elephant.off", 100);
  if (!a) {
    state.SkipWithError("libcgal-demo's refined_elephant.off is missing");
    return;
  }
  double foot[3];
  vltest::LowestPoint(a, 1, foot);
  vtkSmartPointer<vtkPolyData> b = benchmeshes::SphereMesh(48, 48)
                                       .Radius(6)
                                       .Centre(foot[0] + 0.3, foot[1] + 1.1, foot[2] - 0.2)
                                       .DoublePoints()
                                       .Build();
  CompareDifference(state, a, b);
}

}  // namespace

BENCHMARK(BM_CarveDifferenceAtOneFoot)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(5))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarveDifference)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(5))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
