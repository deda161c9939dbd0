// The plane cutter of the 2D views and the collision filter, each against VTK's class of the
// same name doing the same work in the same run.
//
// BM_CachedTreePlaneCut: a 300,000-triangle sphere cut by a plane that moves a little between
// runs, as a slice view redraws while its plane is dragged; both cutters keep the sphere tree
// they built on the first run (built before timing).  Aim: ratio at or below 1.0, under 10 ms.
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

void BM_CachedTreePlaneCut(benchmark::State& state) {
  auto mesh = Sphere(benchtiming::Sized(390, 40), benchtiming::Sized(387, 40));
  vtkNew<vtkPlane> ourPlane, theirPlane;
  ourPlane->SetNormal(0.1, 0.3, 1);
  theirPlane->SetNormal(0.1, 0.3, 1);
  vtkNew<vl::vtkPlaneCutter> ours;
  ours->SetInputData(mesh);
  ours->SetPlane(ourPlane);
  ours->BuildHierarchyOff();
  ours->Update();
  vtkNew<::vtkPlaneCutter> theirs;
  theirs->SetInputData(mesh);
  theirs->SetPlane(theirPlane);
  theirs->BuildHierarchyOff();
  theirs->Update();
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
BENCHMARK(BM_CollisionDetection)->UseManualTime()->Iterations(benchtiming::Iterations(10))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
