// One move of the MPR centre in the CAD's axial MPR view (xMPRViewWidget on xMPRData: the plane
// moves, the view hears of it, places its indicators, keeps its fit and renders its slice through
// vtkImageResliceMapper), against bare vtkImageReslice on the same plane (axes from the plane,
// the image's own sampling, linear interpolation) shown by a vtkImageActor in a plain VTK Qt
// widget of the same size, in the same run.  Each side moves the slice by one voxel and renders,
// waiting until OpenGL finished.  Our side draws its slice indicators too (two lines, four
// spheres, eight hotspot pictures), which the reference has none of.
//
// BM_CADMPRMove: depth peeling and FXAA off in the MPR view (the aim: at or below 1.1x).
// BM_CADMPRMoveSliceOnly: as BM_CADMPRMove with the indicators taken out of the view: the
// reslice and its display alone (reported only).
// BM_CADMPRMovePeelingFXAA: the view's defaults (both on), the reference unchanged (reported only).  Counters: `ratio` (ours / reference of the median move
// times), `ours_ms`, `reference_ms`.  The CT is 320 x 320 x 240 shorts (64 x 64 x 48 in the smoke
// run).  Needs an X server: run under xvfb-run.

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMPRData.h"
#include "xMPRViewWidget.h"

#include "BenchQt.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>

#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kViewSize = 512;

vtkSmartPointer<vtkImageData> CT() {
  const int n = benchtiming::Sized(320, 64), depth = benchtiming::Sized(240, 48);
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(n, n, depth);
  image->SetSpacing(0.3, 0.3, 0.3);
  image->AllocateScalars(VTK_SHORT, 1);
  auto* v = static_cast<short*>(image->GetScalarPointer());
  for (int z = 0; z < depth; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) v[x + n * (y + n * z)] = short(((x ^ y) & 63) * 20 + z * 4 - 600);
  return image;
}

double Render(vtkRenderWindow* window) {
  window->Render();
  window->WaitForCompletion();
  return 0.0;
}

void RunMoves(benchmark::State& state, bool peelingAndFXAA, bool indicators) {
  vtkSmartPointer<vtkImageData> ct = CT();
  // The runtime the view listens to: the input mode carries the plane notification.
  xDocument document;
  xDocumentState documentState;
  xInputMode mode;
  *GetDocumentSlot() = &document;
  *GetDocumentStateSlot() = &documentState;
  *GetInputModeSlot() = &mode;
  auto mpr = std::make_unique<xMPRData>();
  mpr->SetImage(ct, 2000, 500);
  *GetVolumePropSlot() = mpr.get();

  double bounds[6];
  ct->GetBounds(bounds);
  const double step = ct->GetSpacing()[2];
  {
    xMPRViewWidget view(3);
    view.SetDepthPeeling(peelingAndFXAA);
    view.SetFXAA(peelingAndFXAA);
    if (!indicators)
      for (vtkProp* prop : view.GetProps()) view.RemoveProp(prop);
    view.resize(kViewSize, kViewSize);
    view.show();
    benchqt::Settle();

    QVTKOpenGLNativeWidget plain;
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    window->SetMultiSamples(0);
    vtkNew<vtkRenderer> renderer;
    window->AddRenderer(renderer);
    plain.setRenderWindow(window);
    plain.resize(kViewSize, kViewSize);
    vtkNew<vtkImageReslice> reslice;
    reslice->SetInputData(ct);
    reslice->SetOutputDimensionality(2);
    reslice->SetInterpolationModeToLinear();
    vtkNew<vtkImageActor> actor;
    actor->GetMapper()->SetInputConnection(reslice->GetOutputPort());
    actor->GetProperty()->SetColorWindow(2000);
    actor->GetProperty()->SetColorLevel(500);
    renderer->AddViewProp(actor);
    renderer->GetActiveCamera()->ParallelProjectionOn();
    plain.show();
    benchqt::Settle();

    // The reference's plane: its own origin, moved by the same steps, axes along x and y.
    vtkNew<vtkPlane> plane;
    plane->SetNormal(0, 0, 1);
    plane->SetOrigin(mpr->GetCenter());
    vtkNew<vtkMatrix4x4> axes;
    const auto placeReference = [&] {
      double origin[3];
      plane->GetOrigin(origin);
      for (int r = 0; r < 3; ++r) axes->SetElement(r, 3, origin[r]);
      reslice->SetResliceAxes(axes);
    };
    placeReference();
    reslice->Update();
    renderer->ResetCamera();

    double z = mpr->GetCenter()[2];
    int direction = 1;
    const auto nextZ = [&] {
      if (z + direction * step > bounds[5] || z + direction * step < bounds[4]) direction = -direction;
      z += direction * step;
      return z;
    };
    const auto oursMove = [&] {
      double centre[3] = {mpr->GetCenter()[0], mpr->GetCenter()[1], nextZ()};
      const auto start = Clock::now();
      mpr->SetCenter(centre);
      Render(view.GetRenderWindow());
      return Seconds(start, Clock::now());
    };
    const auto referenceMove = [&] {
      double origin[3];
      plane->GetOrigin(origin);
      origin[2] = nextZ();
      const auto start = Clock::now();
      plane->SetOrigin(origin);
      placeReference();
      Render(window);
      return Seconds(start, Clock::now());
    };
    for (int i = 0; i < 3; ++i) {
      oursMove();
      referenceMove();
    }
    std::vector<double> ours, reference;
    benchtiming::RunAlternating(state, oursMove, referenceMove, ours, reference);
    benchtiming::ReportRatio(state, ours, reference);
  }
  *GetVolumePropSlot() = nullptr;
  *GetInputModeSlot() = nullptr;
  *GetDocumentStateSlot() = nullptr;
  *GetDocumentSlot() = nullptr;
}

void BM_CADMPRMove(benchmark::State& state) { RunMoves(state, false, true); }
void BM_CADMPRMoveSliceOnly(benchmark::State& state) { RunMoves(state, false, false); }
void BM_CADMPRMovePeelingFXAA(benchmark::State& state) { RunMoves(state, true, true); }

BENCHMARK(BM_CADMPRMove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(60));
BENCHMARK(BM_CADMPRMoveSliceOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(60));
BENCHMARK(BM_CADMPRMovePeelingFXAA)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchtiming::Iterations(20));

}  // namespace

int main(int argc, char** argv) {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
