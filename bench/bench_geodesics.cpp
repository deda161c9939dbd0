// The geodesic distances, edge paths and loop selection on generated spheres, each beside the
// library filter that does the same work.
//
// BM_FastMarchingField: a full fast-marching field from one seed on about 150 k vertices (mesh
// build plus marching, a fresh filter each time) against CGAL's Heat_method_3 (its build plus one
// solve, xHeatMethodDistances).  Counter `rerun_ratio`: a second run of the same filter, which
// only resets its kept mesh, against the first run.
// BM_DijkstraPath: xDijkstraGraphGeodesicPath from pole to pole (graph build and search, a fresh
// filter each time) against VTK's vtkDijkstraGraphGeodesicPath.
// BM_LoopSelection: vtkSelectPolyData2 with selection scalars for a latitude loop against VTK's
// vtkSelectPolyData with the same loop and mode.
// Counter `ratio` is ours / reference of the median times.

#include <benchmark/benchmark.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "vtkFastMarchingGeodesicDistance.h"
#include "vtkSelectPolyData2.h"
#include "xDijkstraGraphGeodesicPath.h"
#include "xHeatMethodDistances.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

vtkSmartPointer<vtkPolyData> Sphere(int theta, int phi) {
  return benchmeshes::SphereMesh(theta, phi).WithoutPointData().Build();
}

void BM_FastMarchingField(benchmark::State& state) {
  auto mesh = benchtiming::Sized(Sphere(550, 276), Sphere(60, 30));
  vtkNew<vtkIdList> seeds;
  seeds->InsertNextId(0);
  std::vector<double> ours, reference, reruns;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkFastMarchingGeodesicDistance> marching;
        marching->SetInputData(mesh);
        marching->SetSeeds(seeds);
        marching->SetFieldDataName("Weights");
        marching->GenerateDistanceArrayOn();
        auto start = Clock::now();
        marching->Update();
        const double first = Seconds(start, Clock::now());
        marching->Modified();
        start = Clock::now();
        marching->Update();
        reruns.push_back(Seconds(start, Clock::now()));
        return first;
      },
      [&] {
        std::vector<float> d;
        const auto start = Clock::now();
        ComputeHeatMethodDistances(mesh, {0}, -1.f, d);
        return Seconds(start, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["rerun_ratio"] = benchtiming::Median(reruns) / benchtiming::Median(ours);
  state.counters["points"] = double(mesh->GetNumberOfPoints());
}

void BM_DijkstraPath(benchmark::State& state) {
  auto mesh = benchtiming::Sized(Sphere(550, 276), Sphere(60, 30));
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<xDijkstraGraphGeodesicPath> path;
        path->SetInputData(mesh);
        path->SetStartVertex(0);
        path->SetEndVertex(1);
        const auto start = Clock::now();
        path->Update();
        return Seconds(start, Clock::now());
      },
      [&] {
        vtkNew<vtkDijkstraGraphGeodesicPath> path;
        path->SetInputData(mesh);
        path->SetStartVertex(0);
        path->SetEndVertex(1);
        const auto start = Clock::now();
        path->Update();
        return Seconds(start, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["points"] = double(mesh->GetNumberOfPoints());
}

void BM_LoopSelection(benchmark::State& state) {
  auto mesh = benchtiming::Sized(Sphere(550, 276), Sphere(60, 30));
  vtkNew<vtkPoints> loop;
  for (int i = 0; i < 200; ++i) {
    const double a = 2 * vtkMath::Pi() * i / 200, polar = 0.7;
    loop->InsertNextPoint(10 * std::sin(polar) * std::cos(a), 10 * std::sin(polar) * std::sin(a),
                          10 * std::cos(polar));
  }
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkSelectPolyData2> select;
        select->SetInputData(mesh);
        select->SetLoop(loop);
        select->GenerateSelectionScalarsOn();
        select->SetSelectionModeToSmallestRegion();
        const auto start = Clock::now();
        select->Update();
        return Seconds(start, Clock::now());
      },
      [&] {
        vtkNew<vtkSelectPolyData> select;
        select->SetInputData(mesh);
        select->SetLoop(loop);
        select->GenerateSelectionScalarsOn();
        select->SetSelectionModeToSmallestRegion();
        const auto start = Clock::now();
        select->Update();
        return Seconds(start, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["points"] = double(mesh->GetNumberOfPoints());
}

}  // namespace

BENCHMARK(BM_FastMarchingField)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DijkstraPath)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopSelection)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
