// The guide shell's distance field on a scan of some 300,000 triangles (a sphere of radius 20
// model units), sampled as the shell generation samples it: 240 slices along z over the scan's
// bounds grown by the outer offset plus 30 model units, signed, within the reach the generation
// asks for (1.5 voxels beyond the outer offset).  Ours: xImplicitModeller in its per-voxel mode.
// Reference, same run: vtkImplicitPolyDataDistance evaluated at the same voxels (the box the
// modeller visits: the scan's bounds widened by the reach), in parallel over slices with one
// distance function per thread.  Counter `ratio` = ours / reference of the median times;
// `ratio_vtk_modeller` = ours / vtkImplicitModeller's own per-voxel mode (unsigned, cell-locator
// queries) on the same grid, reach and thread count;
// `max_error` is the largest difference between the two within the reach; `full_ms` one whole
// GenerateOffsetSurface (distance field, resampling, folding, smoothing) on the same scan.

// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPThreadLocal.h>
#include <vtkSMPTools.h>

#include "TImplantVTK.h"
#include "xImplicitModeller.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <vtkImageData.h>
#include <vtkImplicitModeller.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr double kRadius = 20;
constexpr double kOuter = 5;    // offset 2 + perimeter 3
constexpr double kMargin = 30;  // 30 mm with one model unit a millimetre
// The sphere's resolution (388: some 300,000 triangles) and the slices along z.
const int kResolution = benchtiming::Sized(388, 60);
const int kSlices = benchtiming::Sized(240, 40);

struct Fixture {
  Fixture() {
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(kRadius);
    sphere->SetThetaResolution(kResolution);
    sphere->SetPhiResolution(kResolution);
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputConnection(sphere->GetOutputPort());
    normals->SplittingOff();
    normals->ComputeCellNormalsOn();
    normals->Update();
    mesh = normals->GetOutput();
    mesh->GetBounds(bounds);
    for (int a = 0; a < 3; ++a) {
      bounds[2 * a] -= kOuter + kMargin;
      bounds[2 * a + 1] += kOuter + kMargin;
    }
    double pixel = 0, largest = 0;
    for (int a = 0; a < 3; ++a) {
      const double extent = bounds[2 * a + 1] - bounds[2 * a];
      dims[a] = a == 2 ? kSlices : static_cast<int>(extent * kSlices / (bounds[5] - bounds[4]));
      largest = std::max(largest, extent);
    }
    for (int a = 0; a < 3; ++a) pixel = std::max(pixel, (bounds[2 * a + 1] - bounds[2 * a]) / dims[a]);
    cap = 1.5 * pixel + kOuter;
    fraction = cap / largest;
  }
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }
  vtkSmartPointer<vtkPolyData> mesh;
  double bounds[6];
  int dims[3];
  double cap = 0, fraction = 0;
};

// The shell generation's settings, on ours or on VTK's modeller.
void Configure(vtkImplicitModeller* modeller, Fixture& f) {
  modeller->SetOutputScalarTypeToDouble();
  modeller->SetCapping(0);
  modeller->SetInputData(f.mesh);
  modeller->AdjustBoundsOff();
  modeller->SetModelBounds(f.bounds);
  modeller->SetProcessModeToPerVoxel();
  modeller->SetSampleDimensions(f.dims[0], f.dims[1], f.dims[2]);
  modeller->SetMaximumDistance(f.fraction);
  modeller->SetCapValue(f.cap);
}

vtkSmartPointer<vtkImageData> Ours(Fixture& f) {
  vtkNew<xImplicitModeller> modeller;
  modeller->SetSignedDistance(1);
  Configure(modeller, f);
  modeller->Update();
  vtkSmartPointer<vtkImageData> out = modeller->GetOutput();
  return out;
}

