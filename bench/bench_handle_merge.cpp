// The tray handle merge: a closed handle mesh (a sphere of about 20,000 triangles) melted into a
// 100^3 voxel box it fills to the border of its merge margin, on 8 threads.
//
// BM_HandleMerge: ours is xVolumeAddHandleWidget::MergeMeshIntoVolume (the signed distance of
// every voxel of the handle's box by xDistanceMap, then the union max(value, -d)); the reference
// evaluates VTK's vtkImplicitPolyDataDistance at the same voxels (one instance per thread on a
// copy of the mesh, its locator built inside the timing, as ours builds its own) and takes the
// same union.  Both start from the same voxels every iteration.  Counter `ratio` is ours /
// reference of the median times; `max_difference` the largest difference of the two merged
// volumes.

#include <benchmark/benchmark.h>
#include <vtkSMPThreadLocal.h>
#include <vtkSMPTools.h>

#include "xVolumeAddHandleWidget.h"

#include <vtkImageData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchMeshes.h"
#include "BenchTiming.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr double kOutside = -5.0;

vtkSmartPointer<vtkImageData> Box(int n, double spacing) {
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(n, n, n);
  volume->SetSpacing(spacing, spacing, spacing);
  const double o = -0.5 * (n - 1) * spacing;
  volume->SetOrigin(o, o, o);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  return volume;
}

void Reset(vtkImageData* volume) {
  auto* v = static_cast<double*>(volume->GetScalarPointer());
  std::fill(v, v + volume->GetNumberOfPoints(), kOutside);
}

void BM_HandleMerge(benchmark::State& state) {
  vtkSMPTools::Initialize(8);
  const int n = benchtiming::Sized(100, 24);
  const double spacing = 0.5;
  // The sphere's box grown by the merge margin (4 spacings) covers the whole volume.
  const double radius = 0.5 * (n - 1) * spacing - 4 * spacing;
  auto mesh = benchmeshes::SphereMesh(benchtiming::Sized(100, 20), benchtiming::Sized(100, 20)).Radius(radius).Build();

  // The reference's instances copy the mesh from several threads at once: its lazily built
  // cells and links are built here, before any of them.
  mesh->BuildLinks();
  vtkSmartPointer<vtkImageData> ours = Box(n, spacing), reference = Box(n, spacing);
  const double origin = reference->GetOrigin()[0];
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        Reset(ours);
        const auto start = Clock::now();
        xVolumeAddHandleWidget::MergeMeshIntoVolume(ours, mesh, {}, QString());
        return Seconds(start, Clock::now());
      },
      [&] {
        Reset(reference);
        const auto start = Clock::now();
        vtkSMPThreadLocal<vtkSmartPointer<vtkImplicitPolyDataDistance>> distances;
        auto* values = static_cast<double*>(reference->GetScalarPointer());
        vtkSMPTools::For(0, reference->GetNumberOfPoints(), [&](vtkIdType begin, vtkIdType end) {
          vtkSmartPointer<vtkImplicitPolyDataDistance>& distance = distances.Local();
          if (!distance) {
            // A mesh of its own: setting one input from several threads races in the pipeline.
            vtkNew<vtkPolyData> copy;
            copy->DeepCopy(mesh);
            distance = vtkSmartPointer<vtkImplicitPolyDataDistance>::New();
            distance->SetInput(copy);
          }
          // Positions from the index: vtkImageData::GetPoint writes a shared buffer.
          double p[3];
          for (vtkIdType i = begin; i < end; ++i) {
            const vtkIdType x = i % n, y = (i / n) % n, z = i / (vtkIdType(n) * n);
            p[0] = origin + x * spacing;
            p[1] = origin + y * spacing;
            p[2] = origin + z * spacing;
            values[i] = std::max(values[i], -distance->EvaluateFunction(p));
          }
        });
        return Seconds(start, Clock::now());
      },
      oursTimes, referenceTimes);

  const auto* a = static_cast<const double*>(ours->GetScalarPointer());
  const auto* b = static_cast<const double*>(reference->GetScalarPointer());
  double maxDifference = 0;
  for (vtkIdType i = 0; i < ours->GetNumberOfPoints(); ++i)
    maxDifference = std::max(maxDifference, std::fabs(a[i] - b[i]));
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["triangles"] = double(mesh->GetNumberOfPolys());
  state.counters["voxels"] = double(ours->GetNumberOfPoints());
  state.counters["max_difference"] = maxDifference;
}

BENCHMARK(BM_HandleMerge)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
