// One drag step of the teeth chain tool on 2 x 14 teeth of about 20,000 vertices: the first
// tooth of chain 0 pulled sideways while the teeth up to the locked last one re-lay (spacing,
// bend limit, a contact query per re-laid tooth and iteration).  Two references: `ratio` is ours
// against the step's own GJK/EPA queries (their time measured inside the step: the work no
// caller can avoid); `ratio_pair` against as many queries on one touching pair's hulls alone,
// run beside it.  `queries` counts the queries of one step.

#include <benchmark/benchmark.h>
#include <vtkTransform.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa3.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xCADRuntime.h"
#include "xContactShape.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xTeethChain.h"
#include "xTeethChainWidget.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

struct Hull {
  const xbtConvexShape& shape;
  btTransform world;
  explicit Hull(const xbtConvexShape& s) : shape(s), world(s.GetWorldTransform()) {}
  const btTransform& getWorldTransform() const { return world; }
  btVector3 getLocalSupportWithMargin(const btVector3& d) const { return shape.GetSupport(d); }
};

void BM_TeethChainDragStep(benchmark::State& state) {
  xDocument document;
  xDocumentState documentState;
  xInputMode mode;
  *GetDocumentSlot() = &document;
  *GetDocumentStateSlot() = &documentState;
  *GetInputModeSlot() = &mode;
  document.CreateObservable();
  {
    const int resolution = benchtiming::Sized(142, 12);  // 142 x 140 + 2, about 20,000 vertices
    xTeethChain chain;
    std::vector<std::shared_ptr<xMeshLabel>> teeth;
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < 14; ++k) {
        const int id = 1 + 14 * c + k;
        auto tooth = std::make_shared<xMeshLabel>(QString::number(id), 2, id,
                                                  benchmeshes::SphereMesh(resolution, resolution).Radius(4).Build(), false);
        vtkNew<vtkTransform> place;
        place->Translate(8.5 * k, 0, 9.0 * c);
        tooth->SetTransform(place->GetMatrix());
        document.GetObjects().push_back(tooth);
        tooth->SetListPosition(id - 1);
        chain.AddId(id, c);
        teeth.push_back(tooth);
      }
    xObject params;
    params.SetProperty("TeethChain", vl::cad::AddressParam(&chain));
    xTeethChainWidget tool(&params);
    // The lock on the last tooth is a plain click in the program; the reshaping call takes the
    // anchor itself.
    const auto start0 = tool.GetCentre(0, 0);
    double side = 1.0;
    long queries = 0;
    xContactShape kept(teeth[0]->GetMesh(), teeth[0]->GetTransform());
    xContactShape moved(teeth[1]->GetMesh(), teeth[1]->GetTransform());
    std::vector<double> oursTimes, referenceTimes, queryTimes;
    benchtiming::RunAlternating(
        state,
        [&] {
          tool.SetActiveTooth(0, 0);
          const double target[3] = {start0[0] + 0.5, start0[1] + side, start0[2]};
          side = -side;
          const long before = tool.GetContactQueryCount();
          const double queryBefore = tool.GetContactQuerySeconds();
          const auto start = Clock::now();
          tool.ReshapeTowardNextLock(13, target, true, nullptr);
          const double seconds = Seconds(start, Clock::now());
          queries = tool.GetContactQueryCount() - before;
          queryTimes.push_back(tool.GetContactQuerySeconds() - queryBefore);
          return seconds;
        },
        [&] {
          const Hull a(kept.GetConvexPart()), b(moved.GetConvexPart());
          const btVector3 guess = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
          double sum = 0;
          const auto start = Clock::now();
          for (long q = 0; q < std::max(queries, 1L); ++q) {
            btGjkEpaSolver3::sResults result;
            if (btGjkEpaSolver3_Penetration(a, b, guess, result) || btGjkEpaSolver3_Distance(a, b, guess, result))
              sum += double(result.witnesses[0].x());
          }
          const double seconds = Seconds(start, Clock::now());
          benchmark::DoNotOptimize(sum);
          return seconds;
        },
        oursTimes, referenceTimes);
    benchtiming::ReportRatio(state, oursTimes, referenceTimes);
    state.counters["ratio_pair"] = state.counters["ratio"];
    state.counters["reference_ms"] = 1000.0 * benchtiming::Median(queryTimes);
    state.counters["ratio"] = benchtiming::Median(oursTimes) / benchtiming::Median(queryTimes);
    state.counters["queries"] = double(queries);
    state.counters["tooth_vertices"] = double(teeth[0]->GetMesh()->GetNumberOfPoints());
  }
  document.GetObjects().clear();
  *GetInputModeSlot() = nullptr;
  *GetDocumentStateSlot() = nullptr;
  *GetDocumentSlot() = nullptr;
}

BENCHMARK(BM_TeethChainDragStep)->UseManualTime()->Iterations(benchtiming::Iterations(9))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