// VTK's own modeller in its per-voxel mode with the same grid and reach (unsigned).
double VtkModellerSeconds(Fixture& f) {
  vtkNew<vtkImplicitModeller> modeller;
  Configure(modeller, f);
  const auto t0 = Clock::now();
  modeller->Update();
  return Seconds(t0, Clock::now());
}

// The same grid filled with the reference's signed distances inside the modeller's box.
std::vector<double> Reference(Fixture& f, vtkImageData* grid) {
  const size_t count = size_t(f.dims[0]) * f.dims[1] * f.dims[2];
  std::vector<double> values(count, f.cap);
  double o[3], s[3], meshBounds[6];
  grid->GetOrigin(o);
  grid->GetSpacing(s);
  f.mesh->GetBounds(meshBounds);
  int box[6];
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = std::max(0, int((meshBounds[2 * a] - f.cap - o[a]) / s[a]));
    box[2 * a + 1] = std::min(f.dims[a] - 1, int((meshBounds[2 * a + 1] + f.cap - o[a]) / s[a]));
  }
  vtkSMPThreadLocal<vtkSmartPointer<vtkImplicitPolyDataDistance>> distances;
  std::mutex setUp;
  vtkSMPTools::For(box[4], box[5] + 1, [&](int k0, int k1) {
    vtkSmartPointer<vtkImplicitPolyDataDistance>& distance = distances.Local();
    if (!distance) {
      // SetInput runs filters on the shared mesh: one thread at a time.
      std::lock_guard<std::mutex> lock(setUp);
      distance = vtkSmartPointer<vtkImplicitPolyDataDistance>::New();
      distance->SetInput(f.mesh);
    }
    for (int k = k0; k < k1; ++k)
      for (int j = box[2]; j <= box[3]; ++j)
        for (int i = box[0]; i <= box[1]; ++i) {
          const double x[3] = {o[0] + i * s[0], o[1] + j * s[1], o[2] + k * s[2]};
          values[size_t(i) + size_t(f.dims[0]) * (size_t(j) + size_t(f.dims[1]) * k)] =
              distance->EvaluateFunction(const_cast<double*>(x));
        }
  });
  return values;
}

void BM_ShellDistanceField(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  std::vector<double> ours, reference, vtkModeller;
  double maxError = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    vtkSmartPointer<vtkImageData> grid = Ours(f);
    const double o = Seconds(t0, Clock::now());
    t0 = Clock::now();
    std::vector<double> expected = Reference(f, grid);
    const double r = Seconds(t0, Clock::now());
    const double* got = static_cast<double*>(grid->GetScalarPointer());
    for (size_t i = 0; i < expected.size(); ++i)
      if (std::fabs(expected[i]) < f.cap - 0.01) maxError = std::max(maxError, std::fabs(got[i] - expected[i]));
    vtkModeller.push_back(VtkModellerSeconds(f));
    ours.push_back(o);
    reference.push_back(r);
    state.SetIterationTime(o);
  }
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["vtk_modeller_ms"] = 1000.0 * benchtiming::Median(vtkModeller);
  state.counters["ratio_vtk_modeller"] = benchtiming::Median(ours) / benchtiming::Median(vtkModeller);
  state.counters["max_error"] = maxError;
  state.counters["triangles"] = double(f.mesh->GetNumberOfCells());
  state.counters["voxels"] = double(f.dims[0]) * f.dims[1] * f.dims[2];
  state.counters["threads"] = vtkMultiThreader::GetGlobalDefaultNumberOfThreads();

  // One whole generation on the same scan (the stand-in services: one model unit per millimetre).
  TImplantVTK scan(nullptr);
  scan.SetPolyData(f.mesh);
  const auto t0 = Clock::now();
  const bool made = scan.GenerateOffsetSurface(2, 3, 3);
  state.counters["full_ms"] = made ? 1000.0 * Seconds(t0, Clock::now()) : -1.0;
}

BENCHMARK(BM_ShellDistanceField)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(3));

}  // namespace

BENCHMARK_MAIN();
