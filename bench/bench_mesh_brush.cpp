// Fifty brush steps on a scan of about 300,000 triangles: the 3D view's object brush labels the
// mesh points within its sphere (TPolyObjectVTK::MarkSculptSphere, which reads the mesh through
// GetPolyData on every step and marks it modified), against the same edits applied straight to a
// vtkPolyData in the same run: the same points labelled in the same kind of array, the mesh
// marked modified.  Both start each run from unlabelled meshes.  Counter `ratio` is ours /
// reference of the median times (`ours_ms`, `reference_ms`).

#include "TImplantVTK.h"

#include "BenchMeshes.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kGrid = 388;  // 387 x 387 squares, two triangles each: 299,538 triangles
constexpr double kStep = 0.15;
constexpr int kBrushSteps = 50;
constexpr double kRadius = 2.5;

using benchtiming::Clock;
using benchtiming::Seconds;

// The brush's centres: one stroke across the arch.
std::vector<std::array<double, 3>> Stroke() {
  std::vector<std::array<double, 3>> centres;
  for (int s = 0; s < kBrushSteps; ++s) {
    const double x = 8 + s * 0.8;
    centres.push_back({x, 20 + 0.02 * (x - 29) * (x - 29), 8});
  }
  return centres;
}

// The reference: the same labels written straight into the mesh's point array.
void BrushDirect(vtkPolyData* mesh, const std::vector<std::array<double, 3>>& centres) {
  const vtkIdType n = mesh->GetNumberOfPoints();
  vtkNew<vtkUnsignedCharArray> labels;
  labels->SetName("Colors");
  labels->SetNumberOfComponents(3);
  labels->SetNumberOfTuples(n);
  labels->FillValue(0);
  mesh->GetPointData()->SetScalars(labels);
  const unsigned char colour[3] = {255, 192, 1};
  const double r2 = kRadius * kRadius;
  for (const auto& c : centres) {
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      const double d2 = (p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) + (p[2] - c[2]) * (p[2] - c[2]);
      if (d2 < r2) labels->SetTypedTuple(i, colour);
    }
    labels->Modified();
    mesh->Modified();
  }
}

void BM_BrushSteps(benchmark::State& state) {
  const vtkSmartPointer<vtkPolyData> scan = benchmeshes::RidgeScan(kGrid, kStep, 29, 20);
  const auto centres = Stroke();
  std::vector<double> ours, reference;
  int marked = 0, expected = 0;
  for (auto _ : state) {
    {
      auto mesh = vtkSmartPointer<vtkPolyData>::New();
      mesh->DeepCopy(scan);
      TImplantVTK object(nullptr);
      object.SetPolyData(mesh);
      object.GetPolyData();  // the object as the planner holds it before the stroke
      const auto start = Clock::now();
      for (const auto& c : centres) object.MarkSculptSphere(c.data(), kRadius, 1);
      ours.push_back(Seconds(start, Clock::now()));
      marked = object.CountSculptLabels(1);
    }
    {
      auto mesh = vtkSmartPointer<vtkPolyData>::New();
      mesh->DeepCopy(scan);
      const auto start = Clock::now();
      BrushDirect(mesh, centres);
      reference.push_back(Seconds(start, Clock::now()));
      auto* labels = vtkUnsignedCharArray::SafeDownCast(mesh->GetPointData()->GetScalars());
      expected = 0;
      for (vtkIdType i = 0; i < labels->GetNumberOfTuples(); ++i) expected += labels->GetValue(3 * i) == 255;
    }
  }
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = double(scan->GetNumberOfPolys());
  state.counters["marked"] = marked;
  state.counters["marked_ratio"] = expected > 0 ? double(marked) / expected : 0.0;
}

}  // namespace

BENCHMARK(BM_BrushSteps)->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(7));

BENCHMARK_MAIN();
