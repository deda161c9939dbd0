// A parametric abutment rebuilt after a ring edit.
//
// BM_AbutmentRingEditVsVtkCardinal: ours is a telescopic abutment on a 200-point circular rim
// whose ring 2 control point was moved: RebuildAfterRingEdit (the cone limits, the ring curves
// the edit moved sampled again at the 200 meridians while the others keep their samples, the
// 9,801 grid points and their colours); the reference samples the same four rings with VTK's
// closed cardinal splines (vtkParametricSpline over vtkCardinalSpline, parameterised by length) at
// the same 200 parameters, rings 1-3 initialised again, as a rebuild that keeps nothing would.
// Counter `ratio` is ours / reference of the median times; the
// aim is at or below 1.5, and ours under 10 ms.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vtkCardinalSpline.h>
#include <vtkNew.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <vector>

#include "../kelmocad/reconstruction/tests/ParametricAbutmentFixture.h"
#include "BenchQt.h"
#include "BenchTiming.h"
#include "xAbutmentTelescopic.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

vtkSmartPointer<vtkParametricSpline> CardinalCurve(vtkPoints* ring) {
  auto curve = vtkSmartPointer<vtkParametricSpline>::New();
  vtkNew<vtkCardinalSpline> x, y, z;
  curve->SetXSpline(x);
  curve->SetYSpline(y);
  curve->SetZSpline(z);
  curve->SetPoints(ring);
  curve->ClosedOn();
  curve->ParameterizeByLengthOn();
  return curve;
}

void BM_AbutmentRingEditVsVtkCardinal(benchmark::State& state) {
  abutmentfixture::Fixture f(3.0, 0.4, 200);
  auto abutment = f.Make<xAbutmentTelescopic>();
  if (!abutment->HasTempMesh()) {
    state.SkipWithError("no abutment");
    return;
  }
  // The reference's own copies of the rings.
  std::vector<vtkSmartPointer<vtkPoints>> rings;
  std::vector<vtkSmartPointer<vtkParametricSpline>> curves;
  for (int n = 0; n < abutment->GetRingCount(); ++n) {
    rings.push_back(vtkSmartPointer<vtkPoints>::New());
    rings.back()->DeepCopy(abutment->GetRing(n));
    curves.push_back(CardinalCurve(rings.back()));
  }
  double sink = 0.0;
  int step = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        // Ring 2's first point nudged outward and back, in turn.
        vtkPoints* ring = abutment->GetRing(2);
        double p[3];
        ring->GetPoint(0, p);
        p[0] += (step++ % 2) ? -0.05 : 0.05;
        ring->SetPoint(0, p);
        const auto start = Clock::now();
        abutment->RebuildAfterRingEdit(2);
        const double s = Seconds(start, Clock::now());
        sink += abutment->GetTempMesh()->GetPoint(100)[0];
        return s;
      },
      [&] {
        for (size_t n = 1; n < rings.size(); ++n) rings[n]->DeepCopy(abutment->GetRing(int(n)));
        const auto start = Clock::now();
        for (size_t n = 1; n < rings.size(); ++n) curves[n]->Modified();
        for (auto& curve : curves)
          for (int i = 0; i < 200; ++i) {
            double u[3] = {i / 200.0, 0, 0}, p[3], d[9];
            curve->Evaluate(u, p, d);
            sink += p[0];
          }
        return Seconds(start, Clock::now());
      },
      ours, reference);
  benchmark::DoNotOptimize(sink);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["points"] = double(abutment->GetTempMesh()->GetNumberOfPoints());
}

}  // namespace

BENCHMARK(BM_AbutmentRingEditVsVtkCardinal)->UseManualTime()->Iterations(benchtiming::Iterations(200))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
