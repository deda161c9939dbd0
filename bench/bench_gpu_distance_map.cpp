// The GPU distance map's processor twin on libcgal-demo's bunny00.off after one Loop pass (300k
// triangles) into a grid of 300 samples along its longest side (about 21 million voxels), 8 threads
// on both sides.
//
// BM_DistanceMapCpuVsOpenVDB: ours is DistanceMapCpu (exact distances in a band of one voxel,
// eight sweeps of seven neighbour passes, the crossing-parity sign; every voxel of the dense grid
// gets its signed distance); the reference is OpenVDB's meshToSignedDistanceField over the same
// voxel size with narrow bands as wide as the grid, so that it too gives every voxel of the grid
// its distance.  Aim: ratio <= 2.  Counter `ratio` is ours / reference of the median times.

#include <benchmark/benchmark.h>

#include <openvdb/tools/MeshToVolume.h>

#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "BenchBunny.h"
#include "BenchOpenVdb.h"
#include "BenchTiming.h"
#include "xDistanceMapHost.h"
#include "xTriangleCells.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

using benchvdb::kThreads;

void BM_DistanceMapCpuVsOpenVDB(benchmark::State& state) {
  benchvdb::EightThreads threads;
  vtkSmartPointer<vtkPolyData> mesh = benchmeshes::LoopedBunny();
  if (!mesh) {
    state.SkipWithError("libcgal-demo's bunny00.off is missing");
    return;
  }
  const int samples = benchtiming::Sized(300, 32);
  const xTriangleCells cells(mesh->GetPolys());
  const benchvdb::Mesh vdb = benchvdb::ToOpenVdb(mesh);
  std::vector<float> points(static_cast<size_t>(3 * mesh->GetNumberOfPoints()));
  for (size_t i = 0; i < vdb.points.size(); ++i)
    for (int a = 0; a < 3; ++a) points[3 * i + size_t(a)] = vdb.points[i][a];
  // The job's layout: the bounds widened by 2 % of the longest side, `samples` spacings along it.
  double b[6];
  mesh->GetBounds(b);
  const double longest = std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
  for (int a = 0; a < 3; ++a) b[2 * a] -= 0.02 * longest, b[2 * a + 1] += 0.02 * longest;
  const double h = 1.04 * longest / samples;
  int n[3];
  for (int a = 0; a < 3; ++a) n[a] = static_cast<int>(std::ceil((b[2 * a + 1] - b[2 * a]) / h));
  const double origin[3] = {b[0], b[2], b[4]};
  const size_t voxels = static_cast<size_t>(n[0]) * n[1] * n[2];
  std::vector<double> output(voxels);
  std::vector<std::int32_t> nearest(voxels);

  std::vector<double> ours, reference;
  bool done = true;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = Clock::now();
        done = DistanceMapCpu(cells.Data(), cells.NumberOfTriangles(), points.data(), mesh->GetNumberOfPoints(),
                              origin, static_cast<float>(h), n[0], n[1], n[2], output.data(), 1, {}, nearest.data()) &&
               done;
        const double s = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(output.data());
        return s;
      },
      [&] {
        const float band = static_cast<float>(std::max({n[0], n[1], n[2]}));
        return benchvdb::TimeSignedDistanceField(vdb, h, band);
      },
      ours, reference);
  if (!done) state.SkipWithError("DistanceMapCpu refused the grid");
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = static_cast<double>(cells.NumberOfTriangles());
  state.counters["voxels"] = static_cast<double>(voxels);
  state.counters["threads"] = kThreads;
}

}  // namespace

BENCHMARK(BM_DistanceMapCpuVsOpenVDB)->UseManualTime()->Iterations(benchtiming::Iterations(2))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
