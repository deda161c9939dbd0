// The area cut of crowns as the cut intersections tool runs it, against CGAL's corefinement alone.
//
// BM_CrownAreaCut: CutCrownsByBody (each crown minus the body on the calling thread, then the
// largest region and a clean; the body read and checked once for all) of three crowns of about
// 60,000 triangles each, sunk into one body of about 100,000 triangles (a large ball beneath
// them, as a jaw's offset area body lies), as the cut intersections tool cuts them.
// Reference: CGAL's corefine_and_compute_difference of each crown with the same body, the
// operands already in CGAL surface meshes (their conversion is left out of its time).
// Counter `ratio` is ours / reference of the median times; `triangles` is the three results'
// size.  Aim: ratio <= 1.2.

#include <benchmark/benchmark.h>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <vector>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xCgalJudges.h"
#include "xCrownAreaCut.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

vtkSmartPointer<vtkPolyData> Ball(int theta, int phi, double radius, double x, double z) {
  return benchmeshes::SphereMesh(theta, phi).Radius(radius).Centre(x, 0.1, z).DoublePoints().Build();
}

void BM_CrownAreaCut(benchmark::State& state) {
  // theta x (phi - 2) x 2 + 2 theta triangles: 200 x 152 gives 60,400; 250 x 202 gives 100,500.
  std::vector<vtkSmartPointer<vtkPolyData>> crowns;
  for (int i = 0; i < 3; ++i)
    crowns.push_back(Ball(benchtiming::Sized(200, 24), benchtiming::Sized(152, 20), 4, 9.0 * i, 0));
  vtkSmartPointer<vtkPolyData> body = Ball(benchtiming::Sized(250, 24), benchtiming::Sized(202, 20), 40, 9, -42);
  std::vector<vltest::CgalMesh> cgalCrowns;
  for (const auto& crown : crowns) cgalCrowns.push_back(cgaljudge::ToMesh(crown));
  const vltest::CgalMesh cgalBody = cgaljudge::ToMesh(body);
  std::vector<double> ours, reference;
  double triangles = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        std::vector<vtkSmartPointer<vtkPolyData>> results;
        std::vector<vtkPolyData*> crownMeshes, resultMeshes;
        for (const auto& crown : crowns) {
          results.push_back(vtkSmartPointer<vtkPolyData>::New());
          crownMeshes.push_back(crown);
          resultMeshes.push_back(results.back());
        }
        const auto start = Clock::now();
        const std::vector<BooleanResult> cuts = CutCrownsByBody(crownMeshes, body, false, resultMeshes);
        const double seconds = Seconds(start, Clock::now());
        triangles = 0;
        for (std::size_t i = 0; i < cuts.size(); ++i) {
          if (!cuts[i].ok) state.SkipWithError("a crown was not cut");
          triangles += static_cast<double>(results[i]->GetNumberOfPolys());
        }
        return seconds;
      },
      [&] {
        double seconds = 0;
        for (const auto& crown : cgalCrowns) {
          vltest::CgalMesh first = crown, second = cgalBody, out;
          const auto start = Clock::now();
          const bool ok = cgaljudge::Difference(first, second, out);
          seconds += Seconds(start, Clock::now());
          if (!ok) state.SkipWithError("the reference difference failed");
        }
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = triangles;
}

}  // namespace

BENCHMARK(BM_CrownAreaCut)->UseManualTime()->Iterations(benchtiming::Iterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
