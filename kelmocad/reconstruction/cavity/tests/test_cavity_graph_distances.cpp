// The light teeth-extraction mesh (normals, incident faces, neighbour order) and its edge-graph
// distances against a plain Dijkstra on the same graph, with the unreached, limited and
// zero-source cases.

#include "CavityMeshes.h"
#include "ComputeGraphDistances.h"
#include "Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <queue>

namespace {

std::vector<double> ReferenceDijkstra(Mesh& mesh, const std::vector<bool>& sources) {
  const auto& neighbours = mesh.Neighbours();
  std::vector<double> d(neighbours.size(), HUGE_VAL);
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  for (std::size_t v = 0; v < d.size(); ++v)
    if (sources[v]) queue.push({d[v] = 0.0, int(v)});
  while (!queue.empty()) {
    const auto [du, u] = queue.top();
    queue.pop();
    if (du > d[std::size_t(u)]) continue;
    const float* p = mesh.VertexAt(u).Position;
    for (int v : neighbours[std::size_t(u)]) {
      const float* q = mesh.VertexAt(v).Position;
      const double length = std::sqrt(double(p[0] - q[0]) * (p[0] - q[0]) + double(p[1] - q[1]) * (p[1] - q[1]) +
                                      double(p[2] - q[2]) * (p[2] - q[2]));
      if (du + length < d[std::size_t(v)]) queue.push({d[std::size_t(v)] = du + length, v});
    }
  }
  return d;
}

}  // namespace

TEST(CavityMesh, NormalsIncidentFacesAndNeighbourOrder) {
  // Two triangles of a unit square plus one point no triangle uses.
  auto raw = cavitytest::RawMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 5}}, {{0, 1, 2}, {1, 3, 2}});
  Mesh mesh(raw);
  ASSERT_EQ(mesh.NumberOfVertices(), 5);
  ASSERT_EQ(mesh.NumberOfFaces(), 2);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(mesh.FaceAt(0).Normal[k], k == 2 ? -1.0f : 0.0f);
  EXPECT_FLOAT_EQ(mesh.VertexAt(1).Normal[2], -1.0f);
  for (float c : mesh.VertexAt(4).Normal) EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(mesh.IncidentFaces(1), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(mesh.IncidentFaces(3), (std::vector<std::int32_t>{1}));
  const auto& neighbours = mesh.Neighbours();
  EXPECT_EQ(neighbours[1], (std::vector<std::int32_t>{0, 2, 3}));
  EXPECT_EQ(neighbours[2], (std::vector<std::int32_t>{0, 1, 3}));
  EXPECT_TRUE(neighbours[4].empty());
  // A degenerate triangle has the zero normal rather than a NaN one.
  Mesh flat(cavitytest::RawMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}));
  for (float c : flat.FaceAt(0).Normal) EXPECT_EQ(c, 0.0f);
}

TEST(CavityGraphDistances, MatchDijkstraOnASphere) {
  auto mesh = std::make_shared<Mesh>(cavitytest::Sphere(10.0, 24));
  std::vector<bool> sources(std::size_t(mesh->NumberOfVertices()), false);
  sources[0] = sources[17] = true;
  const auto reference = ReferenceDijkstra(*mesh, sources);
  const auto distances = ComputeGraphDistances(mesh, sources, -1.0f);
  ASSERT_EQ(distances.size(), sources.size() - 2);
  for (std::size_t i = 0; i < distances.size(); ++i) {
    const auto v = std::size_t(distances[i].first);
    EXPECT_FALSE(sources[v]);
    EXPECT_NEAR(distances[i].second, reference[v], 1e-4 * reference[v]) << v;
    if (i) {
      EXPECT_LE(distances[i - 1].second, distances[i].second);
    }
  }
}

TEST(CavityGraphDistances, UnreachedLimitedAndEmptySources) {
  // A strip 0-1-2-3-4 of unit edges along x (triangles with apexes above) and a separate triangle.
  auto raw = cavitytest::RawMesh(
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {0.5f, 5, 0}, {1.5f, 5, 0}, {2.5f, 5, 0}, {3.5f, 5, 0},
       {20, 0, 0}, {21, 0, 0}, {20, 1, 0}},
      {{0, 1, 5}, {1, 2, 6}, {2, 3, 7}, {3, 4, 8}, {9, 10, 11}});
  auto mesh = std::make_shared<Mesh>(raw);
  std::vector<bool> sources(12, false);
  sources[0] = true;
  std::map<int, float> d;
  for (const auto& [v, dist] : ComputeGraphDistances(mesh, sources, -1.0f)) d[int(v)] = dist;
  EXPECT_EQ(d.count(0), 0u);
  EXPECT_FLOAT_EQ(d[4], 4.0f);
  for (int v : {9, 10, 11}) EXPECT_EQ(d[v], UnreachedGraphDistance);

  // With a limit of 1.5, vertex 2 is stored at 2 but vertex 3 behind it is never reached.
  d.clear();
  for (const auto& [v, dist] : ComputeGraphDistances(mesh, sources, 1.5f)) d[int(v)] = dist;
  EXPECT_FLOAT_EQ(d[1], 1.0f);
  EXPECT_FLOAT_EQ(d[2], 2.0f);
  EXPECT_EQ(d[3], UnreachedGraphDistance);

  const auto none = ComputeGraphDistances(mesh, std::vector<bool>(12, false), -1.0f);
  ASSERT_EQ(none.size(), 12u);
  for (const auto& entry : none) EXPECT_EQ(entry.second, UnreachedGraphDistance);
}
