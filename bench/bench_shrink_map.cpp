// The shrink distance map of a hemisphere crown (radius 5, about 18,000 triangles): ours is
// xBaseShrink::ComputeShrinkDistanceMap (the three ramps and the per-voxel depth modifier), the
// reference the same aligned distance map of the same mesh without a modifier.  Counter `ratio`
// is ours / reference of the median times; the aim is at or below 1.3.

#include "BenchQt.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <vector>

#include "../app/testsupport/MeshChecks.h"
#include "../app/testsupport/MeshFixtures.h"
#include "BenchTiming.h"
#include "xBaseShrink.h"
#include "xDistanceMapAligned.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

const double kUp[3] = {0, 0, 1};

double TimeShrinkMap(vtkPolyData* crown, vtkPolyData* rim) {
  xBaseShrink shrink;
  vtkNew<vtkTransform> back;
  vtkNew<vtkImageData> image;
  QString message;
  const auto from = Clock::now();
  shrink.ComputeShrinkDistanceMap(crown, rim, nullptr, 0, crown->GetNumberOfPoints(), kUp, false, 5, back, image,
                                  message);
  return Seconds(from, Clock::now());
}

double TimePlainMap(vtkPolyData* crown) {
  vtkNew<vtkTransform> back;
  vtkNew<vtkImageData> image;
  const float margins[6] = {0, 0, 0, 0, 0, 0};
  const auto from = Clock::now();
  ComputeDistanceMapAligned(crown, image, back, kUp, 0.4f + xBaseShrink::kMapReachPad, margins,
                            xBaseShrink::kMapResolution, true, QStringLiteral("Shrink Distance Map"));
  return Seconds(from, Clock::now());
}

void BM_ShrinkMapModifier(benchmark::State& state) {
  const int resolution = benchtiming::Sized(96, 24);
  const vtkSmartPointer<vtkPolyData> crown = vltest::DomeMesh(resolution, resolution, 5.0);
  const vtkSmartPointer<vtkPolyData> rim = vltest::BoundaryEdges(crown);
  state.counters["triangles"] = static_cast<double>(crown->GetNumberOfPolys());
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state, [&] { return TimeShrinkMap(crown, rim); }, [&] { return TimePlainMap(crown); }, ours,
      reference);
  benchtiming::ReportRatio(state, ours, reference);
}

}  // namespace

BENCHMARK(BM_ShrinkMapModifier)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
