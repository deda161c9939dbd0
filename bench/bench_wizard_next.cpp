// The crown-and-bridge page's Next as the wizard bar runs it, against starting the next step's
// tool alone.
//
// BM_WizardNextRebuildsPanelAndTool: TCrownBridgeWizard::Next from "Insert Directions" (step 1)
// to "Inside Parts" (step 2) on a record over a model of about 300,000 triangles (a UV sphere of
// radius 10 with float points): the step check, the step change (which ends the running tool),
// the old panel deleted, the record refreshed, the new step's title and panel built and shown,
// and the panel's show starting the crown bottoms tool (45) on the record.  Back (untimed) returns
// to step 1 before the next iteration.  Reference, in the same run: xInputMode::SetTool of tool
// 45 with the same bag ("Reconstruction"), from no tool.  Counter `ratio` is ours / reference of
// the median times, `triangles` the model's size.  Aim: ratio <= 1.2 and Next under 100 ms.

#include <benchmark/benchmark.h>

#include <QLabel>
#include <QWidget>

#include <memory>

#include "../kelmocad/core/tests/CADRuntimeFixture.h"
#include "BenchMeshes.h"
#include "BenchQt.h"
#include "BenchTiming.h"
#include "TCrownBridgeWizard.h"
#include "TSingleToolStepWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kInsideParts = 2;
constexpr int kCrownBottomsTool = 45;

void BM_WizardNextRebuildsPanelAndTool(benchmark::State& state) {
  // The module's own document takes the current slot when the module first comes to be (the
  // page's tool panel asks for it): before the benchmark's runtime.
  xKelmoCAD::Instance();
  CADRuntimeFixture runtime;
  InstallToolFactory(runtime.mode.get());
  // theta x (phi - 2) x 2 + 2 theta triangles: 500 x 302 gives 301,000.
  vtkSmartPointer<vtkPolyData> mesh =
      benchmeshes::SphereMesh(benchtiming::Sized(500, 40), benchtiming::Sized(302, 22)).Build();
  const int modelId = runtime.document->NextObjectId();
  runtime.document->AddObject(std::make_shared<xMeshLabel>("Model", 0, modelId, mesh, false), false);
  auto owned = std::make_unique<xCrownBridgeReconstruction>("C&B", "", 0);
  owned->AddObjectId(modelId);
  xReconstructionRecord::Teeth teeth;
  for (int tooth : {4, 5, 6}) teeth.push_back(std::make_unique<xToothInfo>(1, tooth, "", 0));
  owned->AddTeeth(std::move(teeth));
  xCrownBridgeReconstruction* record = owned.get();
  runtime.document->GetReconstructions().push_back(std::move(owned));
  runtime.document->GetReconstructionSelection() = {record};
  record->SetWizardStep(1);

  QWidget window;
  auto* title = new QLabel(&window);
  title->setObjectName(QStringLiteral("vlInfoTitle"));
  auto* wizard = new TCrownBridgeWizard(&window);
  window.show();
  wizard->show();
  benchqt::Settle();

  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        int page = -1;
        const auto start = Clock::now();
        const bool moved = wizard->Next(page, 0);
        const double seconds = Seconds(start, Clock::now());
        auto* panel = qobject_cast<TSingleToolStepWidget*>(wizard->GetStepPanel());
        if (!moved || record->GetWizardStep() != kInsideParts || !panel ||
            runtime.mode->GetToolId() != kCrownBottomsTool)
          state.SkipWithError("Next did not show the inside parts with the crown bottoms tool");
        wizard->Back(page);
        return seconds;
      },
      [&] {
        runtime.mode->SetTool(0);
        xObject bag;
        bag.SetProperty("Reconstruction", vl::cad::AddressParam(record));
        const auto start = Clock::now();
        runtime.mode->SetTool(kCrownBottomsTool, nullptr, &bag);
        const double seconds = Seconds(start, Clock::now());
        if (runtime.mode->GetToolId() != kCrownBottomsTool) state.SkipWithError("the crown bottoms tool did not start");
        runtime.mode->SetTool(0);
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = static_cast<double>(mesh->GetNumberOfPolys());
  runtime.mode->SetTool(0);
  delete wizard;
}

}  // namespace

BENCHMARK(BM_WizardNextRebuildsPanelAndTool)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(15))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunBenchmarksAnsweringBoxes(argc, argv); }
