#pragma once
// The shared run of the screw-access benchmarks: a closed body of about 200,000 triangles that
// three channels cross, our cut of it (timed by the caller's `cut`, the label's mesh reset to the
// body before each run) alternating with CGAL's corefine_and_compute_difference of the same body
// and the same channels in turn, both already CGAL surface meshes outside its time.  Counter
// `ratio` is ours / reference of the median times; triangles_in and triangles_out count the body
// and our last result.
#include "BenchCgalDifference.h"
#include "BenchMeshes.h"
#include "BenchTiming.h"
#include "xMeshLabel.h"

#include <benchmark/benchmark.h>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <utility>
#include <vector>

namespace benchscrew {

// theta x (phi - 2) x 2 triangles: 317 x 317 gives 199,710, a sphere of radius 12 about
// (0, 0, 13), so channels from z = 0 (or below) to 28 cross it.
inline vtkSmartPointer<vtkPolyData> Body() {
  return benchmeshes::SphereMesh(benchtiming::Sized(317, 32), benchtiming::Sized(317, 24))
      .Radius(12)
      .Centre(0, 0, 13)
      .DoublePoints()
      .Build();
}

// The reference: the body minus each channel in turn.
inline double TimeCgalDifferences(benchmark::State& state, const benchcgal::Mesh& body,
                                  const std::vector<benchcgal::Mesh>& channels) {
  benchcgal::Mesh current = body;
  std::vector<benchcgal::Mesh> tools = channels;
  const auto start = benchtiming::Clock::now();
  for (benchcgal::Mesh& tool : tools) {
    benchcgal::Mesh out;
    if (!cgaljudge::Difference(current, tool, out))
      state.SkipWithError("the reference difference failed");
    current = std::move(out);
  }
  return benchtiming::Seconds(start, benchtiming::Clock::now());
}

// `cut` cuts the channels out of `label` (holding a copy of `body`) and answers false on a
// failure.
inline void RunVsCgal(benchmark::State& state, vtkPolyData* body, xMeshLabel* label,
                      const std::vector<benchcgal::Mesh>& channels, const std::function<bool()>& cut) {
  const benchcgal::Mesh cgalBody = cgaljudge::ToMesh(body);
  double triangles = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        label->SetMesh(body, false);
        const auto start = benchtiming::Clock::now();
        if (!cut()) state.SkipWithError("a cut failed");
        const double seconds = benchtiming::Seconds(start, benchtiming::Clock::now());
        triangles = double(label->GetNumberOfCells());
        return seconds;
      },
      [&] { return TimeCgalDifferences(state, cgalBody, channels); }, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles_in"] = double(body->GetNumberOfPolys());
  state.counters["triangles_out"] = triangles;
}

}  // namespace benchscrew
