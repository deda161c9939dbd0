/*
 * Solves geodesic distances with the heat method on a CGAL copy of the mesh parts that hold a
 * seed. Usable triangles are gathered first and joined into connected components, and the
 * components with a seed are then copied into a halfedge surface. Vertices left without a face are
 * removed before the solve, and the results go back to mesh point ids through a property stored on
 * each vertex. Points that never enter the surface keep the not-visited value.
 */
#include "xHeatMethodDistances.h"

#include <CGAL/Heat_method_3/Surface_mesh_geodesic_distances_3.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Vertex = Mesh::Vertex_index;
using Heat = CGAL::Heat_method_3::Surface_mesh_geodesic_distances_3<
    Mesh, CGAL::Heat_method_3::Intrinsic_Delaunay>;

// Disjoint sets of point ids, each named by its root, the one member that is its own parent.
struct UnionFind {
  std::vector<vtkIdType> parent;
  explicit UnionFind(vtkIdType n) : parent(static_cast<size_t>(n)) {
    std::iota(parent.begin(), parent.end(), 0);
  }
  // Shortens the path while climbing by linking visited points to their grandparents. For the
  // chain 0, 1, 2, 3, Find(0) links 0 to 2, moves there and then returns 3; the next search from 0
  // takes fewer steps.
  vtkIdType Find(vtkIdType v) {
    while (parent[static_cast<size_t>(v)] != v) {
      parent[static_cast<size_t>(v)] = parent[static_cast<size_t>(parent[static_cast<size_t>(v)])];
      v = parent[static_cast<size_t>(v)];
    }
    return v;
  }
  // Joining two members of one set just writes the root to itself. A join can change the root, so
  // roots are kept as marks only once all triangles are joined.
  void Join(vtkIdType a, vtkIdType b) { parent[static_cast<size_t>(Find(a))] = Find(b); }
};

struct Triangle {
  vtkIdType id[3];
};

// Triangles with three distinct corners and a non-zero area: the cotangent weights of the solve
// are undefined on the others.
std::vector<Triangle> UsableTriangles(vtkPolyData* mesh) {
  std::vector<Triangle> triangles;
  vtkCellArray* polys = mesh->GetPolys();
  if (!polys) return triangles;
  vtkNew<vtkIdList> ids;
  for (polys->InitTraversal(); polys->GetNextCell(ids);) {
    // Larger polygons are skipped, not split, so points that lie only on them count as being on no
    // triangle.
    if (ids->GetNumberOfIds() != 3) continue;
    const Triangle t{{ids->GetId(0), ids->GetId(1), ids->GetId(2)}};
    if (t.id[0] == t.id[1] || t.id[1] == t.id[2] || t.id[0] == t.id[2]) continue;
    double a[3], b[3], c[3], u[3], v[3], n[3];
    mesh->GetPoint(t.id[0], a);
    mesh->GetPoint(t.id[1], b);
    mesh->GetPoint(t.id[2], c);
    for (int k = 0; k < 3; ++k) {
      u[k] = b[k] - a[k];
      v[k] = c[k] - a[k];
    }
    // The cross product is twice the area in length: corners (0,0,0), (1,0,0), (0,1,0) give
    // (0,0,1) and are kept, while a third corner at (2,0,0) gives zero and is dropped.
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
    if (n[0] * n[0] + n[1] * n[1] + n[2] * n[2] <= 0.0) continue;
    triangles.push_back(t);
  }
  return triangles;
}

}  // namespace

bool ComputeHeatMethodDistances(vtkPolyData* mesh, const std::vector<vtkIdType>& seeds,
                                float notVisited, std::vector<float>& distances) {
  distances.clear();
  if (!mesh || !mesh->GetPoints()) return false;
  const vtkIdType n = mesh->GetNumberOfPoints();
  const std::vector<Triangle> triangles = UsableTriangles(mesh);

  // Only the components that hold a seed are solved: the heat of a seedless component is zero
  // everywhere and its gradient has no direction.
  UnionFind components(n);
  std::vector<char> onTriangle(static_cast<size_t>(n), 0);
  for (const Triangle& t : triangles) {
    components.Join(t.id[0], t.id[1]);
    components.Join(t.id[1], t.id[2]);
    for (vtkIdType v : t.id) onTriangle[static_cast<size_t>(v)] = 1;
  }
  std::vector<char> seededRoot(static_cast<size_t>(n), 0);
  bool anySeed = false;
  for (vtkIdType s : seeds) {
    if (s < 0 || s >= n || !onTriangle[static_cast<size_t>(s)]) continue;
    seededRoot[static_cast<size_t>(components.Find(s))] = 1;
    anySeed = true;
  }
  if (!anySeed) return false;

  Mesh surface;
  std::vector<Vertex> vertexOf(static_cast<size_t>(n), Mesh::null_vertex());
  auto vtkId = surface.add_property_map<Vertex, vtkIdType>("v:vtk", -1).first;
  // Adds a mesh point on first use and returns the same vertex afterwards, so triangles sharing a
  // corner become connected in the surface.
  auto vertex = [&](vtkIdType id) {
    Vertex& v = vertexOf[static_cast<size_t>(id)];
    if (v == Mesh::null_vertex()) {
      double p[3];
      mesh->GetPoint(id, p);
      v = surface.add_vertex(Kernel::Point_3(p[0], p[1], p[2]));
      vtkId[v] = id;
    }
    return v;
  };
  for (const Triangle& t : triangles) {
    // One corner is enough for the test, as the three corners of a triangle were joined above.
    if (!seededRoot[static_cast<size_t>(components.Find(t.id[0]))]) continue;
    surface.add_face(vertex(t.id[0]), vertex(t.id[1]), vertex(t.id[2]));
  }
  // Corners of faces the halfedge structure refused (non-manifold ones) may be left without a
  // face; the solve needs every vertex on one.
  bool removed = false;
  for (Vertex v : surface.vertices()) {
    if (surface.is_isolated(v)) {
      surface.remove_vertex(v);
      removed = true;
    }
  }
  if (removed) surface.collect_garbage();

  // Collecting garbage renumbers the vertices, so the old handles are void. The id property moves
  // along with its vertex and allows the table to be rebuilt.
  std::fill(vertexOf.begin(), vertexOf.end(), Mesh::null_vertex());
  for (Vertex v : surface.vertices()) vertexOf[static_cast<size_t>(vtkId[v])] = v;
  std::vector<Vertex> sources;
  for (vtkIdType s : seeds)
    if (s >= 0 && s < n && vertexOf[static_cast<size_t>(s)] != Mesh::null_vertex())
      sources.push_back(vertexOf[static_cast<size_t>(s)]);
  distances.assign(static_cast<size_t>(n), notVisited);
  // The seeds lay on triangles, but none of their vertices kept a face: this still counts as
  // success, with notVisited everywhere.
  if (sources.empty()) return true;

  auto heatDistance = surface.add_property_map<Vertex, double>("v:distance", 0.0).first;
  Heat heat(surface);
  for (Vertex v : sources) heat.add_source(v);
  heat.estimate_geodesic_distances(heatDistance);
  for (Vertex v : surface.vertices()) {
    const double d = heatDistance[v];
    if (std::isfinite(d)) distances[static_cast<size_t>(vtkId[v])] = static_cast<float>(d);
  }
  // The solve is numerical and may leave a seed slightly off zero, so the seeds are set exactly.
  for (Vertex v : sources) distances[static_cast<size_t>(vtkId[v])] = 0.0f;
  return true;
}
