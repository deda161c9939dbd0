// The crown bottom's cement gap: the distance volume of a top region, in the insertion frame.
//
// BM_CementGapDistanceVsOpenVDB: ours is the volume the cement gap is made from
// (ComputeDistanceMapAligned of the top region of a finished stump bottom, unsigned, the default
// 150 samples along the longest side, margins of half the default tool, the whole dense grid);
// the reference is OpenVDB's meshToUnsignedDistanceField over the same triangles at the same
// voxel size with a band as wide as our cap.  8 threads on both sides.  Counter `ratio` is
// ours / reference of the median times; the aim is at or below 1.5.

#include <benchmark/benchmark.h>

#include <openvdb/openvdb.h>
#include <openvdb/tools/MeshToVolume.h>
#include <tbb/global_control.h>

#include <QApplication>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <vector>

#include "../kelmocad/reconstruction/tests/CrownBottomFixtures.h"
#include "BenchQt.h"
#include "BenchTiming.h"
#include "xCrownBottom.h"
#include "xDistanceMapAligned.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kThreads = 8;

// The top region of a stump bottom: the part beyond the tight band and its transition.
vtkSmartPointer<vtkPolyData> TopRegion() {
  const double step = benchtiming::Sized(0.03, 0.3);
  auto stump = stumpfixture::StumpArch({{0, 0}}, -3.9, 3.9, -3.9, 3.9, step);
  xCrownBottom bottom(stump, nullptr, 0.05f);
  bottom.BuildInitialBottom();
  bottom.ComputeWeights();
  bottom.ClipInitialBottom(xCrownBottomParameters().TightHeight);
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(bottom.GetTopRegion());
  return out;
}

void BM_CementGapDistanceVsOpenVDB(benchmark::State& state) {
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
  vtkSMPTools::Initialize(kThreads);
  vtkMultiThreader::SetGlobalMaximumNumberOfThreads(kThreads);
  openvdb::initialize();
  vtkSmartPointer<vtkPolyData> region = TopRegion();
  if (region->GetNumberOfPolys() == 0) {
    state.SkipWithError("no top region");
    return;
  }
  const xCrownBottomParameters settings;
  const float r = 0.5f * settings.ToolDiameter;
  const float margins[6] = {r, 0.0f, r, r, r, r};
  const double up[3] = {0, 0, 1};

  std::vector<openvdb::Vec3s> points(static_cast<size_t>(region->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < region->GetNumberOfPoints(); ++i) {
    const double* p = region->GetPoint(i);
    points[size_t(i)] = openvdb::Vec3s(float(p[0]), float(p[1]), float(p[2]));
  }
  std::vector<openvdb::Vec3I> triangles;
  std::vector<openvdb::Vec4I> quads;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < region->GetNumberOfPolys(); ++c) {
    region->GetPolys()->GetCellAtId(c, ids);
    triangles.emplace_back(openvdb::Index32(ids->GetId(0)), openvdb::Index32(ids->GetId(1)),
                           openvdb::Index32(ids->GetId(2)));
  }
  double spacing = 0.0, cap = 0.0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkImageData> image;
        vtkNew<vtkTransform> frame;
        const auto start = Clock::now();
        const DistanceMapLimits limits = ComputeDistanceMapAligned(region, image, frame, up, settings.Offset, margins,
                                                                   150, false, QString());
        const double s = Seconds(start, Clock::now());
        spacing = image->GetSpacing()[0];
        cap = limits.second;
        benchmark::DoNotOptimize(image->GetScalarPointer());
        return s;
      },
      [&] {
        const double h = spacing > 0.0 ? spacing : 0.05;
        const float band = static_cast<float>((cap > 0.0 ? cap : 0.2) / h);
        auto transform = openvdb::math::Transform::createLinearTransform(h);
        const auto start = Clock::now();
        auto grid = openvdb::tools::meshToUnsignedDistanceField<openvdb::FloatGrid>(*transform, points, triangles,
                                                                                    quads, band);
        const double s = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(grid->activeVoxelCount());
        return s;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = static_cast<double>(region->GetNumberOfPolys());
  state.counters["threads"] = kThreads;
}

}  // namespace

BENCHMARK(BM_CementGapDistanceVsOpenVDB)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
