// One "Brightness" step of the pano layer step: the level moves by the row's single step (50)
// and the visible 2D views of a 512 x 512 x 400 CBCT (the axial, coronal and sagittal slices,
// each in a view of 512 x 512 pixels) take the new window and show it, as the pano layer step
// does for each view of the contrast control (SetWindowLevel, the presenter's RenderWindow,
// Draw).  The reference maps the same three slices through vtkImageMapToWindowLevelColors (RGBA)
// with the same window in the same run.
// Counter `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`);
// `mismatch` is the share of slice pixels whose grey differs from the reference's by more than 1.

#include "PlannerGlobals.h"
#include "T2DProvider.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TRawData.h"
#include "TWidget2D.h"

#include "BenchTiming.h"
#include "BenchVolume.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <vtkImageData.h>
#include <vtkImageMapToWindowLevelColors.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr double kWidth = 4000;
constexpr double kLevels[2] = {1000, 1050};
constexpr int kViewSize = 512;

struct Fixture {
  Fixture()
      : data([](int i, int j, int k) { return short(((i * 7 + j * 13 + k * 29) % 3000) - 1000); }, 1000, 4000) {
    xRawDataGlobal = data.Model();
    const int types[3] = {AXIAL, CORONAL, SAGITTAL};
    for (int v = 0; v < 3; ++v) {
      views[v] = std::make_unique<TWidget2D>(nullptr, Qt::WindowFlags(), data.Model());
      views[v]->SetGeometry(0, 0, kViewSize, kViewSize);
      views[v]->SetImageType(types[v]);
      views[v]->show();
      views[v]->SetWindowLevel(kWidth, kLevels[0]);
      views[v]->Render();
    }
  }

  // Made on first use; main deletes it while the application still exists.
  static std::unique_ptr<Fixture>& Instance() {
    static std::unique_ptr<Fixture> fixture;
    return fixture;
  }
  static Fixture& Get() {
    if (!Instance()) Instance() = std::make_unique<Fixture>();
    return *Instance();
  }

  benchvolume::Volume data;
  std::array<std::unique_ptr<TWidget2D>, 3> views;
};

void BM_PanoBrightnessStep(benchmark::State& state) {
  Fixture& f = Fixture::Get();

  // The reference over each view's current slice values.
  std::vector<vtkSmartPointer<vtkImageData>> slices;
  std::vector<vtkSmartPointer<vtkImageMapToWindowLevelColors>> maps;
  for (auto& view : f.views) {
    T2DProvider* provider = view->GetProvider();
    auto slice = vtkSmartPointer<vtkImageData>::New();
    slice->SetDimensions(provider->GetWidth(), provider->GetHeight(), 1);
    slice->AllocateScalars(VTK_SHORT, 1);
    const short* values = provider->GetImageData();
    std::copy(values, values + size_t(provider->GetWidth()) * provider->GetHeight(),
              static_cast<short*>(slice->GetScalarPointer()));
    auto map = vtkSmartPointer<vtkImageMapToWindowLevelColors>::New();
    map->SetInputData(slice);
    map->SetOutputFormatToRGBA();
    map->SetWindow(kWidth);
    slices.push_back(slice);
    maps.push_back(map);
  }

  int step = 0, referenceStep = 0;
  std::vector<double> ours, reference, windowing;
  benchtiming::RunAlternating(
      state,
      [&] {
        const double level = kLevels[++step % 2];
        const auto t0 = Clock::now();
        for (auto& view : f.views) {
          view->SetWindowLevel(kWidth, level);
          view->GetPresenter()->RenderWindow();
        }
        const auto t1 = Clock::now();
        for (auto& view : f.views) view->Draw(0);
        windowing.push_back(Seconds(t0, t1));
        return Seconds(t0, Clock::now());
      },
      [&] {
        const double level = kLevels[++referenceStep % 2];
        const auto t0 = Clock::now();
        for (auto& map : maps) {
          map->SetLevel(level);
          map->Modified();
          map->Update();
        }
        return Seconds(t0, Clock::now());
      },
      ours, reference);
  // Both sides end on the same level.
  if (step % 2 != referenceStep % 2) state.SkipWithError("the two sides ended on different levels");

  // Our windowed slices against the reference's greys.
  long differ = 0, total = 0;
  for (size_t v = 0; v < f.views.size(); ++v) {
    T2DProvider* provider = f.views[v]->GetProvider();
    const QImage* shown = provider->GetImage();
    const auto* rgba = static_cast<const unsigned char*>(maps[v]->GetOutput()->GetScalarPointer());
    const int w = provider->GetWidth(), h = provider->GetHeight();
    if (!shown || shown->width() != w || shown->height() != h) {
      state.SkipWithError("no windowed slice");
      return;
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        differ += std::abs(qGray(shown->pixel(x, y)) - int(rgba[4 * (size_t(y) * w + x)])) > 1;
    total += long(w) * h;
  }
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["mismatch"] = total ? double(differ) / double(total) : 1.0;
  state.counters["views"] = double(f.views.size());
  // Of ours: the windowing of the three slices (the rest is composing the views' frames).
  state.counters["window_ms"] = 1000.0 * benchtiming::Median(windowing);
  state.counters["window_ratio"] = benchtiming::Median(windowing) / benchtiming::Median(reference);
}

BENCHMARK(BM_PanoBrightnessStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(31));

}  // namespace

int main(int argc, char** argv) {
  // The views are widgets: an application on the offscreen platform unless one is chosen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Fixture::Instance().reset();
  benchmark::Shutdown();
  return 0;
}
