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
#include "BenchScrewAccess.h"
#include "xCgalJudges.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xWaxupBridgeReconstruction.h"

namespace {

void BM_WaxupBridgeCutScrewAccessVsCgal(benchmark::State& state) {
  CADRuntimeFixture runtime;
  vtkSmartPointer<vtkPolyData> body = benchscrew::Body();  // the channels run from z = 0 to 28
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
    channels.push_back(cgaljudge::ToMesh(move->GetOutput()));
  }
  auto label = std::make_shared<xMeshLabel>(QString("Bridge"), 8, 100, body, false);
  runtime.document->AddObject(label, false);
  benchscrew::RunVsCgal(state, body, label.get(), channels, [&] { return record.CutScrewAccess(label->GetId()); });
}

}  // namespace

BENCHMARK(BM_WaxupBridgeCutScrewAccessVsCgal)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
