// The sculpting cut (SculptCut) on a 512 x 512 x 400 volume seen obliquely in a 1920 x 1080 view,
// against the direct method in the same run: the selection evaluated once per pixel into a
// screen mask, then every voxel projected once into that mask and cut when its pixel is
// selected (parallel over slices).  Both start from the same voxels and the same selection; the
// cut gives exactly the voxels one ray per selected pixel reaches (here, a pixel being half a
// voxel, it decides each voxel once from the rays that can land in it).  Counter `ratio` is
// ours / reference of the median times (`ours_ms`, `reference_ms`); `cut_ratio` compares the
// numbers of voxels cut.
//
// Two selections: a disc of radius 300 pixels, and everything outside it (an inverted polygon).

#include <vtkSMPTools.h>

#include "SculptCut.h"
#include "TRawData.h"
#include "TRenderWindow.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <vtkCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kDims[3] = {512, 512, 400};
constexpr double kSpacing[3] = {0.3, 0.3, 0.3};
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kRadius = 300;

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

// The volume, a pristine copy of its voxels and the 3D view, made once.
struct Fixture {
  Fixture() {
    const size_t count = size_t(kDims[0]) * kDims[1] * kDims[2];
    voxels.reset(new short[count]);
    pristine.reset(new short[count]);
    vtkSMPTools::For(0, kDims[2], [&](int k0, int k1) {
      for (int k = k0; k < k1; ++k) {
        short* slice = pristine.get() + size_t(k) * kDims[0] * kDims[1];
        for (int j = 0; j < kDims[1]; ++j)
          for (int i = 0; i < kDims[0]; ++i)
            slice[j * kDims[0] + i] = short((i * 7 + j * 13 + k * 29) % 3000);
      }
    });
    Restore();
    positions.assign(3 * kDims[2], 0.0);
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = k * kSpacing[2];
    volume = std::make_unique<TRawData>(voxels.get(), kDims, kSpacing, orientation,
                                        positions.data(), 500, 2000);
    volume->SetScalarRange(-1000, 3000);

    // Oblique, the volume filling the view's height: one pixel is half a model unit.
    view = std::make_unique<TRenderWindow>();
    view->SetWindowSize(kWidth, kHeight);
    vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
    camera->ParallelProjectionOn();
    camera->SetFocalPoint(256, 256, 200);
    camera->SetPosition(256 - 0.45 * 2000, 256 + 0.35 * 2000, 200 + 0.82 * 2000);
    camera->SetViewUp(0.1, 1, 0);
    camera->SetParallelScale(kHeight * 0.5 / 2);
    camera->SetClippingRange(1, 5000);
  }

  void Restore() {
    std::memcpy(voxels.get(), pristine.get(),
                sizeof(short) * size_t(kDims[0]) * kDims[1] * kDims[2]);
  }

  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  std::unique_ptr<short[]> voxels;
  std::unique_ptr<short[]> pristine;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
  std::unique_ptr<TRenderWindow> view;
};

// The direct method: the selection into a screen mask, then every voxel centre projected once.
void DirectCut(Fixture& f, const SculptSelection& selected) {
  std::vector<unsigned char> screen(size_t(kWidth) * kHeight);
  vtkSMPTools::For(0, kHeight, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < kWidth; ++x) screen[size_t(y) * kWidth + x] = selected(x, y) ? 1 : 0;
  });
  // Model point -> display (parallel projection: affine).
  vtkCamera* camera = f.view->GetRenderer()->GetActiveCamera();
  vtkMatrix4x4* m = camera->GetCompositeProjectionTransformMatrix(double(kWidth) / kHeight, 0, 1);
  double a[2][4];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) a[r][c] = m->GetElement(r, c);
  const double sx = kWidth / 2.0, sy = kHeight / 2.0;
  const double model[3] = {1, 1, 1};  // isotropic spacing: model = voxel
  const short low = short(f.volume->GetScalarLow());
  short* voxels = f.volume->GetVoxelBuffer();
  vtkSMPTools::For(0, kDims[2], [&](int k0, int k1) {
    for (int k = k0; k < k1; ++k) {
      for (int j = 0; j < kDims[1]; ++j) {
        const double z = (k + 0.5) * model[2], y = (j + 0.5) * model[1];
        // Display position of voxel (0, j, k) and its step per voxel in x.
        double dx = ((a[0][0] * 0.5 + a[0][1] * y + a[0][2] * z + a[0][3]) + 1) * sx;
        double dy = ((a[1][0] * 0.5 + a[1][1] * y + a[1][2] * z + a[1][3]) + 1) * sy;
        const double stepX = a[0][0] * sx, stepY = a[1][0] * sy;
        short* row = voxels + (size_t(k) * kDims[1] + j) * kDims[0];
        for (int i = 0; i < kDims[0]; ++i, dx += stepX, dy += stepY) {
          const int px = int(std::floor(dx));
          const int py = kHeight - 1 - int(std::floor(dy));
          if (px >= 0 && px < kWidth && py >= 0 && py < kHeight && screen[size_t(py) * kWidth + px])
            row[i] = low;
        }
      }
    }
  });
  f.volume->SetModified(1);
}

long CountCut(const Fixture& f) {
  const short low = short(f.volume->GetScalarLow());
  const short* v = f.volume->GetVoxelBuffer();
  return long(std::count(v, v + f.volume->GetVoxelCount(), low));
}

void RunCut(benchmark::State& state, const SculptSelection& selected) {
  Fixture& f = Fixture::Get();
  std::vector<double> ours, reference;
  long oursCut = 0, referenceCut = 0;
  for (auto _ : state) {
    f.Restore();
    auto t0 = Clock::now();
    if (SculptCut(*f.volume, *f.view, selected) != SculptCutResult::kCut)
      state.SkipWithError("cut failed");
    const double o = Seconds(t0, Clock::now());
    oursCut = CountCut(f);

    f.Restore();
    t0 = Clock::now();
    DirectCut(f, selected);
    const double r = Seconds(t0, Clock::now());
    referenceCut = CountCut(f);

    ours.push_back(o);
    reference.push_back(r);
    state.SetIterationTime(o);
  }
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["cut_ratio"] = referenceCut ? double(oursCut) / double(referenceCut) : 0.0;
  state.counters["threads"] = vtkMultiThreader::GetGlobalDefaultNumberOfThreads();
}

bool InDisc(int x, int y) {
  const double dx = x - kWidth / 2.0, dy = y - kHeight / 2.0;
  return dx * dx + dy * dy <= kRadius * kRadius;
}

void BM_SculptCutDisc(benchmark::State& state) {
  RunCut(state, [](int x, int y) { return InDisc(x, y); });
}
void BM_SculptCutInverted(benchmark::State& state) {
  RunCut(state, [](int x, int y) { return !InDisc(x, y); });
}

BENCHMARK(BM_SculptCutDisc)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(7));
BENCHMARK(BM_SculptCutInverted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(7));

}  // namespace

BENCHMARK_MAIN();
