// The volume brush on a 500 x 400 x 250 double volume (0.2 mm voxels): the stroke's snapshot
// (xVolumeLabelModifyUndo) against a plain allocation and memcpy of the same values; a size-30
// Smooth dab at the default strength (8 passes over its box) against vtkImageGaussianSmooth on
// the same box; the sub-region's surface (UpdateSurfaceInBox over the 25 mm box) against
// vtkFlyingEdges3D over that box.  All in the same run; counter `ratio` is ours / reference of
// the median times, `peak_rss_mb` the process's peak resident size.
#include "xVolumeLabel.h"
#include "xVolumeLabelModifyUndo.h"

#include "BenchMemory.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <vtkExtractVOI.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// Times three steps of a brush stroke on a volume label, each against a plain or VTK way to do the
// same: copying the values, smoothing a box and contouring a box. Each benchmark makes its own
// ball-shaped volume, and the two that work on a box place it around the ball's top, where the
// surface passes through. The voxel size below sets both the grid and the positions computed from
// it, so the values and the brush point agree.
constexpr double kSpacing = 0.2;

// A ball of radius 0.4 x the smallest side, as r - |p|, centred in the grid.
std::unique_ptr<xVolumeLabel> Volume() {
  // In both the full and the small size z is the shortest side, which the radius below relies on.
  const int dims[3] = {benchtiming::Sized(500, 60), benchtiming::Sized(400, 50), benchtiming::Sized(250, 40)};
  const double spacing[3] = {kSpacing, kSpacing, kSpacing};
  const double origin[3] = {0, 0, 0};
  auto label = std::make_unique<xVolumeLabel>("volume", 25, 1);
  label->SetGrid(dims, spacing, origin);
  double* values = label->GetVolumeValues();
  const double c[3] = {0.5 * (dims[0] - 1) * kSpacing, 0.5 * (dims[1] - 1) * kSpacing, 0.5 * (dims[2] - 1) * kSpacing};
  // At full size 0.4 x 250 x 0.2 = 20 mm, while the centre lies 24.9 mm from the lowest and
  // highest slices, so the ball is closed within the grid.
  const double r = 0.4 * dims[2] * kSpacing;
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const double x = i * kSpacing - c[0], y = j * kSpacing - c[1], z = k * kSpacing - c[2];
        // x runs fastest, then y, then z: at full size voxel (1, 2, 3) is entry 1 + 500 x (2 + 400
        // x 3) = 601001. Values are positive inside the ball, and zero marks its surface.
        values[i + dims[0] * (j + size_t(dims[1]) * k)] = r - std::sqrt(x * x + y * y + z * z);
      }
  return label;
}

// A point on the ball's top.
void TopPoint(const xVolumeLabel& label, double out[3]) {
  int dims[3];
  label.GetDimensions(dims);
  out[0] = 0.5 * (dims[0] - 1) * kSpacing;
  out[1] = 0.5 * (dims[1] - 1) * kSpacing;
  out[2] = 0.5 * (dims[2] - 1) * kSpacing + 0.4 * dims[2] * kSpacing;
}

void BM_StrokeSnapshot(benchmark::State& state) {
  auto label = Volume();
  const size_t n = size_t(label->GetVoxelCount());
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        auto undo = std::make_unique<xVolumeLabelModifyUndo>(label.get());
        // Read while the snapshot still exists, so freeing it is not part of the time.
        const double seconds = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(undo->GetCost());
        return seconds;
      },
      [&] {
        const auto start = Clock::now();
        // new double[n] leaves the values unset, so the memory is written once, by memcpy; a
        // std::vector would first fill it with zeros. At full size this is 50 million doubles, 400
        // MB.
        std::unique_ptr<double[]> copy(new double[n]);
        std::memcpy(copy.get(), label->GetVolumeValues(), n * sizeof(double));
        const double seconds = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(copy[n / 2]);
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["voxels"] = double(n);
  // VmHWM is the highest resident size the process has reached so far and doesn't drop when memory
  // is freed. It covers the volume itself and both sides, not the snapshot alone.
  state.counters["peak_rss_mb"] = double(benchmemory::StatusKiB("VmHWM:")) / 1024.0;
}

void BM_SmoothDab(benchmark::State& state) {
  auto label = Volume();
  double point[3];
  TopPoint(*label, point);
  // The brush size is a diameter, so size 30 gives a radius of 15.
  const double radius = 30 * 0.5;
  // 40 x 20 / 100 = 8, which is the 8 passes expected; the lower bound of 1 keeps at least one.
  const double strength = std::max(1.0, 40.0 * 20.0 / 100.0);  // the default strength
  // Must come before GetBrushBox, which hands out the box worked out here. The reference smooths
  // that same box.
  label->ComputeBrushBox(point, radius, 0);
  const auto box = label->GetBrushBox();
  int passes = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        passes = label->Brush(point, radius, strength, 0);
        return Seconds(start, Clock::now());
      },
      [&] {
        const auto start = Clock::now();
        vtkNew<vtkExtractVOI> voi;
        voi->SetInputData(label->GetVolume());
        voi->SetVOI(box[0], box[1], box[2], box[3], box[4], box[5]);
        vtkNew<vtkImageGaussianSmooth> smooth;
        smooth->SetInputConnection(voi->GetOutputPort());
        smooth->SetDimensionality(3);
        // Update also runs the extraction upstream, so cutting out the box counts in the
        // reference's time.
        smooth->Update();
        const double seconds = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(smooth->GetOutput()->GetNumberOfPoints());
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["passes"] = passes;
  // The box bounds are inclusive, hence + 1 on each axis: 100 to 249 is 150 voxels. Converting the
  // first factor makes the whole product a double, so it can't overflow an int.
  state.counters["box_voxels"] = double(box[1] - box[0] + 1) * (box[3] - box[2] + 1) * (box[5] - box[4] + 1);
}

void BM_SubregionContour(benchmark::State& state) {
  auto label = Volume();
  double point[3];
  TopPoint(*label, point);
  int box[6];
  label->GetBrushVoxelBox(point, 25.0, box);
  long long ourPoints = 0, theirPoints = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkPolyData> out;
        const auto start = Clock::now();
        label->UpdateSurfaceInBox(out, box);
        const double seconds = Seconds(start, Clock::now());
        ourPoints = out->GetNumberOfPoints();
        return seconds;
      },
      [&] {
        const auto start = Clock::now();
        vtkNew<vtkExtractVOI> voi;
        voi->SetInputData(label->GetVolume());
        voi->SetVOI(box);
        vtkNew<vtkFlyingEdges3D> contour;
        contour->SetInputConnection(voi->GetOutputPort());
        // Zero is the ball's surface, as the values are radius minus distance.
        contour->SetValue(0, 0.0);
        contour->ComputeNormalsOn();
        contour->ComputeGradientsOff();
        contour->ComputeScalarsOff();
        contour->Update();
        const double seconds = Seconds(start, Clock::now());
        theirPoints = contour->GetOutput()->GetNumberOfPoints();
        return seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  // A value near 1 says both sides made surfaces of about the same size; an empty reference
  // surface gives 0 instead of a division by zero.
  state.counters["points_ratio"] = theirPoints > 0 ? double(ourPoints) / double(theirPoints) : 0.0;
}

}  // namespace

// Registered first, so in the default order its peak memory is read before the other two
// benchmarks have run.
BENCHMARK(BM_StrokeSnapshot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(6));
BENCHMARK(BM_SmoothDab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(6));
BENCHMARK(BM_SubregionContour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(6));

BENCHMARK_MAIN();
