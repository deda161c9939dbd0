// The waxup bridge's screw channels cut through its stitched waxup.
//
// BM_WaxupBridgeCutScrewAccessVsCgal: ours is xWaxupBridgeReconstruction::CutScrewAccess with
// three pillars (each channel subtracted in the "Screw Access" boolean, the label's mesh replaced,
// the points on the channels protected) on a closed waxup of about 200,000 triangles that all
// three channels cross; the reference is CGAL's corefine_and_compute_difference of the same body
// and the same three channels in turn, both already CGAL surface meshes outside its time.
// Counter `ratio` is ours / reference of the median times; the aim is at or below 1.1.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <memory>
#include <vector>

#include "../kelmocad/core/tests/CADRuntimeFixture.h"
#include "BenchQt.h"
#include "BenchCgalDifference.h"
#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xCgalMeshes.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xWaxupBridgeReconstruction.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_WaxupBridgeCutScrewAccessVsCgal(benchmark::State& state) {
  CADRuntimeFixture runtime;
  // theta x (phi - 2) x 2 triangles: 317 x 317 gives 199,710; the channels run from z = 0 to 28.
  vtkSmartPointer<vtkPolyData> body = benchmeshes::SphereMesh(benchtiming::Sized(317, 32), benchtiming::Sized(317, 24))
                                          .Radius(12)
                                          .Centre(0, 0, 13)
                                          .DoublePoints()
                                          .Build();
  xWaxupBridgeReconstruction record("Bridge", "{lib}", 3);
  std::vector<benchcgal::Mesh> channels;
  int tooth = 0;
  for (double x : {-6.0, 0.0, 6.0}) {
    auto pillar = std::make_shared<xPillar>(nullptr, true);
    pillar->GetTransform()->Translate(x, 0.5 * x, 0);
    record.Pillars[tooth++] = pillar;
    vtkNew<vtkPolyData> slot;
    pillar->GetStraightSlotMesh(slot);
    vtkNew<vtkTransformPolyDataFilter> move;
    move->SetInputData(slot);
    move->SetTransform(pillar->GetTransform());
    move->Update();
    channels.push_back(vltest::ToCgalMesh(move->GetOutput()));
  }
  const benchcgal::Mesh cgalBody = vltest::ToCgalMesh(body);
  auto label = std::make_shared<xMeshLabel>(QString("Bridge"), 8, 100, body, false);
  runtime.document->AddObject(label, false);
  double triangles = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        label->SetMesh(body, false);
        const auto start = Clock::now();
        if (!record.CutScrewAccess(label->GetId())) state.SkipWithError("a cut failed");
        const double seconds = Seconds(start, Clock::now());
        triangles = double(label->GetNumberOfCells());
        return seconds;
      },
      [&] {
        benchcgal::Mesh current = cgalBody;
        std::vector<benchcgal::Mesh> tools = channels;
        const auto start = Clock::now();
        for (benchcgal::Mesh& tool : tools) {
          benchcgal::Mesh out;
          if (!CGAL::Polygon_mesh_processing::corefine_and_compute_difference(current, tool, out))
            state.SkipWithError("the reference difference failed");
          current = std::move(out);
        }
        return Seconds(start, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles_in"] = double(body->GetNumberOfPolys());
  state.counters["triangles_out"] = triangles;
}

}  // namespace

BENCHMARK(BM_WaxupBridgeCutScrewAccessVsCgal)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
