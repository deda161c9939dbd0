// The crown bottoms' finishing (PreprocessMeshes) of 8 bottoms, each a stump surface of about
// 50,000 triangles: the weights and the clip run as one item per bottom in parallel, then each
// bottom's cement gap (its distance volume and sweeps parallel inside) in turn.
//
// BM_CrownBottomsPreprocess: ours runs it with 8 worker threads, the reference the same call on
// 1 thread (tbb::global_control), each on a fresh set of identical bottoms made outside the
// timing.  Counter `ratio` is ours / reference of the median times; the aim is at or below 0.35.

#include "BenchQt.h"
#include <benchmark/benchmark.h>

#include <QApplication>

#include <tbb/global_control.h>

#include <memory>
#include <vector>

#include "../kelmocad/reconstruction/tests/CrownBottomFixtures.h"
#include "BenchTiming.h"
#include "xCrownBridgeReconstruction.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

std::unique_ptr<xCrownBridgeReconstruction> EightBottoms(vtkPolyData* stump) {
  auto r = std::make_unique<xCrownBridgeReconstruction>("Bench", "g", 0);
  for (int k = 0; k < 8; ++k) {
    auto bottom = std::make_shared<xCrownBottom>(stump, nullptr, 0.05f);
    bottom->BuildInitialBottom();
    r->CrownBottoms[k] = bottom;
  }
  return r;
}

double TimePreprocess(vtkPolyData* stump, int threads) {
  const std::unique_ptr<xCrownBridgeReconstruction> r = EightBottoms(stump);
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(threads));
  const auto from = Clock::now();
  r->PreprocessMeshes(xCrownBottomParameters());
  return Seconds(from, Clock::now());
}

void BM_CrownBottomsPreprocess(benchmark::State& state) {
  const double step = benchtiming::Sized(0.045, 0.3);
  const auto stump = stumpfixture::StumpArch({{0, 0}}, -3.9, 3.9, -3.9, 3.9, step);
  state.counters["triangles"] = static_cast<double>(stump->GetNumberOfPolys());
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state, [&] { return TimePreprocess(stump, 8); }, [&] { return TimePreprocess(stump, 1); }, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
}

}  // namespace

BENCHMARK(BM_CrownBottomsPreprocess)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
