// The implant report's data pass (TItem3DCollection::ExportReportData: the 3D view turned for the
// report, its five overview pictures and the planning-scheme positions, the data file written and
// the view given back) per picture it stores, against one plain render of the same volume in the
// same off-screen vtkRenderWindow with its pixels read back, in the same run.  The scene is a
// rendered bone ball of 256 x 256 x 200 voxels (64 x 64 x 48 in a smoke run) in a 600 x 566
// window, the 900 : 850 the pass asks for; each iteration runs both sides, in alternating order.
//
// Counters: `ratio` (ours per picture / reference, medians), `ours_ms` (per picture),
// `reference_ms`, `pictures` (the pictures the data file holds).
//
// Needs an X server (the views render through OpenGL): run under xvfb-run.

#include "../planner/scene/tests/FakePlannerServices.h"
#include "CXml.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "TItem3DCollection.h"
#include "TPresenter3D.h"
#include "TRawData.h"
#include "x3DEngine.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr double kSpacing[3] = {0.3, 0.3, 0.3};
constexpr int kWindowWidth = 600;
constexpr int kWindowHeight = 566;

// A bone ball in air, with a little texture.
class BallVolume {
 public:
  explicit BallVolume(const int dims[3]) {
    for (int i = 0; i < 3; ++i) size[i] = dims[i];
    const std::size_t count = std::size_t(size[0]) * size[1] * size[2];
    voxels.reset(new short[count]);
    const double c[3] = {(size[0] - 1) / 2.0, (size[1] - 1) / 2.0, (size[2] - 1) / 2.0};
    const double r = 0.4 * size[2];
    for (int k = 0; k < size[2]; ++k)
      for (int j = 0; j < size[1]; ++j)
        for (int i = 0; i < size[0]; ++i) {
          const double d2 = (i - c[0]) * (i - c[0]) + (j - c[1]) * (j - c[1]) + (k - c[2]) * (k - c[2]);
          voxels[std::size_t(i) + std::size_t(size[0]) * (j + std::size_t(size[1]) * k)] =
              d2 <= r * r ? short(1500 + (i * 7 + j * 13 + k * 29) % 500) : short(-1000);
        }
    positions.assign(3 * size[2], 0.0);
    for (int k = 0; k < size[2]; ++k) positions[2 * size[2] + k] = k * kSpacing[2];
    model = std::make_unique<TRawData>(voxels.get(), size, kSpacing, orientation, positions.data(), 500, 2000);
  }
  TRawData* Model() const { return model.get(); }

 private:
  int size[3] = {0, 0, 0};
  std::unique_ptr<short[]> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> model;
};

// The main window as the pass sees it: its 3D view is the presenter, also for the report pictures.
class ReportServices : public scenetest::FakePlannerServices {
 public:
  TPresenter3D* reportWindow = nullptr;
  TPresenter3D* GetReportRenderWindow(const QString&, const QColor&) override { return reportWindow; }
};

class Collection : public TItem3DCollection {};

int StoredPictures(const QString& path) {
  CXml store;
  if (store.LoadFromFile(path) != 0) return 0;
  int count = 0;
  for (const char* key : {"FRONTAL", "OCCUSAL", "RIGHT", "LEFT", "PLANNING_SCHEME::IMAGE", "CPR_IMAGE"})
    count += store.HasTag(key) ? 1 : 0;
  return count;
}

void BM_ReportPassPerPicture(benchmark::State& state) {
  GlobalSettingsOpen();
  const int full[3] = {256, 256, 200};
  const int smoke[3] = {64, 64, 48};
  BallVolume volume(benchtiming::Smoke() ? smoke : full);
  xRawDataGlobal = volume.Model();
  x3DEngine engine(volume.Model());
  x3DEngineGlobal = &engine;
  QTemporaryDir folder;
  {
    vtkNew<vtkRenderWindow> window;
    window->SetOffScreenRendering(1);
    window->SetSize(kWindowWidth, kWindowHeight);
    TPresenter3D presenter(volume.Model());
    presenter.SetVTKRenderWindow(window);
    presenter.InitVolume();
    presenter.ApplyDefaultTransferFunction();
    presenter.SetFrontalView(1, false);
    presenter.ResetCamera();
    presenter.RenderHighQuality(true);

    ReportServices services;
    Collection collection;
    services.item3DCollection = &collection;
    services.renderWindow = &presenter;
    services.reportWindow = &presenter;
    services.plannerDataFolder = folder.path() + "/";

    int pictures = 0;
    std::vector<double> oursTimes, referenceTimes;
    const auto oursSide = [&] {
      const auto start = Clock::now();
      const QString path = collection.ExportReportData();
      const double seconds = Seconds(start, Clock::now());
      pictures = StoredPictures(path);
      if (pictures == 0) {
        state.SkipWithError("the pass stored no pictures");
        return seconds;
      }
      return seconds / pictures;
    };
    // The reference frames the volume as the pass's pictures do (its parallel scale) and turns to
    // another of their views each time, so the renderer never shows a kept image again.
    double extent[3] = {0, 0, 0};
    volume.Model()->GetModelExtent(extent);
    const double scale =
        std::trunc(kWindowHeight / 2.0) * TItem3DCollection::ReportZoomFactor(extent[0], kWindowHeight, 50);
    int view = 0;
    const auto referenceSide = [&] {
      // The camera moves without asking for a merged frame: none waits for the pass to draw.
      presenter.SetRenderUpdate(0);
      const int direction = view % 2 ? -1 : 1;
      if (view++ % 4 < 2) {
        presenter.SetFrontalView(direction, false);
      } else {
        presenter.SetOcclusalView(direction, false);
      }
      presenter.SetParallelScale(scale);
      presenter.ResetCameraClippingRange();
      presenter.SetRenderUpdate(1);
      const auto start = Clock::now();
      window->Render();
      vtkNew<vtkUnsignedCharArray> rgba;
      window->GetRGBACharPixelData(0, 0, kWindowWidth - 1, kWindowHeight - 1, 1, rgba);
      return Seconds(start, Clock::now());
    };
    benchtiming::RunAlternating(state, oursSide, referenceSide, oursTimes, referenceTimes);
    benchtiming::ReportRatio(state, oursTimes, referenceTimes);
    state.counters["pictures"] = pictures;
    presenter.SetVTKRenderWindow(nullptr);
  }
  x3DEngineGlobal = nullptr;
  xRawDataGlobal = nullptr;
  CloseGlobalSettings();
}

BENCHMARK(BM_ReportPassPerPicture)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchtiming::Iterations(8));

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
