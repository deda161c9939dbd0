#include "xMeshRepair.h"

#include "xMeshRepairMesh.h"
#include "xSurfaceMeshToPolyData.h"

#include <CGAL/Polygon_mesh_processing/bbox.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/copy_face_graph.h>
#include <CGAL/boost/graph/helpers.h>

#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using xmeshrepair::Edge;
using xmeshrepair::Face;
using xmeshrepair::FixGeometry;
using xmeshrepair::Halfedge;
using xmeshrepair::Log;
using xmeshrepair::Mesh;
using xmeshrepair::Point;
using xmeshrepair::ReadMesh;

// Each shell of mesh turned to face outwards (a self-intersecting surface bounds no volume, so
// orient_to_bound_a_volume cannot judge it; each shell's extreme vertex can).
void OrientShellsOutwards(Mesh& mesh) {
  std::vector<Mesh> shells;
  PMP::split_connected_components(mesh, shells);
  Mesh oriented;
  for (Mesh& shell : shells) {
    if (!PMP::is_outward_oriented(shell)) PMP::reverse_face_orientations(shell);
    CGAL::copy_face_graph(shell, oriented);
  }
  mesh = std::move(oriented);
}

// True when a triangle of mesh that crosses another has no area (its corners on one line), as
// where two walls of a mesh coincide.  CGAL's autorefinement can crash on such a triangle, in
// its intersection of coplanar faces and beyond the reach of any catch, so these meshes are
// refused before it.
bool HasCrossingTriangleWithoutArea(const Mesh& mesh) {
  std::vector<std::pair<Face, Face>> pairs;
  PMP::self_intersections(mesh, std::back_inserter(pairs));
  auto flat = [&mesh](Face f) {
    const Halfedge h = mesh.halfedge(f);
    return CGAL::collinear(mesh.point(mesh.source(h)), mesh.point(mesh.target(h)),
                           mesh.point(mesh.target(mesh.next(h))));
  };
  return std::any_of(pairs.begin(), pairs.end(), [&flat](const std::pair<Face, Face>& p) {
    return flat(p.first) || flat(p.second);
  });
}

// The winding number about q of the triangles (corners x, y, z of each in a row of nine), leaving
// out the triangle `skip` that q lies on: the solid angles they subtend at q added up, over 4 pi.
// On a surface between winding numbers w (the side the triangle faces) and w + 1 it is w + 1/2.
double WindingNumber(const std::vector<std::array<double, 9>>& triangles, std::size_t skip, const Point& q) {
  constexpr double kPi = 3.14159265358979323846;
  double sum = 0;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    if (i == skip) continue;
    const std::array<double, 9>& t = triangles[i];
    const double a[3] = {t[0] - q.x(), t[1] - q.y(), t[2] - q.z()};
    const double b[3] = {t[3] - q.x(), t[4] - q.y(), t[5] - q.z()};
    const double c[3] = {t[6] - q.x(), t[7] - q.y(), t[8] - q.z()};
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    const double lc = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0]);
    const double dot = la * lb * lc + (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) * lc +
                       (a[0] * c[0] + a[1] * c[1] + a[2] * c[2]) * lb + (b[0] * c[0] + b[1] * c[1] + b[2] * c[2]) * la;
    sum += 2 * std::atan2(det, dot);
  }
  return sum / (4 * kPi);
}

