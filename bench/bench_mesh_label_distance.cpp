// The signed distance of one mesh label to another: two overlapping 300,000-triangle spheres
// (radius 10, centres 6 apart, the second turned), every point of the first gets its distance to
// the second within the contact search radius, on 8 threads.
//
// BM_MeshLabelDistance: ours is ComputeDistanceTo (bounded closest-triangle queries on the other
// label's cell locator, pseudo-normal sign); the reference is VTK's vtkImplicitPolyDataDistance
// evaluated per point on the other label's world mesh, its locator built before the timing as
// the label's is.  Counter `ratio` is ours / reference of the median times; `max_difference` the
// largest difference of the two answers over the points within the search radius.

#include <benchmark/benchmark.h>
#include <vtkDoubleArray.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xMeshLabel.h"
#include "xMeshLabelDistance.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

vtkSmartPointer<vtkPolyData> Sphere(int resolution) {
  return benchmeshes::SphereMesh(resolution, resolution).Build();
}

void BM_MeshLabelDistance(benchmark::State& state) {
  vtkSMPTools::Initialize(8);
  const int resolution = benchtiming::Sized(388, 30);  // 2 x 388 x 386, about 300,000 triangles
  auto label = std::make_shared<xMeshLabel>("a", 1, 1, Sphere(resolution), false);
  auto other = std::make_shared<xMeshLabel>("b", 1, 2, Sphere(resolution), false);
  auto frame = vtkSmartPointer<vtkTransform>::New();
  frame->Translate(6, 0, 0);
  frame->RotateY(20);
  other->SetTransform(frame->GetMatrix());

  auto world = vtkSmartPointer<vtkPolyData>::New();
  other->GetWorldMesh(world);
  vtkNew<vtkImplicitPolyDataDistance> reference;
  reference->SetInput(world);
  vtkPolyData* mesh = label->GetMesh();
  const vtkIdType n = mesh->GetNumberOfPoints();
  std::vector<double> referenceValues(static_cast<size_t>(n));
  const double radius = 2.0;  // the default contact settings' search radius

  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        ComputeDistanceTo(*label, other.get(), false);
        return Seconds(start, Clock::now());
      },
      [&] {
        const auto start = Clock::now();
        for (vtkIdType i = 0; i < n; ++i) {
          double p[3];
          mesh->GetPoint(i, p);
          referenceValues[size_t(i)] = reference->EvaluateFunction(p);
        }
        return Seconds(start, Clock::now());
      },
      oursTimes, referenceTimes);
  auto* ours = vtkDoubleArray::SafeDownCast(mesh->GetPointData()->GetArray("Distance"));
  double maxDifference = 0;
  for (vtkIdType i = 0; ours && i < n; ++i)
    if (std::fabs(referenceValues[size_t(i)]) < radius)
      maxDifference = std::max(maxDifference, std::fabs(ours->GetValue(i) - referenceValues[size_t(i)]));
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["triangles"] = double(mesh->GetNumberOfPolys());
  state.counters["max_difference"] = maxDifference;
}

BENCHMARK(BM_MeshLabelDistance)->UseManualTime()->Iterations(benchtiming::Iterations(3))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
