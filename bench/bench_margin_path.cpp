// The margin path tracer's Trace on a model of about 300,000 triangles: four clicks round the
// equator of a sphere, closed (the first again at the end), traced over the crest weights, resampled
// every 0.1 mm, smoothed and put onto the surface.
//
// BM_MarginPathTrace: ours is Trace on a tracer built outside the timing (weights and edge graph
// are built once per model); the reference runs VTK's vtkDijkstraGraphGeodesicPath over the same
// weighted mesh and the same four stretches (scalar weights on, stopping at the end, its graph
// built by a warm-up run outside the timing).  Counter `ratio` is ours / reference of the median
// times; the aim is at or below 1.0.

#include "BenchQt.h"
#include <benchmark/benchmark.h>

#include <QApplication>

#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>

#include <vector>

#include "../kelmocad/core/tests/CADRuntimeFixture.h"
#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xMarginPathTracer.h"
#include "xMeshLabel.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_MarginPathTrace(benchmark::State& state) {
  CADRuntimeFixture runtime(false);
  // theta x (phi - 2) x 2 + 2 theta triangles: 390 x 386 gives 300,300.
  const int theta = benchtiming::Sized(390, 40);
  const int phi = benchtiming::Sized(386, 40);
  auto sphere = benchmeshes::SphereMesh(theta, phi).Radius(8).Build();
  xMeshLabel model("model", 2, 1, sphere, false);
  xMarginPathTracer tracer(model);
  state.counters["triangles"] = static_cast<double>(sphere->GetNumberOfPolys());

  // Equator vertices of vtkSphereSource: the two poles first, then phi - 2 points per meridian.
  const vtkIdType equator = 2 + (phi - 2) / 2;
  std::vector<vtkIdType> clicks;
  for (int q = 0; q < 4; ++q) clicks.push_back(equator + static_cast<vtkIdType>(q * theta / 4) * (phi - 2));
  clicks.push_back(clicks.front());

  vtkNew<vtkDijkstraGraphGeodesicPath> reference;
  reference->SetInputData(tracer.GetWeightedMesh());
  reference->UseScalarWeightsOn();
  reference->StopWhenEndReachedOn();
  reference->SetStartVertex(clicks[1]);
  reference->SetEndVertex(clicks[0]);
  reference->Update();

  vtkIdType referencePoints = 0;
  std::vector<double> ours, references;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkPoints> line;
        const auto from = Clock::now();
        tracer.Trace(clicks, line);
        const double s = Seconds(from, Clock::now());
        state.counters["line_points"] = static_cast<double>(line->GetNumberOfPoints());
        return s;
      },
      [&] {
        const auto from = Clock::now();
        referencePoints = 0;
        for (size_t i = 0; i + 1 < clicks.size(); ++i) {
          reference->SetStartVertex(clicks[i + 1]);
          reference->SetEndVertex(clicks[i]);
          reference->Update();
          referencePoints += reference->GetIdList()->GetNumberOfIds() - 1;
        }
        return Seconds(from, Clock::now());
      },
      ours, references);
  state.counters["path_vertices"] = static_cast<double>(tracer.GetPath().size());
  state.counters["reference_vertices"] = static_cast<double>(referencePoints);
  benchtiming::ReportRatio(state, ours, references);
}

}  // namespace

BENCHMARK(BM_MarginPathTrace)->UseManualTime()->Iterations(benchtiming::Iterations(7))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