// mesh := the surface of the region its shells wind round at least once, when every patch can be
// placed; false otherwise (mesh then left half done).  The crossings are refined into edges, which
// cut the surface into patches; each patch lies between two constant winding numbers, read at
// the middle of its largest triangles, and is kept when no shell winds round the region it faces
// and one winds round the region behind it.  The patches kept are stitched at their crossing edges.
bool ResolveByWinding(Mesh& mesh) {
  auto crossing = mesh.add_property_map<Edge, bool>("e:crossing", false).first;
  PMP::experimental::autorefine(mesh, CGAL::parameters::edge_is_constrained_map(crossing));
  mesh.collect_garbage();
  auto patchOf = mesh.add_property_map<Face, std::size_t>("f:patch", 0).first;
  const std::size_t patches =
      PMP::connected_components(mesh, patchOf, CGAL::parameters::edge_is_constrained_map(crossing));
  std::vector<std::array<double, 9>> triangles;
  std::vector<std::vector<std::pair<double, std::size_t>>> byArea(patches);
  triangles.reserve(mesh.number_of_faces());
  for (const Face f : mesh.faces()) {
    std::array<double, 9> t;
    int k = 0;
    for (const Mesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh)) {
      const Point& p = mesh.point(v);
      t[k++] = p.x();
      t[k++] = p.y();
      t[k++] = p.z();
    }
    byArea[patchOf[f]].emplace_back(PMP::face_area(f, mesh), triangles.size());
    triangles.push_back(t);
  }
  // Three triangles a patch, so that one read off where walls nearly meet does not decide it.
  constexpr std::size_t kSamples = 3;
  std::vector<std::size_t> samples;
  std::vector<std::size_t> firstSample(patches + 1, 0);
  for (std::size_t p = 0; p < patches; ++p) {
    auto& faces = byArea[p];
    const std::size_t count = std::min(kSamples, faces.size());
    std::partial_sort(faces.begin(), faces.begin() + std::ptrdiff_t(count), faces.end(),
                      [](const auto& x, const auto& y) { return x.first > y.first; });
    for (std::size_t k = 0; k < count; ++k) samples.push_back(faces[k].second);
    firstSample[p + 1] = samples.size();
  }
  std::vector<double> winding(samples.size());
  vtkSMPTools::For(0, vtkIdType(samples.size()), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      const std::array<double, 9>& t = triangles[samples[std::size_t(i)]];
      const Point middle((t[0] + t[3] + t[6]) / 3, (t[1] + t[4] + t[7]) / 3, (t[2] + t[5] + t[8]) / 3);
      winding[std::size_t(i)] = WindingNumber(triangles, samples[std::size_t(i)], middle);
    }
  });
  std::vector<bool> keep(patches, false);
  for (std::size_t p = 0; p < patches; ++p) {
    if (firstSample[p] == firstSample[p + 1]) continue;
    std::vector<double> read(winding.begin() + std::ptrdiff_t(firstSample[p]), winding.begin() + std::ptrdiff_t(firstSample[p + 1]));
    std::sort(read.begin(), read.end());
    const double w = read[read.size() / 2];
    // Away from a half (walls that coincide, or a surface that is not closed) the patch cannot be placed.
    if (std::abs(w - std::floor(w) - 0.5) > 0.1) return false;
    keep[p] = std::abs(w - 0.5) < 0.25;
  }
  std::vector<Point> points;
  std::vector<std::array<std::size_t, 3>> kept;
  points.reserve(mesh.number_of_vertices());
  for (const Mesh::Vertex_index v : mesh.vertices()) points.push_back(mesh.point(v));
  for (const Face f : mesh.faces()) {
    if (!keep[patchOf[f]]) continue;
    std::array<std::size_t, 3> t;
    int k = 0;
    for (const Mesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh)) t[k++] = std::size_t(v);
    kept.push_back(t);
  }
  // The crossing edges come in coincident copies, one per surface crossed: merging equal points
  // stitches the patches kept on either side.
  PMP::repair_polygon_soup(points, kept);
  // Where patches kept on two sides meet at a single corner (crossing curves running into a
  // corner of a surface folded through itself), orienting splits that corner into coincident
  // copies; the surface is still built, and the caller's checks judge what is left there.
  PMP::orient_polygon_soup(points, kept);
  Mesh stitched;
  PMP::polygon_soup_to_polygon_mesh(points, kept, stitched);
  mesh = std::move(stitched);
  return true;
}

