// The tooth segmentation run at the default quality against a linear solve of the same walker
// system.
//
// BM_SegmentTeethVsEigenCG: ours is SegmentTeeth at "Segmentation Quality" 60 on two upright
// cylinders of a 0.3 mm CT with lasso seeds (crop, coarse grid, the Monte Carlo walker on the
// front, fine grid, smoothing, components, per-tooth masks); the reference builds the same coarse
// grid and seeds and solves the random walker's equations exactly on every voxel: the Laplacian
// of the same 26-neighbour weights (e^(-(dI/sigma)^2) + 1/130) over the unseeded voxels, by
// Eigen's ConjugateGradient (Jacobi preconditioner, tolerance 1e-3, one thread as Eigen runs it).
// Counter `ratio` is ours / reference of the median times; the aim is at or below 1.0.  Peak
// resident memory of both sides is reported (`ours_peak_mb`, `reference_peak_mb`).

#include <benchmark/benchmark.h>

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCore>

#include <QElapsedTimer>

#include <cmath>
#include <vector>

#include "BenchMemory.h"
#include "BenchTiming.h"
#include "RandomWalkSegmentation.h"
#include "SegmentTeeth.h"
#include "ToothCoarseGrid.h"
#include "ToothCylinders.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// The exact random-walker probabilities of the grid's unseeded voxels; returns the foreground
// count (probability 0.5 or more), so nothing is optimised away.
std::size_t SolveWalkerSystem(const ToothCoarseGrid& grid, int& iterations) {
  const Images3D_F& image = *grid.image;
  const int w = image.width, h = image.height, d = image.depth;
  const std::size_t n = std::size_t(w) * h * d;
  const auto index = [&](int x, int y, int z) { return (std::size_t(x) * h + y) * d + z; };
  std::vector<signed char> seed(n, 0);
  for (const VoxelTriple& s : grid.teeth) seed[index(s.x, s.y, s.z)] = 1;
  for (const VoxelTriple& s : grid.background) seed[index(s.x, s.y, s.z)] = -1;
  std::vector<int> unknown(n, -1);
  int unknowns = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (seed[i] == 0) unknown[i] = unknowns++;

  const float sigma = ComputeIntensitySigma(image);
  const bool flat = !(sigma > 0.f);
  const NeighbourOffsets offsets = MakeNeighbourOffsets();
  std::vector<Eigen::Triplet<double>> entries;
  entries.reserve(std::size_t(unknowns) * 27);
  Eigen::VectorXd b = Eigen::VectorXd::Zero(unknowns);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      for (int z = 0; z < d; ++z) {
        const int row = unknown[index(x, y, z)];
        if (row < 0) continue;
        double diagonal = 0.0;
        for (const NeighbourOffset& o : offsets) {
          const int qx = x + o.dx, qy = y + o.dy, qz = z + o.dz;
          if (qx < 0 || qy < 0 || qz < 0 || qx >= w || qy >= h || qz >= d) continue;
          const float diff = flat ? 0.f : (image.At(x, y, z) - image.At(qx, qy, qz)) / sigma;
          const double weight = double(std::exp(-diff * diff) + 0.0076923077f);
          diagonal += weight;
          const std::size_t q = index(qx, qy, qz);
          if (unknown[q] >= 0)
            entries.emplace_back(row, unknown[q], -weight);
          else if (seed[q] > 0)
            b[row] += weight;
        }
        entries.emplace_back(row, row, diagonal);
      }
  Eigen::SparseMatrix<double> laplacian(unknowns, unknowns);
  laplacian.setFromTriplets(entries.begin(), entries.end());
  entries = {};
  Eigen::ConjugateGradient<Eigen::SparseMatrix<double>, Eigen::Lower | Eigen::Upper> solver;
  solver.setTolerance(1e-3);
  solver.compute(laplacian);
  const Eigen::VectorXd p = solver.solve(b);
  iterations = int(solver.iterations());
  std::size_t foreground = grid.teeth.size();
  for (int i = 0; i < unknowns; ++i) foreground += p[i] >= 0.5;
  return foreground;
}

void BM_SegmentTeethVsEigenCG(benchmark::State& state) {
  const toothtest::CylinderScene scene = toothtest::MakeCylinderScene(benchtiming::Sized(0.3, 0.5));
  ToothRunSettings settings;
  settings.quality = benchtiming::Sized(60.f, 1.f);
  std::vector<double> ours, reference, oursPeak, referencePeak;
  int teeth = 0, iterations = 0;
  double voxels = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        ToothRunOutput output;
        const benchmemory::Measured m = benchmemory::Measure([&] {
          QElapsedTimer clock;
          clock.start();
          SegmentTeeth(scene.volume, scene.box, scene.teeth, scene.background, settings, clock, output);
        });
        teeth = output.toothCount;
        oursPeak.push_back(m.peakMiB);
        return m.seconds;
      },
      [&] {
        std::size_t foreground = 0;
        const benchmemory::Measured m = benchmemory::Measure([&] {
          const ToothCoarseGrid grid = MakeToothCoarseGrid(scene.volume, scene.box, scene.teeth, scene.background, settings);
          voxels = double(grid.dims[0]) * grid.dims[1] * grid.dims[2];
          foreground = SolveWalkerSystem(grid, iterations);
        });
        benchmark::DoNotOptimize(foreground);
        referencePeak.push_back(m.peakMiB);
        return m.seconds;
      },
      ours, reference);
  if (teeth != 2) state.SkipWithError("the run did not find both cylinders");
  benchtiming::ReportRatio(state, ours, reference);
  benchmemory::ReportPeaks(state, oursPeak, referencePeak);
  state.counters["coarse_voxels"] = voxels;
  state.counters["cg_iterations"] = iterations;
}

}  // namespace

BENCHMARK(BM_SegmentTeethVsEigenCG)->UseManualTime()->Iterations(benchtiming::Iterations(3))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
