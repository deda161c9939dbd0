// The tray's volume generation over a contour on a real mesh.
//
// BM_TrayGenerationVsOpenVDB: ours is GenerateVolumeFromMeshes in tray mode (its 40 mm margins
// and 450 samples along the longest side; the base preparation, the dense signed distance volume
// of the contour's part, both cut passes and the signing) on libcgal-demo's bunny00.off after one
// Loop pass, scaled to 50 mm, round a contour 8 mm about its highest point; the reference is
// OpenVDB's meshToSignedDistanceField of the whole mesh at our voxel size with a band as wide as
// our cap.  8 threads on both sides.  Counter `ratio` is ours / reference of the median times;
// the aim is at or below 3.

#include <benchmark/benchmark.h>

#include <openvdb/openvdb.h>
#include <openvdb/tools/MeshToVolume.h>
#include <tbb/global_control.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../kelmocad/core/tests/CADRuntimeFixture.h"
#include "BenchBunny.h"
#include "BenchQt.h"
#include "BenchTiming.h"
#include "GenerateVolumeFromMeshes.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kThreads = 8;

vtkSmartPointer<vtkPolyData> ScaledTo(vtkPolyData* mesh, double size) {
  double bounds[6];
  mesh->GetBounds(bounds);
  const double longest = std::max({bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]});
  vtkNew<vtkTransform> scale;
  scale->Scale(size / longest, size / longest, size / longest);
  vtkNew<vtkTransformPolyDataFilter> filter;
  filter->SetInputData(mesh);
  filter->SetTransform(scale);
  filter->Update();
  vtkSmartPointer<vtkPolyData> out = filter->GetOutput();
  return out;
}

// One mesh point per 22.5 degrees about the highest point, among those between 0.9 and 1.1 radii
// from it and within half a radius of it in height, ordered by angle; the first repeated.
std::vector<vtkIdType> ContourAboutTheTop(vtkPolyData* mesh, double radius) {
  vtkIdType top = 0;
  for (vtkIdType i = 1; i < mesh->GetNumberOfPoints(); ++i)
    if (mesh->GetPoint(i)[2] > mesh->GetPoint(top)[2]) top = i;
  double t[3];
  mesh->GetPoint(top, t);
  constexpr int kBins = 16;
  std::vector<vtkIdType> best(kBins, -1);
  std::vector<double> bestError(kBins, 1e300);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    const double dx = p[0] - t[0], dy = p[1] - t[1], dz = p[2] - t[2];
    const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (r < 0.9 * radius || r > 1.1 * radius || std::abs(dz) > 0.5 * radius) continue;
    const double angle = std::atan2(dy, dx) + M_PI;
    const double position = angle / (2 * M_PI) * kBins;
    const int bin = std::min(kBins - 1, int(position));
    const double error = std::abs(position - bin - 0.5) + std::abs(r - radius);
    if (error < bestError[size_t(bin)]) {
      bestError[size_t(bin)] = error;
      best[size_t(bin)] = i;
    }
  }
  std::vector<vtkIdType> ids;
  for (const vtkIdType id : best)
    if (id >= 0) ids.push_back(id);
  if (!ids.empty()) ids.push_back(ids.front());
  return ids;
}

void BM_TrayGenerationVsOpenVDB(benchmark::State& state) {
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
  vtkSMPTools::Initialize(kThreads);
  vtkMultiThreader::SetGlobalMaximumNumberOfThreads(kThreads);
  openvdb::initialize();
  vtkSmartPointer<vtkPolyData> bunny = benchmeshes::LoopedBunny();
  if (!bunny) {
    state.SkipWithError("libcgal-demo's bunny00.off is missing");
    return;
  }
  const vtkSmartPointer<vtkPolyData> mesh = ScaledTo(bunny, benchtiming::Sized(50.0, 12.0));
  CADRuntimeFixture runtime;
  xMeshLabel model(QStringLiteral("Bunny"), 0, -1, mesh, false);
  const double up[3] = {0, 0, 1};
  model.SetUndercutDir(up);
  const std::vector<vtkIdType> contour = ContourAboutTheTop(mesh, benchtiming::Sized(8.0, 4.0));
  xVolumeFromMeshParams params;
  params.Offset = 0.5f;
  params.MaxThickness = params.PerimeterThickness = 2.5f;
  params.Smoothness = 0;
  params.Tray = true;
  params.ObjectKind = 28;
  params.Title = QStringLiteral("Tray");

  std::vector<openvdb::Vec3s> points(static_cast<size_t>(mesh->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    points[size_t(i)] = openvdb::Vec3s(float(p[0]), float(p[1]), float(p[2]));
  }
  std::vector<openvdb::Vec3I> triangles;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    triangles.emplace_back(openvdb::Index32(ids->GetId(0)), openvdb::Index32(ids->GetId(1)),
                           openvdb::Index32(ids->GetId(2)));
  }
  const std::vector<openvdb::Vec4I> quads;

  double spacing = 0.0, cap = 0.0;
  bool failed = false;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        xVolumeFromMeshResult result;
        const auto start = Clock::now();
        const std::shared_ptr<xVolumeLabel> tray = GenerateVolumeFromMeshes(result, &model, contour, params);
        const double s = Seconds(start, Clock::now());
        if (!tray) {
          failed = true;
          return s;
        }
        spacing = tray->GetMinSpacing();
        cap = result.DistanceInfo.second;
        benchmark::DoNotOptimize(tray->GetVolumeValues());
        return s;
      },
      [&] {
        const double h = spacing > 0.0 ? spacing : 0.2;
        const float band = static_cast<float>((cap > 0.0 ? cap : 3.0) / h);
        auto transform = openvdb::math::Transform::createLinearTransform(h);
        const auto start = Clock::now();
        auto grid = openvdb::tools::meshToSignedDistanceField<openvdb::FloatGrid>(*transform, points, triangles,
                                                                                  quads, band, band);
        const double s = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(grid->activeVoxelCount());
        return s;
      },
      ours, reference);
  if (failed) {
    state.SkipWithError("the tray was not generated");
    return;
  }
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = static_cast<double>(mesh->GetNumberOfPolys());
  state.counters["spacing_mm"] = spacing;
  state.counters["threads"] = kThreads;
}

}  // namespace

BENCHMARK(BM_TrayGenerationVsOpenVDB)->UseManualTime()->Iterations(benchtiming::Iterations(3))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
