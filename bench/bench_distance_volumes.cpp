// The distance-volume machinery on libcgal-demo's bunny00.off after one Loop pass (300k
// triangles), 8 threads on both sides.
//
// BM_DistanceMapVsOpenVDB: ours is ComputeDistanceMap (signed, the whole dense grid of 200
// samples along the longest side, every voxel within the cap computed); the reference is
// OpenVDB's meshToSignedDistanceField over the same voxel size with a narrow band as wide as our
// cap on both sides.  Aim: ratio <= 2.
// BM_InsideFlagsVsSelectEnclosedPoints: ComputeInsideFlags on a 48-sample grid around the mesh
// against vtkSelectEnclosedPoints on the same grid points.  Aim: ratio <= 0.05.
// BM_SmoothingVsGaussian: one SmoothImageMasked iteration (13-voxel kernel) over the bunny's
// 200-sample distance volume against vtkImageGaussianSmooth (standard deviation 1 voxel, radius
// 2 voxels, three separable passes) on the same volume.  Aim: ratio <= 1.
// Counter `ratio` is ours / reference of the median times.

#include <benchmark/benchmark.h>

#include <openvdb/openvdb.h>
#include <openvdb/tools/MeshToVolume.h>
#include <tbb/global_control.h>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSelectEnclosedPoints.h>
#include <vtkSmartPointer.h>

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "BenchBunny.h"
#include "BenchOpenVdb.h"
#include "BenchTiming.h"
#include "xDistanceMapOperations.h"
#include "xImageSmoothing.h"
#include "xInsideFlags.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

using benchvdb::EightThreads;
using benchvdb::kThreads;

// The bunny after one Loop pass; in a smoke run a small sphere.
vtkSmartPointer<vtkPolyData> Mesh() { return benchmeshes::LoopedBunny(); }

int Samples() { return benchtiming::Sized(200, 30); }

const float kNoMargins[6] = {0, 0, 0, 0, 0, 0};

// The requested distance: eight of the grid's voxels.
float Distance(vtkPolyData* mesh) {
  double b[6];
  mesh->GetBounds(b);
  return static_cast<float>(8.0 * std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]}) / Samples());
}

void BM_DistanceMapVsOpenVDB(benchmark::State& state) {
  EightThreads threads;
  vtkSmartPointer<vtkPolyData> mesh = Mesh();
  if (!mesh) {
    state.SkipWithError("libcgal-demo's bunny00.off is missing");
    return;
  }
  const float d = Distance(mesh);
  // OpenVDB's input: the same points and triangles.
  const benchvdb::Mesh vdb = benchvdb::ToOpenVdb(mesh);
  double spacing = 0.0, cap = 0.0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkImageData> image;
        const auto start = Clock::now();
        const DistanceMapLimits limits = ComputeDistanceMap(mesh, image, d, true, kNoMargins, Samples(), QString());
        const double s = Seconds(start, Clock::now());
        spacing = image->GetSpacing()[0];
        cap = limits.second;
        benchmark::DoNotOptimize(image->GetScalarPointer());
        return s;
      },
      [&] {
        const double h = spacing > 0.0 ? spacing : d / 8.0;
        const float band = static_cast<float>((cap > 0.0 ? cap : d) / h);
        return benchvdb::TimeSignedDistanceField(vdb, h, band);
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = static_cast<double>(mesh->GetNumberOfPolys());
  state.counters["threads"] = kThreads;
}

// The grid of the inside-flag benchmark: 48 samples along the longest side of the mesh's bounds.
vtkSmartPointer<vtkImageData> FlagGrid(vtkPolyData* mesh) {
  double b[6];
  mesh->GetBounds(b);
  const int n = benchtiming::Sized(48, 16);
  const double longest = std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
  const double h = 1.1 * longest / (n - 1);
  auto grid = vtkSmartPointer<vtkImageData>::New();
  int dims[3];
  for (int a = 0; a < 3; ++a) dims[a] = static_cast<int>((b[2 * a + 1] - b[2 * a]) * 1.1 / h) + 2;
  grid->SetDimensions(dims);
  grid->SetSpacing(h, h, h);
  grid->SetOrigin(b[0] - 0.05 * longest, b[2] - 0.05 * longest, b[4] - 0.05 * longest);
  return grid;
}

void BM_InsideFlagsVsSelectEnclosedPoints(benchmark::State& state) {
  EightThreads threads;
  vtkSmartPointer<vtkPolyData> mesh = Mesh();
  if (!mesh) {
    state.SkipWithError("libcgal-demo's bunny00.off is missing");
    return;
  }
  vtkSmartPointer<vtkImageData> grid = FlagGrid(mesh);
  vtkNew<vtkPoints> samples;
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i) samples->InsertNextPoint(grid->GetPoint(i));
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(samples);
  std::vector<double> ours, reference;
  std::vector<std::uint8_t> flags;
  vtkIdType oursInside = 0, referenceInside = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        ComputeInsideFlags(grid, mesh, flags);
        const double s = Seconds(start, Clock::now());
        oursInside = std::count(flags.begin(), flags.end(), 1);
        return s;
      },
      [&] {
        vtkNew<vtkSelectEnclosedPoints> enclosed;
        enclosed->SetInputData(cloud);
        enclosed->SetSurfaceData(mesh);
        const auto start = Clock::now();
        enclosed->Update();
        const double s = Seconds(start, Clock::now());
        referenceInside = 0;
        for (vtkIdType i = 0; i < cloud->GetNumberOfPoints(); ++i) referenceInside += enclosed->IsInside(i);
        return s;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["voxels"] = static_cast<double>(grid->GetNumberOfPoints());
  state.counters["inside_difference"] = static_cast<double>(oursInside - referenceInside);
}

void BM_SmoothingVsGaussian(benchmark::State& state) {
  EightThreads threads;
  vtkSmartPointer<vtkPolyData> mesh = Mesh();
  if (!mesh) {
    state.SkipWithError("libcgal-demo's bunny00.off is missing");
    return;
  }
  vtkNew<vtkImageData> volume;
  ComputeDistanceMap(mesh, volume, Distance(mesh), true, kNoMargins, Samples(), QString());
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkImageData> work;
        work->DeepCopy(volume);
        const auto start = Clock::now();
        SmoothImageMasked(work, 1, nullptr);
        return Seconds(start, Clock::now());
      },
      [&] {
        vtkNew<vtkImageGaussianSmooth> gauss;
        gauss->SetInputData(volume);
        gauss->SetDimensionality(3);
        gauss->SetStandardDeviations(1.0, 1.0, 1.0);
        gauss->SetRadiusFactors(2.0, 2.0, 2.0);
        gauss->SetNumberOfThreads(kThreads);
        const auto start = Clock::now();
        gauss->Update();
        const double s = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(gauss->GetOutput()->GetScalarPointer());
        return s;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["voxels"] = static_cast<double>(volume->GetNumberOfPoints());
}

}  // namespace

BENCHMARK(BM_DistanceMapVsOpenVDB)->UseManualTime()->Iterations(benchtiming::Iterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsideFlagsVsSelectEnclosedPoints)
    ->UseManualTime()
    ->Iterations(benchtiming::Iterations(3))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothingVsGaussian)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
