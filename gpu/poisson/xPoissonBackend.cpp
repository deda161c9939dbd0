#include "xPoissonBackend.h"

#include "xPoissonParams.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Random.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/compute_average_spacing.h>
#include <CGAL/poisson_surface_reconstruction.h>
#include <CGAL/property_map.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Vector = Kernel::Vector_3;
using PointWithNormal = std::pair<Point, Vector>;
using Mesh = CGAL::Surface_mesh<Point>;

// Whether some four points span a tetrahedron thicker than a millionth of the extent.  CGAL's
// Delaunay triangulation of points in one plane (a margin traced on a flat shoulder) has
// dimension 2, and the Poisson solver then reads cells that do not exist.
bool SpansAVolume(const std::vector<PointWithNormal>& points, double extent) {
  const Point& a = points.front().first;
  const auto farthest = [&points](auto distance) {
    size_t best = 0;
    double bestDistance = -1;
    for (size_t i = 0; i < points.size(); ++i) {
      const double d = distance(points[i].first);
      if (d > bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return points[best].first;
  };
  const Point b = farthest([&a](const Point& p) { return CGAL::squared_distance(a, p); });
  const Vector ab = b - a;
  const Point c = farthest([&a, &ab](const Point& p) { return CGAL::cross_product(ab, p - a).squared_length(); });
  const Vector normal = CGAL::cross_product(ab, c - a);
  const double length = std::sqrt(normal.squared_length());
  if (!(length > 0.0)) return false;
  const double tolerance = 1e-6 * extent;
  for (const PointWithNormal& p : points)
    if (std::abs(normal * (p.first - a)) / length > tolerance) return true;
  return false;
}

}  // namespace

bool PoissonBackend::Reconstruct(const std::vector<float>& oriented, const xPoissonParams& params,
                                 xPoissonMesh& mesh) {
  mesh.points.clear();
  mesh.triangles.clear();
  std::vector<PointWithNormal> points;
  points.reserve(oriented.size() / 6);
  for (size_t i = 0; i + 5 < oriented.size(); i += 6) {
    const float* p = &oriented[i];
    points.emplace_back(Point(p[0], p[1], p[2]), Vector(p[3], p[4], p[5]));
  }
  if (points.size() < 3) return false;

  double lo[3] = {points[0].first.x(), points[0].first.y(), points[0].first.z()};
  double hi[3] = {lo[0], lo[1], lo[2]};
  for (const PointWithNormal& p : points)
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], p.first[c]);
      hi[c] = std::max(hi[c], p.first[c]);
    }
  const double extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  if (!SpansAVolume(points, extent)) return false;
  const double finestCell = extent * params.Scale / std::ldexp(1.0, std::max(0, params.Depth));
  const double averageSpacing = CGAL::compute_average_spacing<CGAL::Sequential_tag>(
      points, 6, CGAL::parameters::point_map(CGAL::First_of_pair_property_map<PointWithNormal>()));
  const double spacing = std::max(averageSpacing, finestCell);
  if (!(spacing > 0.0) || !std::isfinite(spacing)) return false;

  // The surface mesher draws its first points from CGAL's default random source, which is seeded
  // from the clock: without a fixed seed the same label would come out differently from one
  // second to the next.  The source is per thread, so this run alone is affected.
  CGAL::get_default_random() = CGAL::Random(0);
  Mesh surface;
  bool solved = false;
  try {
    solved = CGAL::poisson_surface_reconstruction_delaunay(
        points.begin(), points.end(), CGAL::First_of_pair_property_map<PointWithNormal>(),
        CGAL::Second_of_pair_property_map<PointWithNormal>(), surface, spacing);
  } catch (const std::exception&) {
    solved = false;
  }
  if (!solved || surface.number_of_faces() == 0) return false;

  std::vector<int> index(surface.num_vertices(), -1);
  int next = 0;
  mesh.points.reserve(3 * surface.number_of_vertices());
  for (Mesh::Vertex_index v : surface.vertices()) {
    const Point& p = surface.point(v);
    index[static_cast<size_t>(v)] = next++;
    mesh.points.insert(mesh.points.end(), {static_cast<float>(p.x()), static_cast<float>(p.y()),
                                           static_cast<float>(p.z())});
  }
  mesh.triangles.reserve(3 * surface.number_of_faces());
  for (Mesh::Face_index f : surface.faces()) {
    int ids[3] = {0, 0, 0};
    int k = 0;
    for (Mesh::Vertex_index v : CGAL::vertices_around_face(surface.halfedge(f), surface)) {
      if (k < 3) ids[k] = index[static_cast<size_t>(v)];
      ++k;
    }
    if (k == 3) mesh.triangles.insert(mesh.triangles.end(), {ids[0], ids[1], ids[2]});
  }
  return true;
}
