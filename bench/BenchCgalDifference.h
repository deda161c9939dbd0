#pragma once
// The CGAL reference of the mesh-cutting benchmarks: corefine_and_compute_difference on copies
// of two surface meshes already converted, timed alone; a failure skips the benchmark.
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

namespace benchcgal {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

// Seconds of one difference a minus b.
inline double TimeDifference(benchmark::State& state, const Mesh& a, const Mesh& b) {
  Mesh first = a, second = b, out;
  const auto start = benchtiming::Clock::now();
  const bool ok = CGAL::Polygon_mesh_processing::corefine_and_compute_difference(first, second, out);
  const double seconds = benchtiming::Seconds(start, benchtiming::Clock::now());
  if (!ok) state.SkipWithError("the reference difference failed");
  return seconds;
}

}  // namespace benchcgal
