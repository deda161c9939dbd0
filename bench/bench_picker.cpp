// The tools' picker (xPicker::Pick) over a mesh of about 300,000 triangles in the CAD 3D view,
// against VTK's own pair for the same answer - a vtkPropPicker picking from the same list and a
// vtkWorldPointPicker for the world point - at the same pixels of the same view, in the same run.
// The pixels alternate between the mesh and the empty background around it.
//
// BM_PickerPick: counters `ratio` (ours / reference of the median times of one pick), `ours_ms`,
// `reference_ms`, `triangles` (the aim: at or below 1.1x).  In the smoke run the mesh has about
// 20,000 triangles.  Needs an OpenGL display (run under xvfb-run); without one it reports
// `skipped` = 1 and measures nothing.

#include "x3DViewWidget.h"
#include "xPicker.h"

#include "BenchMeshes.h"
#include "BenchQt.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkActor.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkPolyData.h>
#include <vtkPropPicker.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkWorldPointPicker.h>

#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

bool HasOpenGL() {
  QOpenGLContext context;
  if (!context.create()) return false;
  QOffscreenSurface surface;
  surface.create();
  return context.makeCurrent(&surface);
}

void BM_PickerPick(benchmark::State& state) {
  if (!HasOpenGL()) {
    for (auto _ : state) state.SetIterationTime(1e-9);
    state.counters["skipped"] = 1;
    return;
  }
  const int n = benchtiming::Smoke() ? 100 : 388;  // 2 n (n - 2) triangles
  vtkSmartPointer<vtkPolyData> sphere = benchmeshes::SphereMesh(n, n).Radius(20).Build();

  x3DViewWidget view(0);
  view.SetStandalone(true);
  view.resize(600, 400);
  vtkNew<vtkOpenGLPolyDataMapper> mapper;
  mapper->SetInputData(sphere);
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  view.AddProp(actor, 0);
  view.show();
  benchqt::Settle();
  view.GetRenderer()->ResetCamera();
  view.GetRenderWindow()->Render();
  benchqt::Settle();

  xPicker picker;
  picker.AddActor(actor);
  vtkNew<vtkPropPicker> props;
  props->PickFromListOn();
  props->AddPickList(actor);
  vtkNew<vtkWorldPointPicker> world;
  vtkRenderer* renderer = view.GetRenderer();

  // On the sphere and beside it, in turn.
  const int pixels[][2] = {{300, 200}, {40, 30}, {320, 220}, {560, 380}, {280, 180}, {20, 200}};
  size_t next = 0;
  const auto ours = [&] {
    const int* p = pixels[next % std::size(pixels)];
    const auto start = Clock::now();
    benchmark::DoNotOptimize(picker.Pick(p[0], p[1], &view));
    return Seconds(start, Clock::now());
  };
  const auto reference = [&] {
    const int* p = pixels[next++ % std::size(pixels)];
    const auto start = Clock::now();
    benchmark::DoNotOptimize(props->Pick(p[0], p[1], 0, renderer));
    world->Pick(p[0], p[1], 0, renderer);
    return Seconds(start, Clock::now());
  };
  for (int i = 0; i < 2; ++i) {
    ours();
    reference();
  }
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(state, ours, reference, oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["triangles"] = double(sphere->GetNumberOfPolys());
}

BENCHMARK(BM_PickerPick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
