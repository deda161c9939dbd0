// The 3D view's enlarged screenshot (TWidget3D::SaveScreenshot: six times the view's size, as
// the toolbar's "Screenshot" writes it) of a rendered 256 x 256 x 200 volume with a bone ball,
// against VTK's own road to the same file: vtkRenderLargeImage at the same magnification on the
// same renderer, straight into vtkPNGWriter, in the same run.  Both write a PNG into the same
// private folder; each iteration runs both, in alternating order.
//
// Counters: `ratio` (ours / reference of the median times), and `memory_ratio`, the peak resident
// memory each side added over what the process held before it (`ours_peak_mb`,
// `reference_peak_mb`, the medians over the iterations; the peak is reset through
// /proc/self/clear_refs before each side, and blocks of 1 MiB or more are mapped on their own).  `width` and `height` are the picture's size.
//
// Needs an X server (the view renders through OpenGL): run under xvfb-run.

#include "PlannerGlobals.h"
#include "TPresenter3D.h"
#include "TRawData.h"
#include "TWidget3D.h"
#include "x3DEngine.h"

#include "BenchMemory.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkRenderLargeImage.h>
#include <vtkRenderer.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

constexpr int kDims[3] = {256, 256, 200};
constexpr double kSpacing[3] = {0.3, 0.3, 0.3};
constexpr int kViewWidth = 400;
constexpr int kViewHeight = 300;

// A bone ball in air, with a little texture so the PNG has something to compress.
class BallVolume {
 public:
  BallVolume() {
    const std::size_t count = std::size_t(kDims[0]) * kDims[1] * kDims[2];
    voxels.reset(new short[count]);
    const double c[3] = {(kDims[0] - 1) / 2.0, (kDims[1] - 1) / 2.0, (kDims[2] - 1) / 2.0};
    const double r = 0.4 * kDims[2];
    for (int k = 0; k < kDims[2]; ++k)
      for (int j = 0; j < kDims[1]; ++j)
        for (int i = 0; i < kDims[0]; ++i) {
          const double d2 = (i - c[0]) * (i - c[0]) + (j - c[1]) * (j - c[1]) + (k - c[2]) * (k - c[2]);
          voxels[std::size_t(i) + std::size_t(kDims[0]) * (j + std::size_t(kDims[1]) * k)] =
              d2 <= r * r ? short(1500 + (i * 7 + j * 13 + k * 29) % 500) : short(-1000);
        }
    positions.assign(3 * kDims[2], 0.0);
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = k * kSpacing[2];
    model = std::make_unique<TRawData>(voxels.get(), kDims, kSpacing, orientation, positions.data(), 500, 2000);
  }
  TRawData* Model() const { return model.get(); }

 private:
  std::unique_ptr<short[]> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> model;
};

using benchmemory::Measure;
using benchmemory::Measured;

void BM_Screenshot6x(benchmark::State& state) {
  static BallVolume volume;
  xRawDataGlobal = volume.Model();
  x3DEngine engine(volume.Model());
  x3DEngineGlobal = &engine;
  QTemporaryDir folder;
  {
    TWidget3D view;
    view.resize(kViewWidth, kViewHeight);
    view.show();
    for (int i = 0; i < 200 && !(view.windowHandle() && view.windowHandle()->isExposed()); ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    if (!view.windowHandle() || !view.windowHandle()->isExposed() || !view.GetPresenter() || !view.GetPresenter()->GetRenderer()) {
      state.SkipWithError("no 3D view");
      x3DEngineGlobal = nullptr;
      xRawDataGlobal = nullptr;
      return;
    }
    // The volume as the planner shows it when a series opens: the built-in ramp, from the front,
    // the whole volume in the view.
    TPresenter3D* presenter = view.GetPresenter();
    presenter->SetRawVolume(volume.Model());
    presenter->InitVolume();
    presenter->ApplyDefaultTransferFunction();
    presenter->SetFrontalView(1, false);
    presenter->ResetCamera();
    presenter->RenderHighQuality(true);
    QCoreApplication::processEvents();
    const QString oursPath = folder.filePath("ours.png");
    const QByteArray referencePath = QFile::encodeName(folder.filePath("reference.png"));
    vtkRenderer* renderer = view.GetPresenter()->GetRenderer();

    std::vector<double> oursTimes, referenceTimes, oursPeaks, referencePeaks;
    const auto oursSide = [&] {
      const Measured m = Measure([&] {
        if (!view.SaveScreenshot(oursPath)) state.SkipWithError("screenshot not written");
      });
      oursPeaks.push_back(m.peakMiB);
      return m.seconds;
    };
    const auto referenceSide = [&] {
      const Measured m = Measure([&] {
        vtkNew<vtkRenderLargeImage> capture;
        capture->SetInput(renderer);
        capture->SetMagnification(TWidget3D::kScreenshotMagnification);
        vtkNew<vtkPNGWriter> writer;
        writer->SetInputConnection(capture->GetOutputPort());
        writer->SetFileName(referencePath.constData());
        writer->Write();
      });
      referencePeaks.push_back(m.peakMiB);
      return m.seconds;
    };
    benchtiming::RunAlternating(state, oursSide, referenceSide, oursTimes, referenceTimes);
    benchtiming::ReportRatio(state, oursTimes, referenceTimes);
    benchmemory::ReportPeaks(state, oursPeaks, referencePeaks);
    const QSize size = QImageReader(oursPath).size();
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
  }
  x3DEngineGlobal = nullptr;
  xRawDataGlobal = nullptr;
}

BENCHMARK(BM_Screenshot6x)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(8));

}  // namespace

int main(int argc, char** argv) {
  // Large blocks come from their own mappings and go back when freed, so that what one side freed
  // is not counted as resident when the other side starts (glibc would otherwise raise the
  // threshold after the first free and keep the pictures' buffers in the heap).
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
