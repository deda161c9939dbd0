// Merging touching crowns into one bridge, as the crown-and-bridge step does it, against CGAL's
// corefinement alone.
//
// BM_MergeTouchingCrowns: xCrownBridgeReconstruction::MergeTouchingCrowns on three merged crowns
// of about 100,000 triangles each (balls of radius 5 with float points, 8 mm apart, so that
// neighbours overlap): the touching pairs found by the collision pass, the two unions run through
// RunCarveBoolean (operands checked, only the near parts corefined), the bridge object made,
// re-framed, added to the document and selected.  Reference: CGAL's
// corefine_and_compute_union of the same three meshes, already in CGAL surface meshes, first
// with second and the result with the third.  Counter `ratio` is ours / reference of the median
// times; `triangles` the bridge's size.  Aim: ratio <= 1.2.

#include <benchmark/benchmark.h>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <vector>

#include "../kelmocad/core/tests/CADRuntimeFixture.h"
#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xCrownBridgeReconstruction.h"
#include "xMeshLabel.h"
#include "xCgalJudges.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
using Mesh = vltest::CgalMesh;

vtkSmartPointer<vtkPolyData> Crown(double x) {
  // theta x (phi - 2) x 2 + 2 theta triangles: 250 x 202 gives 100,500.
  return benchmeshes::SphereMesh(benchtiming::Sized(250, 24), benchtiming::Sized(202, 20))
      .Radius(5)
      .Centre(x, 0.3, 0.1)
      .Build();
}

void BM_MergeTouchingCrowns(benchmark::State& state) {
  CADRuntimeFixture runtime(false);
  xCrownBridgeReconstruction record("Bridge", "g", 0);
  auto model = std::make_shared<xMeshLabel>("Model", 0, 1, nullptr, false);
  runtime.document->AddObject(model, false);
  record.AddObjectId(1);
  xReconstructionRecord::Teeth teeth;
  for (const char* fdi : {"11", "12", "13"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "g", 0));
  record.AddTeeth(std::move(teeth));
  std::vector<vtkSmartPointer<vtkPolyData>> crowns;
  std::map<int, int> merged;
  for (int k = 0; k < 3; ++k) {
    crowns.push_back(Crown(8.0 * k));
    runtime.document->AddObject(std::make_shared<xMeshLabel>(QString::number(11 + k), 5, 10 + k, crowns.back(), false), false);
    merged[k] = 10 + k;
  }
  record.SetCrownMergedIds(merged);
  runtime.document->SetNextObjectId(100);
  const Mesh cgal0 = cgaljudge::ToMesh(crowns[0]), cgal1 = cgaljudge::ToMesh(crowns[1]), cgal2 = cgaljudge::ToMesh(crowns[2]);

  std::vector<double> ours, reference;
  double triangles = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        const bool ok = record.MergeTouchingCrowns(false);
        const double seconds = Seconds(start, Clock::now());
        if (!ok || record.BridgeMergedIds.size() != 1) state.SkipWithError("the crowns were not merged into one bridge");
        for (std::int32_t id : record.BridgeMergedIds) {
          if (const xVisualObject* bridge = runtime.document->FindObject(id))
            triangles = static_cast<double>(bridge->GetMesh()->GetNumberOfPolys());
          xReconstruction::DeleteObject(id);
        }
        record.BridgeMergedIds.clear();
        return seconds;
      },
      [&] {
        Mesh first = cgal0, second = cgal1, third = cgal2, pair, all;
        const auto start = Clock::now();
        const bool ok = cgaljudge::Union(first, second, pair) &&
                        cgaljudge::Union(pair, third, all);
        const double seconds = Seconds(start, Clock::now());
        if (!ok) state.SkipWithError("the reference union failed");
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = triangles;
}

}  // namespace

BENCHMARK(BM_MergeTouchingCrowns)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(5))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