// A closed surface placed by winding numbers can still cross itself in a few slivers: where
// crossing curves meet at a corner nearly tangentially, or where a corner was split, the refined
// points (rounded to doubles) leave neighbouring triangles lapping over each other.  Those are cut
// out and refilled; mesh is replaced only when the mended surface is closed, no longer crosses
// itself, keeps the shells' extremes (`keeps`) and encloses the same volume within a thousandth:
// a mend that reaches beyond such slivers is no mend.
template <typename Keeps>
void MendLocalCrossings(Mesh& mesh, const Keeps& keeps) {
  if (mesh.number_of_faces() == 0 || !CGAL::is_closed(mesh)) return;
  const double volume = CGAL::to_double(PMP::volume(mesh));
  Mesh mended = mesh;
  if (!FixGeometry(mended) || mended.number_of_faces() == 0 || !CGAL::is_closed(mended) || !keeps(mended)) return;
  if (std::abs(CGAL::to_double(PMP::volume(mended)) - volume) > 1e-3 * std::abs(volume)) return;
  mesh = std::move(mended);
}

// A mesh without crossings is left as it is, and so is an open one: a crossing in a surface that
// encloses nothing has no inside to resolve it by.  Nothing for a closed mesh that crosses itself.
std::optional<xSelfIntersectionOutcome> LeftAsItIs(const Mesh& mesh, const xRepairLog& log) {
  if (mesh.number_of_faces() == 0 || !PMP::does_self_intersect<CGAL::Parallel_if_available_tag>(mesh))
    return xSelfIntersectionOutcome::kNone;
  if (!CGAL::is_closed(mesh)) {
    Log(log, "The mesh is not closed: its self-intersections are kept.");
    return xSelfIntersectionOutcome::kRemains;
  }
  return std::nullopt;
}

xSelfIntersectionOutcome Resolve(vtkPolyData* input, vtkPolyData* output, const xRepairLog& log) {
  Mesh mesh;
  ReadMesh(input, mesh);
  if (const auto outcome = LeftAsItIs(mesh, log)) return *outcome;
  Log(log, "Resolving self-intersections...");
  OrientShellsOutwards(mesh);
  // The enclosed volume keeps the shells' extremes, and is no more than the shells' volumes
  // added up (where they overlap it counts once) nor less than half of that for shells that
  // overlap at most in pairs; autorefinement that drops more than the overlap's patches (it can
  // on a single shell folding through itself) is refused.
  const CGAL::Bbox_3 extent = PMP::bbox(mesh);
  const double shellsVolume = CGAL::to_double(PMP::volume(mesh));
  if (HasCrossingTriangleWithoutArea(mesh)) {
    Log(log, "Crossing triangles without area: the self-intersections are kept.");
    return xSelfIntersectionOutcome::kRemains;
  }
  const auto kept = [&](const Mesh& solid) {
    const CGAL::Bbox_3 box = PMP::bbox(solid);
    const double tolerance = 1e-3 * std::sqrt(CGAL::squared_distance(Point(extent.xmin(), extent.ymin(), extent.zmin()),
                                                                    Point(extent.xmax(), extent.ymax(), extent.zmax())));
    for (int k = 0; k < 3; ++k)
      if (std::abs(box.min(k) - extent.min(k)) > tolerance || std::abs(box.max(k) - extent.max(k)) > tolerance)
        return false;
    const double volume = CGAL::to_double(PMP::volume(solid));
    return volume >= 0.5 * shellsVolume && volume <= shellsVolume * (1 + 1e-6);
  };
  const auto sound = [&](const Mesh& solid) {
    return solid.number_of_faces() > 0 && CGAL::is_closed(solid) &&
           !PMP::does_self_intersect<CGAL::Parallel_if_available_tag>(solid) && kept(solid);
  };
  Mesh shells = mesh;
  bool fixed = false;
  try {
    fixed = PMP::experimental::autorefine_and_remove_self_intersections(mesh);
    mesh.collect_garbage();
  } catch (...) {
    fixed = false;
  }
  if (!fixed || !sound(mesh)) {
    // Autorefinement judges each crossing on its own and can drop the shell where a surface
    // runs through itself more than once (a bridge's band through the next crown's wall); the
    // winding numbers of the whole surface place each patch.
    Log(log, "Resolving self-intersections by winding numbers...");
    mesh = std::move(shells);
    const bool placed = ResolveByWinding(mesh);
    if (placed && !sound(mesh)) MendLocalCrossings(mesh, kept);
    if (!placed || !sound(mesh)) {
      Log(log, "Could not resolve every self-intersection.");
      return xSelfIntersectionOutcome::kRemains;
    }
  }
  PMP::orient_to_bound_a_volume(mesh);
  SurfaceMeshToPolyData(mesh, output, true);
  return xSelfIntersectionOutcome::kRemoved;
}

