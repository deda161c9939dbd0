#pragma once
// The CGAL reference of the mesh-cutting benchmarks: corefine_and_compute_difference on copies
// of two surface meshes already converted, timed alone; a failure skips the benchmark.
#include "BenchTiming.h"
#include "xCgalJudges.h"

#include <benchmark/benchmark.h>

namespace benchcgal {

using Kernel = vltest::CgalKernel;
using Mesh = vltest::CgalMesh;

// Seconds of one difference a minus b.
inline double TimeDifference(benchmark::State& state, const Mesh& a, const Mesh& b) {
  Mesh first = a, second = b, out;
  const auto start = benchtiming::Clock::now();
  const bool ok = cgaljudge::Difference(first, second, out);
  const double seconds = benchtiming::Seconds(start, benchtiming::Clock::now());
  if (!ok) state.SkipWithError("the reference difference failed");
  return seconds;
}

}  // namespace benchcgal
