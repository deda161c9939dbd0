// The teeth extraction's edge-graph distances (ComputeGraphDistances, first-in first-out
// relaxation from the sources' first ring) on a sphere of about 100k vertices, against Boost's
// dijkstra_shortest_paths over the same edges and lengths, from the same source vertex.

#include "BenchTiming.h"
#include "ComputeGraphDistances.h"
#include "Mesh.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <memory>

namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, float>>;

void BM_GraphDistances(benchmark::State& state) {
  // The sphere has resolution * (resolution - 2) + 2 points, the poles being single points: 317
  // gives 99,857, and the smoke run's 40 gives 1,522.
  const int resolution = benchtiming::Sized(317, 40);
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(10.0);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  auto mesh = std::make_shared<Mesh>(sphere->GetOutput());
  const std::int32_t n = mesh->NumberOfVertices();
  const auto& neighbours = mesh->Neighbours();
  // Vertices are numbered as in the mesh, so index 0 is the same source on both sides. The graph
  // is filled before the timing starts, so the reference time covers the search alone.
  Graph graph(static_cast<std::size_t>(n));
  for (std::int32_t v = 0; v < n; ++v)
    for (std::int32_t w : neighbours[std::size_t(v)]) {
      // The neighbour lists name an edge from both ends. Keeping it only from its lower end stops
      // the undirected graph from holding it twice, which would give Dijkstra extra edges to
      // relax.
      if (w < v) continue;
      const float* p = mesh->VertexAt(v).Position;
      const float* q = mesh->VertexAt(w).Position;
      const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
      boost::add_edge(std::size_t(v), std::size_t(w), std::sqrt(dx * dx + dy * dy + dz * dz), graph);
    }
  std::vector<bool> sources(std::size_t(n), false);
  sources[0] = true;
  // Reused by each reference run: dijkstra_shortest_paths resets the whole map before it searches,
  // so the zeros here don't matter.
  std::vector<float> distances(static_cast<std::size_t>(n), 0.0f);
  std::size_t reached = 0;
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto start = benchtiming::Clock::now();
        const auto list = ComputeGraphDistances(mesh, sources, -1.0f);
        // The clock stops before the list is counted and freed.
        const auto end = benchtiming::Clock::now();
        reached = list.size();
        return benchtiming::Seconds(start, end);
      },
      [&] {
        const auto start = benchtiming::Clock::now();
        boost::dijkstra_shortest_paths(graph, boost::vertex(0, graph), boost::distance_map(distances.data()));
        return benchtiming::Seconds(start, benchtiming::Clock::now());
      },
      ours, reference);
  // The source itself is not in the list, so 99,857 vertices must give 99,856 entries. Only the
  // last run's count is checked, not the distances.
  if (reached != std::size_t(n) - 1) state.SkipWithError("not every vertex was measured");
  state.counters["vertices"] = double(n);
  benchtiming::ReportRatio(state, ours, reference);
}

}  // namespace

BENCHMARK(BM_GraphDistances)->UseManualTime()->Iterations(benchtiming::Iterations(7))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
