// The undercut display's shading against a plain one-thread ray cast in the same run: a bumpy
// sphere of about a million points, the arrow straight up, every front-facing point's ray run
// from 0.1 above it to the surface's box.  Ours is `xUndercut::UpdateShadow` (8 threads, one cell
// locator each, built once at SetInput as the display does); the reference asks one
// vtkStaticCellLocator, built beforehand, the same rays one after another.  Counters `hidden` and
// `reference_hidden` count the points each calls hidden; `ratio` is ours / reference of the
// median times (`ours_ms`, `reference_ms`).  One iteration: the reference alone takes minutes.

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xUndercut.h"

#include <benchmark/benchmark.h>

#include <vtkDataArray.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkStaticCellLocator.h>
#include <vtkTrivialProducer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kThreads = 8;

// The bumpy sphere with point normals: deep bumps, so some points hide behind others.
vtkSmartPointer<vtkPolyData> ShadedBumpySphere(int resolution) {
  vtkSmartPointer<vtkPolyData> mesh = benchmeshes::BumpySphere(resolution, 0.15, 2.0 / 3.0);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  normals->SplittingOff();
  normals->ComputePointNormalsOn();
  normals->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(normals->GetOutput());
  return out;
}

int CountHidden(vtkDataArray* shadow) {
  int hidden = 0;
  for (vtkIdType i = 0; i < shadow->GetNumberOfTuples(); ++i) hidden += shadow->GetTuple1(i) == 25;
  return hidden;
}

void BM_UndercutShading(benchmark::State& state) {
  vtkMultiThreader::SetGlobalDefaultNumberOfThreads(kThreads);
  vtkSmartPointer<vtkPolyData> surface = ShadedBumpySphere(benchtiming::Sized(1414, 100));
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(surface);
  vtkNew<xUndercut> undercut;
  undercut->SetBoneType(-1);  // the arrow points up
  undercut->SetInput(producer);

  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  double bounds[6];
  surface->GetBounds(bounds);
  vtkDataArray* normals = surface->GetPointData()->GetNormals();
  std::vector<unsigned char> reference(size_t(surface->GetNumberOfPoints()));

  std::vector<double> ours, theirs;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        undercut->UpdateShadow();
        return Seconds(start, Clock::now());
      },
      [&] {
        const auto start = Clock::now();
        for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) {
          double p[3], m[3];
          surface->GetPoint(i, p);
          normals->GetTuple(i, m);
          if (m[2] < 0) {
            reference[size_t(i)] = 25;
            continue;
          }
          const double s[3] = {p[0], p[1], p[2] + 0.1};
          const double e[3] = {p[0], p[1], s[2] + std::abs(p[2] - bounds[5])};
          double t = 0, x[3], pcoords[3];
          int sub = 0;
          reference[size_t(i)] = locator->IntersectWithLine(s, e, 0.0, t, x, pcoords, sub) ? 25 : 225;
        }
        return Seconds(start, Clock::now());
      },
      ours, theirs);
  benchtiming::ReportRatio(state, ours, theirs);
  state.counters["points"] = double(surface->GetNumberOfPoints());
  state.counters["hidden"] = CountHidden(surface->GetPointData()->GetArray("Shadow"));
  state.counters["reference_hidden"] = double(std::count(reference.begin(), reference.end(), 25));
}

}  // namespace

BENCHMARK(BM_UndercutShading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(1));

BENCHMARK_MAIN();
