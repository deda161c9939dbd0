// The iso-surface step of the surface generation (TRenderWindow::BuildIsoSurface at full quality,
// reduction (1, 1, 1), the bone threshold) on a generated 512 x 512 x 400 CBCT against
// vtkFlyingEdges3D with the same settings on the same voxels in the same run.  Each iteration
// extracts the surface afresh.  Counter `ratio` is ours / reference of the median times
// (`ours_ms`, `reference_ms`); `triangles` and `reference_triangles` must agree.
// For information, once each: vtkMarchingCubes on the same volume (`marching_cubes_ms`) and the
// whole GenerateSurface with the STL file written (`generate_ms`).

#include "PlannerGlobals.h"
#include "TRawData.h"
#include "TRenderWindow.h"

#include "BenchTiming.h"
#include "BenchVolume.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkMarchingCubes.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
constexpr double kBoneThreshold = 1000.0;

// A head-sized phantom: air around an ellipsoid of soft tissue with a 6 mm bone shell, a few
// tooth-like balls and a slow texture, so the bone surface has many folds.
short Phantom(int i, int j, int k) {
  const double x = (i - 255.5) * 0.3, y = (j - 255.5) * 0.3, z = (k - 199.5) * 0.3;
  const double r = std::sqrt(x * x / (70.0 * 70.0) + y * y / (65.0 * 65.0) + z * z / (55.0 * 55.0));
  if (r > 1.0) return -1000;
  double value = 40.0 + 500.0 * std::sin(x / 4.0) * std::cos(y / 5.0) * std::sin(z / 6.0);
  if (r > 0.9) value += 1500.0;
  for (int t = 0; t < 8; ++t) {
    const double a = t * 0.4 - 1.4;
    const double dx = x - 45.0 * std::sin(a), dy = y - 45.0 * std::cos(a), dz = z + 20.0;
    if (dx * dx + dy * dy + dz * dz < 36.0) value += 1800.0;
  }
  return short(value);
}

struct Fixture {
  Fixture() : data(Phantom, 500, 3000) { xRawDataGlobal = data.Model(); }
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }
  benchvolume::Volume data;
};

void BM_SurfaceGenerationBone(benchmark::State& state) {
  QTemporaryDir dataFolder;
  qputenv("VARNOLITH_DATA_DIR", dataFolder.path().toUtf8());
  Fixture& f = Fixture::Get();
  TRenderWindow view;
  const int reduction[3] = {1, 1, 1};

  // The reference is built afresh each time, as GenerateSurface builds its filter; the order of
  // the two alternates so that neither always runs on the other's freed memory.
  std::vector<double> ours, theirs;
  long long triangles = 0, referenceTriangles = 0;
  auto runOurs = [&] {
    const auto t0 = Clock::now();
    vtkPolyData* mesh = view.BuildIsoSurface(kBoneThreshold, reduction);
    ours.push_back(Seconds(t0, Clock::now()));
    triangles = mesh->GetNumberOfPolys();
    view.ReleaseSurfaceObjects();
  };
  auto runReference = [&] {
    const auto t0 = Clock::now();
    vtkNew<vtkFlyingEdges3D> reference;
    reference->SetInputData(f.data.Model()->GetImageData());
    reference->ComputeGradientsOff();
    reference->ComputeNormalsOff();
    reference->ComputeScalarsOn();
    reference->SetValue(0, kBoneThreshold);
    reference->Update();
    theirs.push_back(Seconds(t0, Clock::now()));
    referenceTriangles = reference->GetOutput()->GetNumberOfPolys();
  };
  for (auto _ : state) {
    if (ours.size() % 2 == 0) {
      runOurs();
      runReference();
    } else {
      runReference();
      runOurs();
    }
    state.SetIterationTime(ours.back());
  }
  benchtiming::ReportRatio(state, ours, theirs);
  state.counters["triangles"] = double(triangles);
  state.counters["reference_triangles"] = double(referenceTriangles);

  {
    vtkNew<vtkMarchingCubes> cubes;
    cubes->SetInputData(f.data.Model()->GetImageData());
    cubes->ComputeGradientsOff();
    cubes->ComputeNormalsOff();
    cubes->SetValue(0, kBoneThreshold);
    const auto t0 = Clock::now();
    cubes->Update();
    state.counters["marching_cubes_ms"] = 1000.0 * Seconds(t0, Clock::now());
  }
  const auto t0 = Clock::now();
  const QString path = view.GenerateSurface(kBoneThreshold, reduction);
  state.counters["generate_ms"] = 1000.0 * Seconds(t0, Clock::now());
  QFile::remove(path);
}

BENCHMARK(BM_SurfaceGenerationBone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(15));

}  // namespace

BENCHMARK_MAIN();
