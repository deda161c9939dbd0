// The frame time of one large triangle mesh in the CAD view (x3DViewWidget: two layers, gradient
// background, the cursor sphere in the overlay, the CAD interactor style), against a plain
// vtkGenericOpenGLRenderWindow with one renderer and the same actor in VTK's own Qt widget, in
// the same run (both without multisampling).  Each frame turns the camera by one degree and
// renders, waiting until OpenGL finished.
//
// BM_CADViewFrame: depth peeling and FXAA off (the aim: at or below 1.3x).
// BM_CADViewFramePeelingFXAA: both on in the CAD view, the reference unchanged (reported only).
// Counters: `ratio` (ours / reference of the median frame times), `ours_ms`, `reference_ms`,
// `triangles`.
//
// The mesh has 1.5 million triangles; in the smoke run of every benchmark
// about 20,000.  Needs an X server: run under xvfb-run.

#include "x3DViewWidget.h"

#include "BenchQt.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

bool SmallMode() { return benchtiming::Smoke(); }

// A sphere of about 1.5 million triangles (2 * n * (n - 2) for n x n segments), 20k when small.
vtkSmartPointer<vtkPolyData> Mesh() {
  vtkNew<vtkSphereSource> sphere;
  const int n = SmallMode() ? 100 : 867;
  sphere->SetThetaResolution(n);
  sphere->SetPhiResolution(n);
  sphere->SetRadius(20);
  sphere->Update();
  return sphere->GetOutput();
}

double Frame(vtkRenderWindow* window, vtkCamera* camera) {
  camera->Azimuth(1.0);
  const auto start = Clock::now();
  window->Render();
  window->WaitForCompletion();
  return Seconds(start, Clock::now());
}

void RunFrames(benchmark::State& state, bool peelingAndFXAA) {
  vtkSmartPointer<vtkPolyData> mesh = Mesh();

  x3DViewWidget view(0);
  view.SetStandalone(true);
  view.SetDepthPeeling(peelingAndFXAA);
  view.SetFXAA(peelingAndFXAA);
  view.resize(kViewWidth, kViewHeight);
  vtkNew<vtkOpenGLPolyDataMapper> oursMapper;
  oursMapper->SetInputData(mesh);
  vtkNew<vtkActor> oursActor;
  oursActor->SetMapper(oursMapper);
  view.AddProp(oursActor, 0);
  view.show();
  benchqt::Settle();
  view.GetRenderer()->ResetCamera();

  QVTKOpenGLNativeWidget plain;
  vtkNew<vtkGenericOpenGLRenderWindow> window;
  // Without multisampling, as the CAD view: both draw the same pixels.
  window->SetMultiSamples(0);
  vtkNew<vtkRenderer> renderer;
  window->AddRenderer(renderer);
  plain.setRenderWindow(window);
  plain.resize(kViewWidth, kViewHeight);
  vtkNew<vtkOpenGLPolyDataMapper> referenceMapper;
  referenceMapper->SetInputData(mesh);
  vtkNew<vtkActor> referenceActor;
  referenceActor->SetMapper(referenceMapper);
  renderer->AddActor(referenceActor);
  renderer->GetActiveCamera()->ParallelProjectionOn();
  plain.show();
  benchqt::Settle();
  renderer->ResetCamera();

  // The first frames upload the mesh; they are left out.
  for (int i = 0; i < 2; ++i) {
    Frame(view.GetRenderWindow(), view.GetCamera());
    Frame(window, renderer->GetActiveCamera());
  }
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state, [&] { return Frame(view.GetRenderWindow(), view.GetCamera()); },
      [&] { return Frame(window, renderer->GetActiveCamera()); }, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = double(mesh->GetNumberOfPolys());
}

void BM_CADViewFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_CADViewFramePeelingFXAA(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_CADViewFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CADViewFramePeelingFXAA)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
