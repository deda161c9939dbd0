// The plane cutter of the 2D views and the collision filter, each against VTK's class of the
// same name doing the same work in the same run.
//
// BM_CachedTreePlaneCut: a 300,000-triangle sphere cut by a plane that moves a little between
// runs, as a slice view redraws while its plane is dragged; both cutters keep the sphere tree
// they built on the first run (built before timing).  Aim: ratio at or below 1.0, under 10 ms.
//
// BM_RecutScan: a 1,000,000-triangle scan cut on each of 100 slice moves, as a slice view
// follows the slice through a scan: ours keeps the sphere tree it built for the unchanged mesh,
// the reference is VTK's plane cutter with its tree rebuilt for every cut (the mesh marked
// modified).  Aim: ratio at or below 0.5.
//
// BM_FirstCut: the first cut of that scan by a new cutter, the sphere tree built with it, for
// both.  Aim: ratio at or below 1.1.
//
// BM_CollisionDetection: all contacts of two overlapping 20,000-triangle spheres, placed by
// their matrices; both filters build their box trees on every run.  Aim: ratio at or below 1.2.
// Counter `ratio` is ours / reference of the median times.

#include <benchmark/benchmark.h>
#include <vtkCollisionDetectionFilter.h>
#include <vtkIdTypeArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPlaneCutter.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "vlCollisionDetectionFilter.h"
#include "vlPlaneCutter.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

vtkSmartPointer<vtkPolyData> Sphere(int theta, int phi) {
  return benchmeshes::SphereMesh(theta, phi).Build();
}

// A cutter (ours or VTK's) on the mesh with the plane, without hierarchy, as the slice views
// use it; with cut set, it cuts once (building its sphere tree).
template <class Cutter>
void Prepare(Cutter* cutter, vtkPolyData* mesh, vtkPlane* plane, bool cut) {
  plane->SetNormal(0.1, 0.3, 1);
  cutter->SetInputData(mesh);
  cutter->SetPlane(plane);
  cutter->BuildHierarchyOff();
  if (cut) cutter->Update();
}

void BM_CachedTreePlaneCut(benchmark::State& state) {
  auto mesh = Sphere(benchtiming::Sized(390, 40), benchtiming::Sized(387, 40));
  vtkNew<vtkPlane> ourPlane, theirPlane;
  vtkNew<vl::vtkPlaneCutter> ours;
  Prepare(ours.Get(), mesh, ourPlane, true);
  vtkNew<::vtkPlaneCutter> theirs;
  Prepare(theirs.Get(), mesh, theirPlane, true);
  double z = 0;
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        ourPlane->SetOrigin(0, 0, z += 0.01);
        const auto start = Clock::now();
        ours->Update();
        return Seconds(start, Clock::now());
      },
      [&] {
        theirPlane->SetOrigin(0, 0, z);
        const auto start = Clock::now();
        theirs->Update();
        return Seconds(start, Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["triangles"] = double(mesh->GetNumberOfCells());
}

// About 1,000,000 triangles (a smoke run: about 5,000).
vtkSmartPointer<vtkPolyData> Scan() { return Sphere(benchtiming::Sized(710, 52), benchtiming::Sized(706, 52)); }

void BM_RecutScan(benchmark::State& state) {
  auto mesh = Scan();
  auto theirMesh = vtkSmartPointer<vtkPolyData>::New();
  theirMesh->ShallowCopy(mesh);
  vtkNew<vtkPlane> ourPlane, theirPlane;
  vtkNew<vl::vtkPlaneCutter> ours;
  Prepare(ours.Get(), mesh, ourPlane, true);
  vtkNew<::vtkPlaneCutter> theirs;
  Prepare(theirs.Get(), theirMesh, theirPlane, true);
  const int moves = benchtiming::Sized(100, 5);
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        for (int i = 0; i < moves; ++i) {
          ourPlane->SetOrigin(0, 0, -0.9 + 1.8 * i / moves);
          ours->Update();
        }
        return Seconds(start, Clock::now());
      },
      [&] {
        const auto start = Clock::now();
        for (int i = 0; i < moves; ++i) {
          theirPlane->SetOrigin(0, 0, -0.9 + 1.8 * i / moves);
          theirMesh->Modified();
          theirs->Update();
        }
        return Seconds(start, Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["triangles"] = double(mesh->GetNumberOfCells());
  state.counters["moves"] = moves;
}

void BM_FirstCut(benchmark::State& state) {
  auto mesh = Scan();
  vtkNew<vtkPlane> plane;
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vl::vtkPlaneCutter> ours;
        Prepare(ours.Get(), mesh, plane, false);
        const auto start = Clock::now();
        ours->Update();
        return Seconds(start, Clock::now());
      },
      [&] {
        vtkNew<::vtkPlaneCutter> theirs;
        Prepare(theirs.Get(), mesh, plane, false);
        const auto start = Clock::now();
        theirs->Update();
        return Seconds(start, Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["triangles"] = double(mesh->GetNumberOfCells());
}

void BM_CollisionDetection(benchmark::State& state) {
  auto a = Sphere(benchtiming::Sized(142, 20), benchtiming::Sized(72, 12));
  vtkNew<vtkMatrix4x4> identity, shifted;
  shifted->SetElement(0, 3, 7.0);
  shifted->SetElement(1, 3, 1.0);
  vtkNew<vl::vtkCollisionDetectionFilter> ours;
  vtkNew<::vtkCollisionDetectionFilter> theirs;
  ours->SetInputData(0, a);
  ours->SetInputData(1, a);
  ours->SetMatrix(0, identity);
  ours->SetMatrix(1, shifted);
  theirs->SetInputData(0, a);
  theirs->SetInputData(1, a);
  theirs->SetMatrix(0, identity);
  theirs->SetMatrix(1, shifted);
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        ours->Modified();
        const auto start = Clock::now();
        ours->Update();
        return Seconds(start, Clock::now());
      },
      [&] {
        theirs->Modified();
        const auto start = Clock::now();
        theirs->Update();
        return Seconds(start, Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["contacts"] = double(ours->GetNumberOfContacts());
  state.counters["reference_contacts"] = double(theirs->GetNumberOfContacts());
  state.counters["triangles"] = double(a->GetNumberOfCells());
}

BENCHMARK(BM_CachedTreePlaneCut)->UseManualTime()->Iterations(benchtiming::Iterations(40))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecutScan)->UseManualTime()->Iterations(benchtiming::Iterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstCut)->UseManualTime()->Iterations(benchtiming::Iterations(6))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollisionDetection)->UseManualTime()->Iterations(benchtiming::Iterations(10))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
