// The area cut's mesh step as the tool runs it (CutMeshByArea: the closed prism of a square drawn
// on the plane z = 0, the boolean, its verification) on a scan-sized sphere of about 300,000
// triangles, against CGAL's corefinement alone (corefine_and_compute_difference of the same mesh
// and the same closed prism, both already CGAL surface meshes outside its time), in the same run.
// Counter `ratio` is ours / reference of the median times; aim 1.1 or less.
#include "BenchMeshes.h"
#include "BenchCgalDifference.h"
#include "BenchTiming.h"
#include "xMeshAreaCut.h"
#include "xPolygonOnPlaneFunction.h"

#include <benchmark/benchmark.h>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
using benchcgal::Mesh;

void BM_AreaCutMesh(benchmark::State& state) {
  // theta x (phi - 2) x 2 triangles: 388 x 388 gives 299,536.
  vtkSmartPointer<vtkPolyData> scan =
      benchmeshes::SphereMesh(benchtiming::Sized(388, 32), benchtiming::Sized(388, 24)).Radius(30).DoublePoints().Build();
  vtkNew<vtkPoints> square;
  for (const auto& corner : {std::array<double, 2>{-10, -10}, {10, -10}, {10, 10}, {-10, 10}})
    square->InsertNextPoint(corner[0], corner[1], 0);
  vtkNew<xPolygonOnPlaneFunction> polygon;
  const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
  polygon->SetPolygon(square, origin, normal);
  vtkNew<vtkPolyData> prism;
  BuildAreaPrism(polygon, origin, 2 * std::sqrt(3.0) * 30 * 2, prism);
  const Mesh cgalScan = cgaljudge::ToMesh(scan), cgalPrism = cgaljudge::ToMesh(prism);
  std::vector<double> ours, reference;
  double triangles = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkPolyData> out;
        const auto start = Clock::now();
        const xMeshAreaCutReport report = CutMeshByArea(scan, polygon, false, false, out);
        const double seconds = Seconds(start, Clock::now());
        if (report.clipped) state.SkipWithError("the boolean was refused and the clip ran");
        triangles = double(out->GetNumberOfPolys());
        return seconds;
      },
      [&] { return benchcgal::TimeDifference(state, cgalScan, cgalPrism); },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles_in"] = double(scan->GetNumberOfPolys());
  state.counters["triangles_out"] = triangles;
}

}  // namespace

BENCHMARK(BM_AreaCutMesh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(5));

BENCHMARK_MAIN();
