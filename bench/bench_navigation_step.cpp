// One step of a plane pane's navigation column (the "Move Left" and "Move Right" slots in turn,
// each redrawing the pane's view into its picture and painting it) on a 512 x 512 x 400 volume,
// against a bare vtkImageReslice of the same axial plane (Modified and Update) in the same run.
// A held button repeats every millisecond, so one step should cost no more than cutting the
// plane once.  Counter `ratio` is ours / reference of the median times.

#include "PlannerGlobals.h"
#include "TImageType.h"
#include "TMPRZapperToolbar.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TWidget2D.h"

#include "BenchTiming.h"
#include "BenchVolume.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkNew.h>

#include <memory>
#include <vector>

namespace {

using benchvolume::kDims;
using benchvolume::kSpacing;
using benchtiming::Clock;
using benchtiming::Seconds;

benchvolume::Volume& Data() {
  static benchvolume::Volume data([](int i, int j, int k) { return short((i * 7 + j * 13 + k * 29) % 3000 - 1000); },
                                  500, 2000);
  return data;
}

void BM_NavigationPanStep(benchmark::State& state) {
  TRawData* volume = Data().Model();
  xRawDataGlobal = volume;
  TPresenterWindow2D pane;
  pane.resize(560, 540);
  pane.SetShowZappers(true);
  if (!pane.InitPane(AXIAL, volume)) {
    state.SkipWithError("no pane");
    return;
  }
  pane.show();
  QCoreApplication::processEvents();
  auto* column = qobject_cast<TMPRZapperToolbar*>(pane.GetZapperWidget());
  TWidget2D* view = pane.GetWidget2D();
  if (!column || !view) {
    state.SkipWithError("no navigation column");
    return;
  }

  double origin[3];
  for (int i = 0; i < 3; ++i) origin[i] = (kDims[i] - 1) * kSpacing[i] / volume->GetMinSpacing() / 2;
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  vtkNew<vtkImageReslice> reslice;
  reslice->SetInputData(volume->GetImageData());
  reslice->SetResliceAxesDirectionCosines(x, y, z);
  reslice->SetResliceAxesOrigin(origin);
  reslice->SetInterpolationModeToLinear();
  reslice->SetOutputDimensionality(2);
  reslice->SetOutputSpacing(1, 1, 1);
  reslice->AutoCropOutputOn();

  std::vector<double> ours, reference;
  bool left = true;
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (left) column->LeftPress();
    else column->RightPress();
    view->repaint();
    left = !left;
    const double o = Seconds(t0, Clock::now());

    t0 = Clock::now();
    reslice->Modified();
    reslice->Update();
    const double r = Seconds(t0, Clock::now());
    benchmark::DoNotOptimize(reslice->GetOutput()->GetScalarPointer());

    ours.push_back(o);
    reference.push_back(r);
    state.SetIterationTime(o);
  }
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["view_width"] = view->width();
  state.counters["view_height"] = view->height();
  xRawDataGlobal = nullptr;
}

BENCHMARK(BM_NavigationPanStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(41));

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
