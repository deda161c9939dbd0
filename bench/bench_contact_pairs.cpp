// One crown of a bridge moved against the antagonist: 14 crowns of about 20,000 triangles each,
// every crown paired with a 300,000-triangle antagonist, contact colouring on, 8 threads.
//
// BM_ContactPairsMoveOneCrown: ours moves one crown through its transform and lets the contact
// computation's mesh-label event colour again what that move concerns (the crown's own pair
// only); the reference makes the same move with the computation blocked and then colours the
// moved crown's pair directly (ComputeDistances of the crown against the antagonist).  Counter
// `ratio` is ours / reference of the median times, `coloured` how many labels ours recoloured.

#include <benchmark/benchmark.h>
#include <vtkDoubleArray.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>
#include <vtkTransform.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_ContactPairsMoveOneCrown(benchmark::State& state) {
  vtkSMPTools::Initialize(8);
  xDocument document;
  xDocumentState documentState;
  xInputMode mode;
  *GetDocumentSlot() = &document;
  *GetDocumentStateSlot() = &documentState;
  *GetInputModeSlot() = &mode;
  document.CreateObservable();
  {
    xComputeContact contact(true);
    contact.SetEnabled(true);  // as a step showing contacts does
    const int antagonistResolution = benchtiming::Sized(388, 40);
    const int crownResolution = benchtiming::Sized(101, 12);  // 2 x 101 x 99, about 20,000 triangles
    auto antagonist = std::make_shared<xMeshLabel>(
        "antagonist", 1, 100, benchmeshes::SphereMesh(antagonistResolution, antagonistResolution).Radius(40).Build(), false);
    document.GetObjects().push_back(antagonist);
    antagonist->SetListPosition(0);
    std::vector<std::shared_ptr<xMeshLabel>> crowns;
    auto pairs = std::make_shared<xContactPairs>();
    for (int k = 0; k < 14; ++k) {
      auto crown = std::make_shared<xMeshLabel>(
          QString::number(k), 2, k + 1, benchmeshes::SphereMesh(crownResolution, crownResolution).Radius(4).Build(), false);
      // On an arch over the antagonist's top, sunk 0.5 into it.
      const double angle = -1.2 + 2.4 * k / 13.0;
      vtkNew<vtkTransform> place;
      place->Translate(43.5 * std::sin(angle), 0, 43.5 * std::cos(angle));
      crown->SetTransform(place->GetMatrix());
      document.GetObjects().push_back(crown);
      crown->SetListPosition(k + 1);
      pairs->AddPair(crown.get(), antagonist.get());
      crowns.push_back(crown);
    }
    contact.SetContactSource(pairs, true);

    xMeshLabel& moved = *crowns[7];
    vtkNew<vtkTransform> placement;
    placement->SetMatrix(moved.GetTransform()->GetMatrix());
    double step = 0.01;
    auto Move = [&] {
      placement->Translate(0, step, 0);
      step = -step;
      moved.SetTransform(placement->GetMatrix());
    };
    vtkMTimeType coloured = 0;
    std::vector<double> oursTimes, referenceTimes;
    benchtiming::RunAlternating(
        state,
        [&] {
          std::vector<vtkMTimeType> before;
          for (const auto& crown : crowns)
            before.push_back(crown->GetMesh()->GetPointData()->GetArray("Distance")->GetMTime());
          const auto start = Clock::now();
          Move();
          const double seconds = Seconds(start, Clock::now());
          coloured = 0;
          for (size_t k = 0; k < crowns.size(); ++k)
            coloured += crowns[k]->GetMesh()->GetPointData()->GetArray("Distance")->GetMTime() != before[k];
          return seconds;
        },
        [&] {
          contact.SetBlocked(true);
          const auto start = Clock::now();
          Move();
          xComputeContact::ComputeDistances(moved, {antagonist.get()}, &contact);
          const double seconds = Seconds(start, Clock::now());
          // Unblocking colours the whole set again: outside the timing.
          contact.SetBlocked(false);
          return seconds;
        },
        oursTimes, referenceTimes);
    benchtiming::ReportRatio(state, oursTimes, referenceTimes);
    state.counters["coloured"] = double(coloured);
    state.counters["crown_triangles"] = double(moved.GetNumberOfCells());
    state.counters["antagonist_triangles"] = double(antagonist->GetNumberOfCells());
    contact.SetContactSource(nullptr, false);
  }
  document.GetObjects().clear();
  *GetInputModeSlot() = nullptr;
  *GetDocumentStateSlot() = nullptr;
  *GetDocumentSlot() = nullptr;
}

BENCHMARK(BM_ContactPairsMoveOneCrown)->UseManualTime()->Iterations(benchtiming::Iterations(15))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
