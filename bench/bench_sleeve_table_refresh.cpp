// A refresh of the sleeve table with apply (FillTable(true)) on a plan of 20 implants in a row in
// the planner window of the real create entry: every row is built, its sleeve entry chosen and
// applied to the implant (whose shown sleeve is rebuilt), and the plan checked for collisions.
// Neighbouring implants stand close enough to touch or come too near.  The reference is one
// TItem3DCollection::CheckCollisions of the same plan, in the same run.
// Counter `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`);
// `mismatch` counts the implants whose collision state after the refresh differs from the state
// the reference's check leaves (0 expected).
// Needs an X server (run under xvfb-run): the sleeves' meshes are made for the 3D view.

#include "DataFolder.h"
#include "MessageSink.h"
#include "PlannerModule.h"
#include "TImplant.h"
#include "ImplantLibraryRun.h"
#include "TItem3DCollection.h"
#include "TMainToolbar.h"
#include "TTabContentSleeves.h"
#include "TfrmMainForm.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kImplants = 20;

// A 200 x 60 x 60 volume of 0.5 mm voxels (a voxel is a model unit) with grey values rising
// along every axis.
struct Volume {
  int dims[3] = {200, 60, 60};
  double spacing[3] = {0.5, 0.5, 0.5};
  double direction[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<short> voxels;
  std::vector<double> positions;
  Volume() {
    for (int k = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i) voxels.push_back(short(-500 + 10 * i + 20 * j + 5 * k));
    positions.assign(size_t(3 * dims[2]), 0.0);
    for (int k = 0; k < dims[2]; ++k) positions[size_t(2 * dims[2] + k)] = k * spacing[2];
  }
};

std::vector<int> States(const std::vector<TImplant*>& implants) {
  std::vector<int> states;
  for (TImplant* implant : implants) states.push_back(implant->GetCollisionStatus());
  return states;
}

void BM_SleeveTableRefresh(benchmark::State& state) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  QSettings* library = frmmainform->mainToolbar->ImplantSleeveLibrary();
  library->beginGroup("Guide__5mm");
  for (const auto& [key, value] : {std::pair<const char*, const char*>{"dExtSleeve", "5"}, {"dIntSleeve", "4.2"},
                                   {"lSlSleeve", "4"}, {"hSlSleeve", "3"}, {"drillLengthSleeve", "20"},
                                   {"reductionSystemSleeve", "0"}})
    library->setValue(key, value);
  library->endGroup();
  library->sync();

  // Implants 3.5 mm apart along x, their sleeves shown as in a guide plan.
  std::vector<TImplant*> implants;
  for (int i = 0; i < kImplants; ++i) {
    const double centre[3] = {16 + 7.0 * i, 30, 30};
    TImplant* implant = items->AddImplantAtPoint(centre, nullptr);
    if (!implant) {
      state.SkipWithError("no implant placed");
      return;
    }
    implant->SetName(QString::number(11 + i));
    implant->SetSleeveName("Guide__5mm");
    implant->UpdateSleeve(1, 1);
    implants.push_back(implant);
  }
  TTabContentSleeves table;
  table.resize(1200, 600);
  table.FillTable(true);  // warms both sides' box trees

  std::vector<double> ours, reference;
  std::vector<int> ourStates, referenceStates;
  const auto oursSide = [&]() {
    const auto start = Clock::now();
    table.FillTable(true);
    const double seconds = Seconds(start, Clock::now());
    ourStates = States(implants);
    return seconds;
  };
  const auto referenceSide = [&]() {
    const auto start = Clock::now();
    items->CheckCollisions(nullptr, 0);
    const double seconds = Seconds(start, Clock::now());
    referenceStates = States(implants);
    return seconds;
  };
  benchtiming::RunAlternating(state, oursSide, referenceSide, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  int mismatch = 0, flagged = 0;
  for (size_t i = 0; i < implants.size(); ++i) {
    mismatch += ourStates[i] != referenceStates[i] ? 1 : 0;
    flagged += (referenceStates[i] & (TImplant::kStatusTouch | TImplant::kStatusTooNear)) != 0 ? 1 : 0;
  }
  state.counters["mismatch"] = mismatch;
  state.counters["flagged"] = flagged;
}
BENCHMARK(BM_SleeveTableRefresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(15));

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir data;
  qputenv("VARNOLITH_DATA_DIR", data.path().toLocal8Bit());
  // Warnings and questions answer OK at once; a placement takes the entry the library opened on.
  vl::SetMessageSink([](const vl::MessageRequest&) { return int(QMessageBox::Ok); });
  SetImplantLibraryRunner([](const TImplantParameters& preset) {
    const QList<TImplantParameters> catalogue = ParametricImplantCatalogue();
    for (const TImplantParameters& entry : catalogue)
      if (entry.implantName == preset.implantName) return entry;
    return catalogue.first();
  });
  Volume volume;
  if (xCreate(volume.voxels.data(), volume.dims, volume.spacing, volume.direction, volume.positions.data(), 700, 2400,
              AppDataFolder().toLocal8Bit().constData(), nullptr, 0, nullptr) != 1)
    return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete frmmainform;
  return 0;
}
