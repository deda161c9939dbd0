// The touching pairs of a row of crowns, as the crown merge asks for them, against CGAL's exact
// surface intersection test on every pair.
//
// BM_CrownCollisionPairs: xMeshCollisionWorld over 14 crown objects (balls of radius 4 with about
// 20,000 triangles each, along an arch; every other neighbour pair overlaps, the others stand
// 0.1 apart with overlapping boxes): the contact shapes built, one collision pass, the pairs read.
// Reference: CGAL's PMP::do_intersect on all 91 pairs of the same meshes in world coordinates,
// already in CGAL surface meshes.  Counter `ratio` is ours / reference of the median times;
// `pairs` the touching pairs found.  Aim: ratio <= 0.5.

#include <benchmark/benchmark.h>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xCgalJudges.h"
#include "xMeshCollisionWorld.h"
#include "xMeshLabel.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_CrownCollisionPairs(benchmark::State& state) {
  const int count = 14;
  std::vector<std::shared_ptr<xMeshLabel>> crowns;
  std::vector<xVisualObject*> objects;
  std::vector<vltest::CgalMesh> cgal;
  double angle = 0;
  for (int k = 0; k < count; ++k) {
    // Centres on an arch of radius 30: the chord to the next is 8 - 0.3 (overlap) or 8.1 (apart).
    auto mesh = benchmeshes::SphereMesh(benchtiming::Sized(100, 20), benchtiming::Sized(102, 12)).Radius(4).Build();
    auto crown = std::make_shared<xMeshLabel>(QString::number(k), 5, k, mesh, false);
    crown->GetTransform()->Translate(30 * std::cos(angle), 30 * std::sin(angle), 0);
    vtkSmartPointer<vtkPolyData> world = vtkSmartPointer<vtkPolyData>::New();
    crown->GetWorldMesh(world);
    cgal.push_back(cgaljudge::ToMesh(world));
    objects.push_back(crown.get());
    crowns.push_back(crown);
    const double chord = k % 2 == 0 ? 7.7 : 8.1;
    angle += 2 * std::asin(chord / 60);
  }

  std::vector<double> ours, reference;
  double found = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        xMeshCollisionWorld world(objects);
        found = double(world.GetCollidingPairs().size());
        return Seconds(start, Clock::now());
      },
      [&] {
        const auto start = Clock::now();
        int pairs = 0;
        for (int i = 0; i < count; ++i)
          for (int j = i + 1; j < count; ++j)
            pairs += cgaljudge::DoIntersect(cgal[size_t(i)], cgal[size_t(j)]) ? 1 : 0;
        const double seconds = Seconds(start, Clock::now());
        if (pairs != count / 2) state.SkipWithError("the reference found another number of touching pairs");
        return seconds;
      },
      ours, reference);
  if (found != count / 2) state.SkipWithError("the collision world found another number of touching pairs");
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["pairs"] = found;
}

}  // namespace

BENCHMARK(BM_CrownCollisionPairs)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(7))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
