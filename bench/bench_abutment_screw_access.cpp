// The screw channels cut through a restoration-sized body.
//
// BM_CutScrewAccessVsCgal: ours is CutScrewAccess of three pillars in turn (each the boolean, the
// largest part kept, the label's mesh replaced and its protection marked) on a closed body of
// about 200,000 triangles that all three channels cross; the reference is CGAL's
// corefine_and_compute_difference of the same body and the same three channels in turn, both
// already CGAL surface meshes outside its time.  Counter `ratio` is ours / reference of the median
// times; the aim is at or below 1.1.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <array>
#include <memory>
#include <vector>

#include "../kelmocad/core/tests/CADRuntimeFixture.h"
#include "BenchQt.h"
#include "BenchCgalDifference.h"
#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xAbutmentBase.h"
#include "xCgalMeshes.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xPillar.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// The base with the least frame; the bench only cuts.
class CutAbutment : public xAbutmentBase {
 public:
  using xAbutmentBase::xAbutmentBase;
  vtkTransform* GetTransform(bool) const override { return GetWorkLabel()->GetTransform(); }
  void SetTransform(vtkTransform*, int) override {}
  void GetCenter(double out[3]) const override { out[0] = out[1] = out[2] = 0.0; }
  std::shared_ptr<xMeshLabel> CreateAbutmentLabel() override { return nullptr; }
};

void BM_CutScrewAccessVsCgal(benchmark::State& state) {
  CADRuntimeFixture runtime;
  // theta x (phi - 2) x 2 triangles: 317 x 317 gives 199,710; the channels run from z = -2 to 28.
  vtkSmartPointer<vtkPolyData> body = benchmeshes::SphereMesh(benchtiming::Sized(317, 32), benchtiming::Sized(317, 24))
                                          .Radius(12)
                                          .Centre(0, 0, 13)
                                          .DoublePoints()
                                          .Build();
  std::vector<std::unique_ptr<xPillar>> pillars;
  std::vector<benchcgal::Mesh> channels;
  for (double x : {-6.0, 0.0, 6.0}) {
    pillars.push_back(std::make_unique<xPillar>(nullptr, true));
    pillars.back()->GetSlotTransform()->Translate(x, 0.5 * x, 0);
    pillars.back()->Rebuild();
    vtkNew<vtkPolyData> channel;
    pillars.back()->GetMesh(channel);
    channels.push_back(vltest::ToCgalMesh(channel));
  }
  const benchcgal::Mesh cgalBody = vltest::ToCgalMesh(body);
  auto label = std::make_shared<xMeshLabel>(QString("36"), xAbutmentBase::kShrinkedKind, 100, body, false);
  runtime.document->AddObject(label, false);
  CutAbutment abutment(nullptr, -1);
  abutment.SetShrinkedId(label->GetId());
  double triangles = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        label->SetMesh(body, false);
        const auto start = Clock::now();
        for (auto& pillar : pillars)
          if (!abutment.CutScrewAccess(pillar.get(), false)) state.SkipWithError("a cut failed");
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

BENCHMARK(BM_CutScrewAccessVsCgal)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