xSelfIntersectionOutcome ResolveAsWound(vtkPolyData* input, vtkPolyData* output, const xRepairLog& log) {
  Mesh mesh;
  ReadMesh(input, mesh);
  if (const auto outcome = LeftAsItIs(mesh, log)) return *outcome;
  if (HasCrossingTriangleWithoutArea(mesh)) {
    Log(log, "Crossing triangles without area: the self-intersections are kept.");
    return xSelfIntersectionOutcome::kRemains;
  }
  Log(log, "Resolving self-intersections by winding numbers...");
  if (!ResolveByWinding(mesh) || mesh.number_of_faces() == 0 || !CGAL::is_closed(mesh) ||
      PMP::does_self_intersect<CGAL::Parallel_if_available_tag>(mesh)) {
    Log(log, "Could not resolve every self-intersection.");
    return xSelfIntersectionOutcome::kRemains;
  }
  PMP::orient_to_bound_a_volume(mesh);
  SurfaceMeshToPolyData(mesh, output, true);
  return xSelfIntersectionOutcome::kRemoved;
}

}  // namespace

xSelfIntersectionOutcome RemoveSelfIntersections(vtkPolyData* input, vtkPolyData* output,
                                                 const xRepairLog& log) {
  if (!input || !output) return xSelfIntersectionOutcome::kNone;
  try {
    return Resolve(input, output, log);
  } catch (...) {
    // An error inside CGAL leaves the mesh as it was.
    Log(log, "Could not resolve every self-intersection.");
    return xSelfIntersectionOutcome::kRemains;
  }
}

xSelfIntersectionOutcome KeepWoundVolume(vtkPolyData* input, vtkPolyData* output, const xRepairLog& log) {
  if (!input || !output) return xSelfIntersectionOutcome::kNone;
  try {
    return ResolveAsWound(input, output, log);
  } catch (...) {
    Log(log, "Could not resolve every self-intersection.");
    return xSelfIntersectionOutcome::kRemains;
  }
}
bool SelfCrossingCorners(vtkPolyData* mesh, vtkPoints* out) {
  if (!mesh || !out) return false;
  out->Initialize();
  try {
    Mesh read;
    ReadMesh(mesh, read);
    std::vector<std::pair<Face, Face>> pairs;
    PMP::self_intersections<CGAL::Parallel_if_available_tag>(read, std::back_inserter(pairs));
    std::set<Mesh::Vertex_index> corners;
    for (const auto& [a, b] : pairs)
      for (const Face f : {a, b})
        for (const Mesh::Vertex_index v : CGAL::vertices_around_face(read.halfedge(f), read)) corners.insert(v);
    for (const Mesh::Vertex_index v : corners) {
      const Point& p = read.point(v);
      out->InsertNextPoint(p.x(), p.y(), p.z());
    }
    return true;
  } catch (...) {
    out->Initialize();
    return false;
  }
}
