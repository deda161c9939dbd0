// Peak resident memory of opening a CBCT volume in the planner: the loader's whole road
// (TLoader::Run with the real planner entry table) on the generated 512 x 512 x 400 series, the
// planner shown in its default layout (3D view included where OpenGL is there) and closed after a
// moment through its test seam (VARNOLITH_TEST_AUTOCLOSE_MS), against the voxels held once: a
// plain read of the same slices' pixel bytes into one fresh buffer, measured the same way in the
// same run.
//
// Each side starts with the process's peak reset to its present size (BenchMemory.h) and with no
// volume memory kept from the run before (VolumeMemory::Trim), as on the first load of a session;
// an open before the measured ones loads the libraries, fonts and the OpenGL driver, whose
// resident pages no further open adds.
//
// Counters: `ours_peak_mb` and `reference_peak_mb` (median peaks the side added), `ratio` (ours /
// reference; the aim is 2 or below), `voxel_mb`, `process_peak_mb` (the whole process's peak
// during the first open, libraries and all, as `time -v` reports it for a start of the program)
// with `process_ratio` (that / the voxel bytes), and `view3d` (1 when the planner showed a 3D
// view, 0 where there is no OpenGL: then the driver's copy of the volume as a texture is
// missing from the figures), `gpu_caster` (1 when the 3D view ray cast on the GPU caster, 0 on
// the CPU one: "Volume/VOLUME_MAPPER" 2 in the data folder's options.ini).
//
// Where the peak goes on a software OpenGL driver (llvmpipe) with the GPU caster: the voxels once,
// the driver's 3D texture of them (as large again) and some 50 MB of framebuffers.  The CPU caster
// makes no texture but caches 3 bytes of gradient per voxel for a shaded look, so it peaks higher.
//
// Needs an X server (run under xvfb-run, as run_benchmarks.sh does): the figure that counts is the
// one with the 3D view shown.  Without one it still runs, on Qt's offscreen platform without a 3D
// view (`view3d` 0), and its ratio then leaves the driver's texture out.

#include "BenchCbctSeries.h"
#include "BenchMemory.h"
#include "BenchTiming.h"
#include "PlannerModule.h"
#include "TDllLoader.h"
#include "TLoader.h"
#include "TRenderWindow.h"
#include "TfrmMainForm.h"
#include "VolumeMemory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QSurfaceFormat>
#include <QTimer>
#include <QVTKOpenGLNativeWidget.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// How long the planner stays open: long enough for the first frames of every view.
int OpenMilliseconds() { return benchtiming::Sized(3000, 800); }

double VoxelBytes() {
  return double(benchseries::kColumns) * benchseries::kRows * benchseries::kSlices * sizeof(std::int16_t);
}

// One planner run on the series; true when the planner showed a 3D view (`gpu` says whether its
// volume was ray cast on the GPU caster).
bool OpenInPlanner(TLoader& loader, const benchseries::Series& series, bool* gpu = nullptr) {
  bool view3d = false;
  // Looked at before the window closes itself (its own timer starts later, when it shows); the
  // timer lives on the application, so it fires in the planner's event loop.
  QTimer::singleShot(OpenMilliseconds(), qApp, [&view3d, gpu] {
    view3d = frmmainform && frmmainform->Get3DPresenterWindow() != nullptr;
    const TRenderWindow* view = frmmainform ? frmmainform->GetRenderWindow() : nullptr;
    if (gpu) *gpu = view && view->IsGpuMapper();
  });
  loader.fileList = series.files;
  loader.mode = 1;
  if (loader.Run() != 1 || loader.dims[2] != benchseries::kSlices) {
    std::fprintf(stderr, "the planner did not open the series\n");
    std::abort();
  }
  return view3d;
}

// The reference: each slice's pixel bytes (the end of its file: uncompressed, no padding) read
// into one fresh buffer of the volume's size.
void ReadVoxelsOnce(const benchseries::Series& series) {
  const size_t sliceBytes = size_t(benchseries::kColumns) * benchseries::kRows * sizeof(std::int16_t);
  std::unique_ptr<char[]> volume(new char[sliceBytes * series.names.size()]);
  for (size_t i = 0; i < series.names.size(); ++i) {
    FILE* file = std::fopen(series.names[i].c_str(), "rb");
    if (!file || std::fseek(file, -long(sliceBytes), SEEK_END) != 0 ||
        std::fread(volume.get() + i * sliceBytes, 1, sliceBytes, file) != sliceBytes) {
      std::fprintf(stderr, "cannot read %s\n", series.names[i].c_str());
      std::abort();
    }
    std::fclose(file);
  }
  benchmark::DoNotOptimize(volume.get());
}

void BM_PlannerOpenPeakMemory(benchmark::State& state) {
  const benchseries::Series& series = benchseries::GetSeries(false);
  qputenv(kAutoCloseVariable, QByteArray::number(OpenMilliseconds()));
  TLoader loader(nullptr);

  // The first open: the whole process's peak, and everything a later open finds loaded.
  vl::VolumeMemory::Trim();
  benchmemory::ResetPeak();
  bool gpuCaster = false;
  const bool view3d = OpenInPlanner(loader, series, &gpuCaster);
  const double processPeak = double(benchmemory::StatusKiB("VmHWM:")) * 1024.0;

  std::vector<double> ours, reference;
  bool oursFirst = true;
  for (auto _ : state) {
    double seconds = 0;
    for (int side = 0; side < 2; ++side) {
      vl::VolumeMemory::Trim();
      if (oursFirst == (side == 0)) {
        const benchmemory::Measured m = benchmemory::Measure([&] { OpenInPlanner(loader, series); });
        ours.push_back(m.peakMiB);
        seconds = m.seconds;
      } else {
        reference.push_back(benchmemory::Measure([&] { ReadVoxelsOnce(series); }).peakMiB);
      }
    }
    oursFirst = !oursFirst;
    state.SetIterationTime(seconds);
  }
  vl::VolumeMemory::Trim();
  qunsetenv(kAutoCloseVariable);

  benchmemory::ReportPeaks(state, ours, reference);
  state.counters["ratio"] = state.counters["memory_ratio"];
  state.counters["voxel_mb"] = VoxelBytes() / kMiB;
  state.counters["process_peak_mb"] = processPeak / kMiB;
  state.counters["process_ratio"] = processPeak / VoxelBytes();
  state.counters["view3d"] = view3d ? 1 : 0;
  state.counters["gpu_caster"] = gpuCaster ? 1 : 0;
}

BENCHMARK(BM_PlannerOpenPeakMemory)->Iterations(benchtiming::Iterations(3))->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // The 3D view needs OpenGL: with an X server the planner renders as it does for a user.
  if (qEnvironmentVariableIsSet("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
