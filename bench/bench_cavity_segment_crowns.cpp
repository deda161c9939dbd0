// "Segment Crowns" of 8 inlay/onlay cavity bottoms on one jaw model (the dome-shaped tooth with a
// bowl cavity of the cavity tests): one task per record, as the step runs them, each cleaning,
// remeshing and labelling the natural crown round its cavity.
//
// BM_CavitySegmentCrowns: ours runs the 8 records with 8 worker threads, the reference the same
// calls on 1 thread (tbb::global_control), each on records prepared outside the timing.  Counter
// `ratio` is ours / reference of the median times; the aim is at or below 0.3.

// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include "BenchQt.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../kelmocad/core/tests/CADRuntimeFixture.h"
#include "../kelmocad/reconstruction/cavity/tests/CavityMeshes.h"
#include "BenchTiming.h"
#include "xCavityBottom.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

struct EightCavities {
  explicit EightCavities(int modelId) {
    for (int k = 0; k < 8; ++k) {
      teeth.push_back(std::make_unique<xToothInfo>(3, k % 8 + 1, QString(), 0));
      xMarginLine* margin = teeth.back()->GetMarginLine(0);
      margin->GetMarginMesh()->DeepCopy(cavitytest::CavitySurface());
      margin->SetLinePoints(cavitytest::RimOf(margin->GetMarginMesh()));
      bottoms.push_back(std::make_unique<xCavityBottom>(modelId, teeth.back().get()));
      bottoms.back()->PrepareUndercut();
    }
  }
  std::vector<std::unique_ptr<xToothInfo>> teeth;
  std::vector<std::unique_ptr<xCavityBottom>> bottoms;
};

double TimeSegmentation(int modelId, int threads) {
  EightCavities cavities(modelId);
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(threads));
  const auto from = Clock::now();
  tbb::parallel_for(std::size_t(0), cavities.bottoms.size(),
                    [&](std::size_t k) { cavities.bottoms[k]->SegmentCrown(); });
  return Seconds(from, Clock::now());
}

void BM_CavitySegmentCrowns(benchmark::State& state) {
  CADRuntimeFixture runtime(false);
  auto model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(),
                                            cavitytest::ToothModel(), false);
  runtime.document->AddObject(model, false);
  state.counters["triangles"] = static_cast<double>(model->GetMesh()->GetNumberOfPolys());
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state, [&] { return TimeSegmentation(model->GetId(), 8); },
      [&] { return TimeSegmentation(model->GetId(), 1); }, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
}

}  // namespace

BENCHMARK(BM_CavitySegmentCrowns)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(5))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
