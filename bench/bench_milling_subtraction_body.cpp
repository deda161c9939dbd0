// The milling subtraction body's rebuild while the user drags a control point: a 14 mm path of
// five control points, the default cutter (diameter 1, depth 3, outer offset 5), about 30,000
// triangles.
//
// BM_MillingBodyRebuildVsRuledSurface: ours is xMillingSubtractionBody::Update in its
// interactive form (the form every mouse move rebuilds); the reference is vtkRuledSurfaceFilter
// laying the same bands, 20 rows each, over the same sampled curves (path to depth curve, depth
// curve to tool curve, tool curve to its copy moved out by the offset).  Counter `ratio` is ours /
// reference of the median times; the aim is at or below 1.5, ours under 16 ms.  Counter
// `final_ms` is the median of the release's build (cleaned, smoothed, welded), for the record.

#include <benchmark/benchmark.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRuledSurfaceFilter.h>

#include <vector>

#include "BenchQt.h"
#include "BenchTiming.h"
#include "xMillingSubtractionBody.h"
#include "xParametricSpline.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

vtkSmartPointer<vtkPoints> Sampled(xParametricSpline* spline, int n, const double shift[3]) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (int k = 0; k < n; ++k) {
    double u[3] = {double(k) / double(n - 1), 0, 0}, p[3], du[9];
    spline->Evaluate(u, p, du);
    points->InsertNextPoint(p[0] + shift[0], p[1] + shift[1], p[2] + shift[2]);
  }
  return points;
}

// Two polylines of n points each as the ruled surface filter's input.
vtkSmartPointer<vtkPolyData> TwoLines(vtkPoints* a, vtkPoints* b) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  vtkNew<vtkCellArray> lines;
  for (vtkPoints* line : {a, b}) {
    const vtkIdType first = points->GetNumberOfPoints();
    lines->InsertNextCell(line->GetNumberOfPoints());
    for (vtkIdType i = 0; i < line->GetNumberOfPoints(); ++i) {
      points->InsertNextPoint(line->GetPoint(i));
      lines->InsertCellPoint(first + i);
    }
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetLines(lines);
  return mesh;
}

void BM_MillingBodyRebuildVsRuledSurface(benchmark::State& state) {
  xMillingSubtractionBody body;
  const double down[3] = {0, 0, -1};
  body.SetDirection(down);
  for (const auto& p : std::vector<std::array<double, 3>>{{-7, 0, 0}, {-3.5, 2, 0}, {0, 2.6, 0}, {3.5, 2, 0}, {7, 0, 0}})
    body.GetControlPoints()->InsertNextPoint(p.data());
  body.GetPathSpline()->Modified();
  body.SetParameters({});
  const int n = body.SampleCount();
  const double none[3] = {0, 0, 0}, out[3] = {0, -5, 0};
  vtkSmartPointer<vtkPoints> C = Sampled(body.GetPathSpline(), n, none);
  vtkSmartPointer<vtkPoints> Q = Sampled(body.GetDepthSpline(), n, none);
  vtkSmartPointer<vtkPoints> R = Sampled(body.GetToolSpline(), n, none);
  vtkSmartPointer<vtkPoints> O = Sampled(body.GetToolSpline(), n, out);
  const vtkSmartPointer<vtkPolyData> inputs[] = {TwoLines(C, Q), TwoLines(Q, R), TwoLines(R, O)};

  std::vector<double> finals;
  for (int i = 0; i < benchtiming::Iterations(5); ++i) {
    const auto start = Clock::now();
    body.Update();
    finals.push_back(Seconds(start, Clock::now()));
  }
  body.SetInteractive(true);

  vtkIdType ourTriangles = 0, referenceTriangles = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        body.Update();
        const double s = Seconds(start, Clock::now());
        ourTriangles = body.GetOutputMesh()->GetNumberOfPolys();
        return s;
      },
      [&] {
        const auto start = Clock::now();
        vtkNew<vtkAppendPolyData> append;
        for (const auto& input : inputs) {
          vtkNew<vtkRuledSurfaceFilter> ruled;
          ruled->SetInputData(input);
          ruled->SetRuledModeToResample();
          ruled->SetResolution(n - 1, xMillingSubtractionBody::kRows);
          ruled->Update();
          append->AddInputData(ruled->GetOutput());
        }
        append->Update();
        const double s = Seconds(start, Clock::now());
        referenceTriangles = append->GetOutput()->GetNumberOfCells();
        benchmark::DoNotOptimize(referenceTriangles);
        return s;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = static_cast<double>(ourTriangles);
  state.counters["reference_triangles"] = static_cast<double>(referenceTriangles);
  state.counters["final_ms"] = 1000.0 * benchtiming::Median(finals);
}

}  // namespace

BENCHMARK(BM_MillingBodyRebuildVsRuledSurface)->UseManualTime()->Iterations(benchtiming::Iterations(30))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
