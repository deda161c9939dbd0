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

#include <memory>
#include <vector>

#include "../kelmocad/core/tests/CADRuntimeFixture.h"
#include "BenchQt.h"
#include "BenchScrewAccess.h"
#include "xAbutmentBase.h"
#include "xCgalJudges.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xPillar.h"

namespace {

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
  vtkSmartPointer<vtkPolyData> body = benchscrew::Body();  // the channels run from z = -2 to 28
  std::vector<std::unique_ptr<xPillar>> pillars;
  std::vector<benchcgal::Mesh> channels;
  for (double x : {-6.0, 0.0, 6.0}) {
    pillars.push_back(std::make_unique<xPillar>(nullptr, true));
    pillars.back()->GetSlotTransform()->Translate(x, 0.5 * x, 0);
    pillars.back()->Rebuild();
    vtkNew<vtkPolyData> channel;
    pillars.back()->GetMesh(channel);
    channels.push_back(cgaljudge::ToMesh(channel));
  }
  auto label = std::make_shared<xMeshLabel>(QString("36"), xAbutmentBase::kShrinkedKind, 100, body, false);
  runtime.document->AddObject(label, false);
  CutAbutment abutment(nullptr, -1);
  abutment.SetShrinkedId(label->GetId());
  benchscrew::RunVsCgal(state, body, label.get(), channels, [&] {
    bool all = true;
    for (auto& pillar : pillars) all = abutment.CutScrewAccess(pillar.get(), false) && all;
    return all;
  });
}

}  // namespace

BENCHMARK(BM_CutScrewAccessVsCgal)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
