// The waxup shrink's distance map: a waxup dome (radius 5, about 18,000 triangles) with its
// margin band, mapped by xBaseShrink::ComputeShrinkDistanceMap with fixed spacing (the three ramps
// and the per-voxel depth modifier, as the waxup shrink runs it; counter `voxel`); the reference is
// OpenVDB's meshToSignedDistanceField of the same triangles at that voxel size with a band of
// V + 0.5 on both sides.  8 threads on both sides.  Counter `ratio` is ours / reference of the
// median times; the aim is at or below 2.
// OpenVDB before Qt: Qt's foreach macro breaks its headers.
#include <openvdb/openvdb.h>
#include <openvdb/tools/MeshToVolume.h>
#include <tbb/global_control.h>

#include "BenchQt.h"
#include <benchmark/benchmark.h>

#include <QString>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkTransform.h>

#include <vector>

#include "../app/testsupport/MeshChecks.h"
#include "../app/testsupport/MeshFixtures.h"
#include "BenchTiming.h"
#include "xBaseShrink.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kThreads = 8;
constexpr float kShrink = 0.4f;
const double kUp[3] = {0, 0, 1};

void BM_WaxupShrinkMapVsOpenVDB(benchmark::State& state) {
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
  vtkSMPTools::Initialize(kThreads);
  vtkMultiThreader::SetGlobalMaximumNumberOfThreads(kThreads);
  openvdb::initialize();
  const int resolution = benchtiming::Sized(96, 24);
  const vtkSmartPointer<vtkPolyData> waxup = vltest::DomeMesh(resolution, resolution, 5.0);
  const vtkSmartPointer<vtkPolyData> rim = vltest::BoundaryEdges(waxup);

  std::vector<openvdb::Vec3s> points(static_cast<size_t>(waxup->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < waxup->GetNumberOfPoints(); ++i) {
    const double* p = waxup->GetPoint(i);
    points[size_t(i)] = openvdb::Vec3s(float(p[0]), float(p[1]), float(p[2]));
  }
  std::vector<openvdb::Vec3I> triangles;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < waxup->GetNumberOfPolys(); ++c) {
    waxup->GetPolys()->GetCellAtId(c, ids);
    triangles.emplace_back(openvdb::Index32(ids->GetId(0)), openvdb::Index32(ids->GetId(1)),
                           openvdb::Index32(ids->GetId(2)));
  }
  const std::vector<openvdb::Vec4I> quads;
  std::vector<double> ours, reference;
  double spacing = xBaseShrink::kMapVoxelSize;
  benchtiming::RunAlternating(
      state,
      [&] {
        xBaseShrink shrink;
        shrink.ShrinkValue = kShrink;
        vtkNew<vtkTransform> back;
        vtkNew<vtkImageData> image;
        QString message;
        const auto start = Clock::now();
        shrink.ComputeShrinkDistanceMap(waxup, rim, nullptr, 0, waxup->GetNumberOfPoints(), kUp, true, 5, back, image,
                                        message);
        const double s = Seconds(start, Clock::now());
        spacing = image->GetSpacing()[0];
        benchmark::DoNotOptimize(image->GetScalarPointer());
        return s;
      },
      [&] {
        const double h = spacing;
        const float band = static_cast<float>((kShrink + xBaseShrink::kMapReachPad) / h);
        auto transform = openvdb::math::Transform::createLinearTransform(h);
        const auto start = Clock::now();
        auto grid = openvdb::tools::meshToSignedDistanceField<openvdb::FloatGrid>(*transform, points, triangles, quads,
                                                                                  band, band);
        const double s = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(grid->activeVoxelCount());
        return s;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = static_cast<double>(waxup->GetNumberOfPolys());
  state.counters["threads"] = kThreads;
  state.counters["voxel"] = spacing;
}

}  // namespace

BENCHMARK(BM_WaxupShrinkMapVsOpenVDB)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
