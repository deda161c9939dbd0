// The merged bar of kind 16 over four abutments.
//
// BM_MergeBarVsCgal: ours is xBarCustomAbutmentReconstruction::MergeBar on four sites in a row
// (the bar object united with each displayed abutment, a closed post of radius 2.5, its pieces
// counted after each, then the four screw channels cut out, each followed by the slivers dropped;
// the merged label made, protected and added); the reference is CGAL's corefine_and_compute_union of the same bar and posts and
// corefine_and_compute_difference of the same channels in turn, all already CGAL surface meshes
// outside its time.  Counter `ratio` is ours / reference of the median times; the aim is at or
// below 1.2.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <vector>

#include "../kelmocad/reconstruction/tests/BarAbutmentSites.h"
#include "BenchQt.h"
#include "BenchTiming.h"
#include "xCgalJudges.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_MergeBarVsCgal(benchmark::State& state) {
  barsites::Sites f(true, {-12.0, -4.0, 4.0, 12.0});
  for (size_t i = 0; i < 4; ++i) f.AddPillar(i);
  xBarCustomAbutmentReconstruction& r = f.record;
  r.EnsureBar(true);
  if (!r.CreateBarMesh()) {
    state.SkipWithError("no bar object");
    return;
  }
  vtkNew<vtkPolyData> barWorld;
  f.Find(r.GetBar()->BarId)->GetWorldMesh(barWorld);
  const vltest::CgalMesh bar = cgaljudge::ToVolume(barWorld);
  std::vector<vltest::CgalMesh> posts, channels;
  for (const auto& entry : r.Abutments) {
    vtkNew<vtkPolyData> post;
    entry.second->GetAbutmentMesh()->GetWorldMesh(post);
    posts.push_back(cgaljudge::ToVolume(post));
  }
  for (const auto& entry : r.Pillars) {
    vtkNew<vtkPolyData> channel;
    entry.second->GetMesh(channel);
    channels.push_back(cgaljudge::ToVolume(channel));
  }
  double triangles = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        const bool ok = r.MergeBar();
        const double s = Seconds(start, Clock::now());
        if (!ok) state.SkipWithError("a boolean of the merge failed");
        if (xMeshLabel* merged = f.Find(r.GetBarMergedId())) triangles = double(merged->GetMesh()->GetNumberOfCells());
        r.DeleteMergedBar();
        return s;
      },
      [&] {
        vltest::CgalMesh w = bar;
        std::vector<vltest::CgalMesh> b = posts, c = channels;
        const auto start = Clock::now();
        bool ok = true;
        for (auto& post : b) {
          vltest::CgalMesh out;
          ok = cgaljudge::Union(w, post, out) && ok;
          w = std::move(out);
        }
        for (auto& channel : c) {
          vltest::CgalMesh out;
          ok = cgaljudge::Difference(w, channel, out) && ok;
          w = std::move(out);
        }
        const double s = Seconds(start, Clock::now());
        if (!ok) state.SkipWithError("the reference boolean failed");
        benchmark::DoNotOptimize(w.number_of_faces());
        return s;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = triangles;
}

}  // namespace

BENCHMARK(BM_MergeBarVsCgal)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
