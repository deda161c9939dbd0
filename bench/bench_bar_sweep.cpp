// The bar's sweep: a 40 mm bar over five control points on an arch, a 3 mm circle at each.
//
// BM_BarSweepVsTubeFilter: ours is xIBar::UpdateBarMesh, what every curve change runs (rings
// interpolating the sections, flat ends); the reference is vtkTubeFilter with 100 sides and
// capped ends on the same curve sampled at the bar's step of 0.25 mm.  Counter `ratio` is ours /
// reference of the median times; the aim is at or below 2, ours under 30 ms.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTubeFilter.h>

#include <cmath>
#include <vector>

#include "BenchQt.h"
#include "BenchTiming.h"
#include "xBar.h"
#include "xPillar.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_BarSweepVsTubeFilter(benchmark::State& state) {
  xBar<xPillar> bar;
  // About 40 mm along the polyline.
  bar.ControlPoints = {{{-17.f, 0.f, 0.f}}, {{-9.f, 7.f, 0.f}}, {{0.f, 9.f, 0.f}}, {{9.f, 7.f, 0.f}}, {{17.f, 0.f, 0.f}}};
  bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(3.f));
  double length = 0;
  for (size_t i = 1; i < bar.ControlPoints.size(); ++i) {
    const auto& a = bar.ControlPoints[i - 1];
    const auto& b = bar.ControlPoints[i];
    length += std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
  }
  vtkNew<vtkPoints> curve;
  bar.SamplePath(curve);
  // The reference's line: as many points as the bar has along each ring.
  const vtkIdType samples = static_cast<vtkIdType>(length / xIBar::kSamplingStep);
  vtkNew<vtkPoints> linePoints;
  for (vtkIdType j = 0; j < samples; ++j)
    linePoints->InsertNextPoint(curve->GetPoint(j * (curve->GetNumberOfPoints() - 1) / (samples - 1)));
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell(samples);
  for (vtkIdType j = 0; j < samples; ++j) lines->InsertCellPoint(j);
  vtkNew<vtkPolyData> line;
  line->SetPoints(linePoints);
  line->SetLines(lines);

  vtkIdType ourTriangles = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        bar.UpdateBarMesh();
        const double s = Seconds(start, Clock::now());
        ourTriangles = bar.GetBarPolyData()->GetNumberOfCells();
        benchmark::DoNotOptimize(ourTriangles);
        return s;
      },
      [&] {
        vtkNew<vtkTubeFilter> tube;
        tube->SetInputData(line);
        tube->SetNumberOfSides(100);
        tube->SetRadius(1.5);
        tube->CappingOn();
        const auto start = Clock::now();
        tube->Update();
        const double s = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(tube->GetOutput()->GetNumberOfCells());
        return s;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["length_mm"] = length;
  state.counters["triangles"] = static_cast<double>(ourTriangles);
}

}  // namespace

BENCHMARK(BM_BarSweepVsTubeFilter)->UseManualTime()->Iterations(benchtiming::Iterations(20))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
