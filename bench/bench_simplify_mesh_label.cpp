// The mesh edit panel's "Simplify Mesh" on a scan-sized label.
//
// BM_SimplifyMeshLabel: the new mesh Simplify files for a label of about 300,000 triangles at
// the strength 50 (half the triangles removed): the quadric-collapse decimation, the merge of
// coincident points and the mapping into world coordinates (SimplifiedWorldMesh, the work behind
// its two progress dialogs), against vtkQuadricDecimation to the same reduction on the same mesh.
// Counter `ratio` is ours / reference of the median times; aim: 1.2 or less.  `triangles` and
// `reference_triangles` check that both sides did the same amount of work.
// TBB (also through VTK's SMP tools) comes before the Qt headers, whose "emit" keyword clashes
// with one of its names.
#include <tbb/global_control.h>
#include <vtkSMPTools.h>

#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xMeshLabel.h"
#include "xMeshLabelOperations.h"

#include <benchmark/benchmark.h>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_SimplifyMeshLabel(benchmark::State& state) {
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 8);
  vtkSMPTools::Initialize(8);
  // 2 x theta x (phi - 2) triangles: 299,536 in a measuring run.
  vtkSmartPointer<vtkPolyData> mesh =
      benchmeshes::SphereMesh(benchtiming::Sized(388, 24), benchtiming::Sized(388, 12)).Build();
  xMeshLabel label("bench", 0, 1, mesh, false);
  std::vector<double> ours, reference;
  vtkIdType oursTriangles = 0, referenceTriangles = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        auto world = vtkSmartPointer<vtkPolyData>::New();
        const auto start = Clock::now();
        SimplifiedWorldMesh(&label, 0.5f, world, false);
        const double s = Seconds(start, Clock::now());
        oursTriangles = world->GetNumberOfPolys();
        return s;
      },
      [&] { return benchmeshes::TimedQuadricDecimation(mesh, 0.5, referenceTriangles); },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = double(oursTriangles);
  state.counters["reference_triangles"] = double(referenceTriangles);
  state.counters["input_triangles"] = double(mesh->GetNumberOfPolys());
}

}  // namespace

BENCHMARK(BM_SimplifyMeshLabel)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
