/*
 * Indexes the mesh edges by the faces that use them, then measures the turn between the two face
 * normals wherever exactly two faces share an edge. An edge that turns enough is appended to the
 * concave or convex list, depending on which side of the first face the second one lies. The lists
 * are never cleared here, and their order follows the hash map.
 */
#include "CrestCreases.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace {

double Dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void FindCreases(const std::vector<double>& positions, const std::vector<std::array<int, 3>>& faces, double angle,
                 std::vector<CreaseEdge> creases[2]) {
  const auto p = [&](int v) { return &positions[3 * std::size_t(v)]; };
  struct Use {
    int face[2] = {-1, -1};
    int count = 0;
  };
  std::unordered_map<std::uint64_t, Use> uses;
  // Both directions of an edge give one key, with the smaller vertex in the high half: (5, 2) and
  // (2, 5) meet in the same entry.
  const auto key = [](int a, int b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
  };
  for (int f = 0; f < int(faces.size()); ++f)
    for (int k = 0; k < 3; ++k) {
      Use& use = uses[key(faces[f][k], faces[f][(k + 1) % 3])];
      if (use.count < 2) use.face[use.count] = f;
      ++use.count;
    }
  const auto cross = [&](const std::array<int, 3>& t, double out[3]) {
    const double *a = p(t[0]), *b = p(t[1]), *c = p(t[2]);
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    out[0] = u[1] * w[2] - u[2] * w[1];
    out[1] = u[2] * w[0] - u[0] * w[2];
    out[2] = u[0] * w[1] - u[1] * w[0];
  };
  for (const auto& entry : uses) {
    const Use& use = entry.second;
    if (use.count != 2) continue;
    const auto &t1 = faces[use.face[0]], &t2 = faces[use.face[1]];
    const int a = int(entry.first >> 32), b = int(entry.first & 0xffffffffu);
    // Turned alike, the faces run the edge in opposite directions.
    const auto runs = [](const std::array<int, 3>& t, int from, int to) {
      for (int k = 0; k < 3; ++k)
        if (t[k] == from && t[(k + 1) % 3] == to) return true;
      return false;
    };
    if (runs(t1, a, b) == runs(t2, a, b)) continue;
    double n1[3], n2[3];
    cross(t1, n1);
    cross(t2, n2);
    const double l1 = std::sqrt(Dot3(n1, n1)), l2 = std::sqrt(Dot3(n2, n2));
    const double e[3] = {p(b)[0] - p(a)[0], p(b)[1] - p(a)[1], p(b)[2] - p(a)[2]};
    const double length = std::sqrt(Dot3(e, e));
    if (l1 <= 0 || l2 <= 0 || length <= 0) continue;
    const double turn = std::acos(std::clamp(Dot3(n1, n2) / (l1 * l2), -1.0, 1.0));
    if (turn < angle) continue;
    // The corner of the second face off the edge: below the first face's plane, the surface bends
    // away from the normal and the edge is convex.
    int d = t2[0];
    for (const int v : t2)
      if (v != a && v != b) d = v;
    const double ad[3] = {p(d)[0] - p(a)[0], p(d)[1] - p(a)[1], p(d)[2] - p(a)[2]};
    const bool convex = Dot3(n1, ad) < 0;
    // A sliver's height is no width to spread the turn over: no less than the edge's length.
    const double width = std::max((l1 + l2) / length / 3, length);
    // A cross product's length is height times edge, so an edge of 1 with heights 3 and 3 has
    // width 2, and a right-angle turn gives about 0.785.
    creases[convex ? 1 : 0].push_back({a, b, use.face[0], turn / width});
  }
}

