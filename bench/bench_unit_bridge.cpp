// A unit bridge of three crowns, as the crown-and-bridge step makes it, against CGAL's union of
// the same solid.
//
// BM_CreateUnitBridge: xUnitBridgePlan::CreateUnitBridge on three ball crowns of about 50,000
// triangles each (radius 5, float points, 0.6 mm apart) with their two connectors shaped
// beforehand (not timed): the four cuts along the connector contours, the bands to the reduced
// connection surfaces and the assembly into one closed surface.  Reference: CGAL's
// corefine_and_compute_union of the three balls with the two full connection tubes closed at
// their ends, all already in CGAL surface meshes, in row order.  Counter `ratio` is ours /
// reference of the median times; `triangles` the bridge's size.  Aim: ratio <= 0.5.

#include <benchmark/benchmark.h>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <memory>
#include <vector>

#include "../kelmocad/core/tests/CADRuntimeFixture.h"
#include "BenchMeshes.h"
#include "BenchQt.h"
#include "BenchTiming.h"
#include "CappedConnectionTube.h"
#include "xCgalJudges.h"
#include "xCrownConnector.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xUnitBridgePlan.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_CreateUnitBridge(benchmark::State& state) {
  CADRuntimeFixture runtime(false);
  const double radius = 5.0, gap = 0.6, step = 2 * radius + gap;
  std::vector<std::shared_ptr<xMeshLabel>> crowns;
  for (int k = 0; k < 3; ++k) {
    // theta x (phi - 2) x 2 + 2 theta triangles: 176 x 144 gives 50,336.
    crowns.push_back(std::make_shared<xMeshLabel>(
        QString::number(11 + k), 5, 10 + k,
        benchmeshes::SphereMesh(benchtiming::Sized(176, 48), benchtiming::Sized(144, 40)).Radius(radius).Centre(k * step, 0, 0).Build(),
        false));
    runtime.document->AddObject(crowns.back(), false);
  }
  std::vector<std::unique_ptr<xCrownConnector>> connectors;
  xUnitBridgePlan::Unit unit;
  for (int k = 1; k < 3; ++k) {
    connectors.push_back(std::make_unique<xCrownConnector>(crowns[k - 1].get(), crowns[k].get()));
    const float left = float((k - 1) * step + radius);
    connectors.back()->ConnectionPoints = {{left, 0, 0}, {left + float(gap / 2), 0, 0}, {left + float(gap), 0, 0}};
    connectors.back()->CenterNormal = {1, 0, 0};
    if (!connectors.back()->Build(1.2f, 1.0f)) state.SkipWithError("a connector could not be shaped");
    unit.push_back(connectors.back().get());
  }
  std::vector<vltest::CgalMesh> parts;
  for (int k = 0; k < 3; ++k) {
    parts.push_back(cgaljudge::ToMesh(crowns[k]->GetMesh()));
    if (k < 2) parts.push_back(vltest::CappedConnectionTube(connectors[k]->ConnectionMesh));
  }

  std::vector<double> ours, reference;
  double triangles = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkPolyData> bridge;
        QString error;
        const auto start = Clock::now();
        xUnitBridgePlan::CreateUnitBridge(unit, bridge, error);
        const double seconds = Seconds(start, Clock::now());
        if (!error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
        triangles = static_cast<double>(bridge->GetNumberOfPolys());
        return seconds;
      },
      [&] {
        std::vector<vltest::CgalMesh> copies = parts;
        vltest::CgalMesh all = copies[0];
        const auto start = Clock::now();
        bool ok = true;
        for (size_t k = 1; k < copies.size() && ok; ++k)
          ok = cgaljudge::Union(all, copies[k], all);
        const double seconds = Seconds(start, Clock::now());
        if (!ok) state.SkipWithError("the reference union failed");
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = triangles;
}

}  // namespace

BENCHMARK(BM_CreateUnitBridge)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
