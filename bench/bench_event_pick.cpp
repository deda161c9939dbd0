// The pick tool's event pick (xPickWidget::UpdateEventPick: the prop and the surface point under
// the pointer, through the pick list's cached cell locators) on a scan of about 300,000 triangles
// in the CAD 3D view, against VTK's vtkCellPicker picking at the same pixels in the same renderer,
// in the same run.  Both must name the same actor at every pixel.
//
// BM_EventPick: one sample picks at 16 pixels over the scan and beside it.  Counters: `ratio`
// (ours / reference of the median sample times), `ours_ms`, `reference_ms` (per pick),
// `triangles`.  The aim: at or below 1.0x and under 16 ms per pick.
//
// The smoke run uses about 20,000 triangles.  Needs an X server: run under xvfb-run; without a
// display it says so and runs nothing.

#include "x3DViewWidget.h"
#include "xPickWidget.h"

#include "BenchMeshes.h"
#include "BenchQt.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkActor.h>
#include <vtkCellPicker.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// A sphere of 2 n (n - 2) triangles: about 302,000 for n = 390 (20,000 when small).
vtkSmartPointer<vtkPolyData> Scan() {
  const int n = benchtiming::Sized(390, 100);
  return benchmeshes::SphereMesh(n, n).Radius(20).Build();
}

void BM_EventPick(benchmark::State& state) {
  vtkSmartPointer<vtkPolyData> mesh = Scan();
  x3DViewWidget view(0);
  view.SetStandalone(true);
  view.resize(800, 600);
  vtkNew<vtkOpenGLPolyDataMapper> mapper;
  mapper->SetInputData(mesh);
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  view.AddProp(actor, 0);
  view.show();
  benchqt::Settle();
  view.GetRenderer()->ResetCamera();
  view.GetRenderWindow()->Render();

  xPickWidget pick;
  pick.AddToPickList(actor);
  std::vector<std::array<int, 2>> pixels;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) pixels.push_back({100 + 200 * i, 75 + 150 * j});

  vtkNew<vtkCellPicker> reference;
  reference->SetTolerance(0.0005);
  // The first picks build our locator; both sides must agree on every pixel.
  for (const auto& p : pixels) {
    pick.UpdateEventPick(p[0], p[1], &view);
    const bool hit = reference->Pick(p[0], p[1], 0, view.GetRenderer()) != 0;
    if (pick.GetEventPickActor() != (hit ? reference->GetActor() : nullptr)) {
      state.SkipWithError("the event pick and the cell picker name different actors");
      return;
    }
  }
  const auto ours = [&] {
    const auto start = Clock::now();
    for (const auto& p : pixels) pick.UpdateEventPick(p[0], p[1], &view);
    return Seconds(start, Clock::now()) / double(pixels.size());
  };
  const auto theirs = [&] {
    const auto start = Clock::now();
    for (const auto& p : pixels) reference->Pick(p[0], p[1], 0, view.GetRenderer());
    return Seconds(start, Clock::now()) / double(pixels.size());
  };
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(state, ours, theirs, oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["triangles"] = double(mesh->GetNumberOfPolys());
}

BENCHMARK(BM_EventPick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(20));

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if ((!display || !*display) && !(platform && *platform)) {
    std::puts("bench_event_pick: no display; run it under xvfb-run. Nothing measured.");
    return 0;
  }
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
