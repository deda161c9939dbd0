#include "TMeshBoolean.h"

#include "xSurfaceMeshToPolyData.h"
#include "xTriangleSoupCheck.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/manifoldness.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_degeneracies.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>
#include <CGAL/property_map.h>

#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_sort.h>

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <exception>
#include <new>
#include <vector>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;
using Polygon = std::vector<std::size_t>;

// The mesh as an oriented CGAL surface, or why it is not a usable operand.
struct Operand {
  Mesh mesh;
  bool closed = false;
  bool selfIntersecting = false;
  bool boundsVolume = false;
  // False while the self-intersection test is still to run (see BuildOperand).
  bool selfIntersectionChecked = true;
  bool built = false;   // mesh holds the surface (possibly open): it can be corefined
  std::string problem;  // empty when the mesh bounds a volume
};

// Triangles thinner than this (their least height) can fold over a neighbour once the result's
// points are rounded: the callers store them as floats, whose step near the jaw's coordinates
// is about 1e-6 mm.
constexpr double kFoldHeight = 1e-4;

bool IsThin(const Point& a, const Point& b, const Point& c) {
  const double longest = std::max({CGAL::squared_distance(a, b), CGAL::squared_distance(b, c),
                                   CGAL::squared_distance(c, a)});
  // twice the area squared over the longest edge squared is the least height squared
  const double doubleAreaSquared = CGAL::cross_product(b - a, c - a).squared_length();
  return doubleAreaSquared < kFoldHeight * kFoldHeight * longest;
}

// Triangles of the polygons and strips (the input is not touched: the triangle filter works on
// a shallow copy, and only when some cell is not a triangle already).
vtkSmartPointer<vtkPolyData> Triangles(vtkPolyData* input) {
  vtkCellArray* polys = input->GetPolys();
  const bool onlyTriangles = input->GetNumberOfStrips() == 0 &&
                             (input->GetNumberOfPolys() == 0 || (polys && polys->IsHomogeneous() == 3));
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  copy->ShallowCopy(input);
  if (onlyTriangles) return copy;
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(copy);
  triangles->PassVertsOff();
  triangles->PassLinesOff();
  triangles->Update();
  auto result = vtkSmartPointer<vtkPolyData>::New();
  result->ShallowCopy(triangles->GetOutput());
  return result;
}

// Reads the triangles as a polygon soup; false (with the reason) for non-finite coordinates.
bool ReadSoup(vtkPolyData* input, std::vector<Point>& points, std::vector<Polygon>& polygons,
              std::string& problem) {
  vtkSmartPointer<vtkPolyData> mesh = Triangles(input);
  const vtkIdType pointCount = mesh->GetNumberOfPoints();
  points.reserve(static_cast<std::size_t>(pointCount));
  for (vtkIdType i = 0; i < pointCount; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
      problem = "has invalid coordinates";
      return false;
    }
    points.emplace_back(p[0], p[1], p[2]);
  }
  vtkCellArray* polys = mesh->GetPolys();
  if (!polys) return true;
  polygons.reserve(static_cast<std::size_t>(polys->GetNumberOfCells()));
  auto cells = vtk::TakeSmartPointer(polys->NewIterator());
  for (cells->GoToFirstCell(); !cells->IsDoneWithTraversal(); cells->GoToNextCell()) {
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    cells->GetCurrentCell(count, ids);
    if (count != 3) continue;  // what the triangle filter could not triangulate
    Polygon triangle(3);
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
      inside = inside && ids[k] >= 0 && ids[k] < pointCount;
      triangle[static_cast<std::size_t>(k)] = static_cast<std::size_t>(ids[k]);
    }
    if (inside) polygons.push_back(std::move(triangle));
  }
  return true;
}

// True when repairing the soup would change nothing: no two points at one place, no point that
// no triangle uses, no triangle with a repeated corner and no two triangles on the same three
// points (in either order).  The usual operand is such a soup, and these tests cost a fraction
// of the repair.
bool SoupIsClean(const std::vector<Point>& points, const std::vector<Polygon>& polygons) {
  const std::size_t n = points.size();
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  tbb::parallel_sort(order.begin(), order.end(),
                     [&](std::size_t i, std::size_t j) { return points[i] < points[j]; });
  for (std::size_t k = 1; k < n; ++k)
    if (points[order[k]] == points[order[k - 1]]) return false;
  std::vector<char> used(n, 0);
  std::vector<std::array<std::size_t, 3>> keys;
  keys.reserve(polygons.size());
  for (const Polygon& t : polygons) {
    if (t.size() != 3) return false;
    std::array<std::size_t, 3> key = {t[0], t[1], t[2]};
    std::sort(key.begin(), key.end());
    if (key[0] == key[1] || key[1] == key[2]) return false;
    for (const std::size_t v : key) used[v] = 1;
    keys.push_back(key);
  }
  if (std::find(used.begin(), used.end(), 0) != used.end()) return false;
  tbb::parallel_sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

// Builds the operand; `problem` stays empty when it bounds a volume (then oriented outwards).
// With `inspectAll` the closed and self-intersection states are found even when an earlier
// test already failed.  With `deferSelfIntersection` a closed operand of one part is oriented
// without its self-intersection test, which the caller then runs (SelfIntersectionChecked
// false): the boolean overlaps that test with its corefinement and keeps the result only when
// both operands pass.  Nested parts are always tested first, since their orientation needs a
// surface free of self-intersections.
void BuildOperand(vtkPolyData* input, Operand& operand, bool inspectAll,
                  bool deferSelfIntersection = false) {
  if (!input) {
    operand.problem = "is missing";
    return;
  }
  std::vector<Point> points;
  std::vector<Polygon> polygons;
  if (!ReadSoup(input, points, polygons, operand.problem)) return;
  // Equal points become one, faces with repeated corners and repeated faces go, and the faces
  // turn to agree on their orientation (a non-manifold corner is split).
  if (!SoupIsClean(points, polygons)) PMP::repair_polygon_soup(points, polygons);
  if (polygons.empty()) {
    operand.problem = "is empty";
    return;
  }
  // A soup that already is a consistently oriented surface (the usual operand) skips the
  // orientation, the costliest step of the reading; CGAL's own test of that is slow, so it
  // judges only a soup that had to be oriented.
  if (!IsTriangleSoupAPolygonMesh(points.size(), polygons)) {
    PMP::orient_polygon_soup(points, polygons);
    if (!PMP::is_polygon_soup_a_polygon_mesh(polygons)) {
      operand.problem = "is not a surface";
      return;
    }
  }
  Mesh& mesh = operand.mesh;
  PMP::polygon_soup_to_polygon_mesh(points, polygons, mesh);
  // Faces of zero area (collinear corners) are collapsed; any left count as self-intersections.
  PMP::remove_degenerate_faces(mesh);
  mesh.collect_garbage();
  if (mesh.number_of_faces() == 0) {
    operand.problem = "is empty";
    return;
  }
  operand.built = true;
  operand.closed = CGAL::is_closed(mesh);
  if (!operand.closed) operand.problem = "is not closed";
  if (!operand.closed && !inspectAll) return;
  // One part (the usual operand) only needs to face outwards, which its extreme vertex tells;
  // nested parts need the full nesting analysis, on a surface free of self-intersections.
  std::vector<std::size_t> parts(mesh.number_of_faces());
  const std::size_t partCount = PMP::connected_components(
      mesh, CGAL::make_property_map(parts),
      PMP::parameters::face_index_map(get(CGAL::face_index, mesh)));
  if (partCount == 1 && deferSelfIntersection && operand.problem.empty()) {
    if (!PMP::is_outward_oriented(mesh)) PMP::reverse_face_orientations(mesh);
    operand.boundsVolume = true;  // once its self-intersection test passes
    operand.selfIntersectionChecked = false;
    return;
  }
  // The self-intersection test is the costliest check: it runs on all cores.
  operand.selfIntersecting = PMP::does_self_intersect<CGAL::Parallel_if_available_tag>(mesh);
  if (operand.selfIntersecting && operand.problem.empty()) operand.problem = "intersects itself";
  if (!operand.problem.empty()) return;
  // A closed triangle surface without self-intersections bounds a volume once its nested parts
  // are oriented to alternate (a hollow part's inner wall faces inwards), all facing out of the
  // enclosed volume.
  if (partCount == 1) {
    if (!PMP::is_outward_oriented(mesh)) PMP::reverse_face_orientations(mesh);
  } else {
    PMP::orient_to_bound_a_volume(mesh);
  }
  operand.boundsVolume = true;
}

// The deferred self-intersection test of an operand (nothing when it already ran).
void FinishOperandCheck(Operand& operand) {
  if (operand.selfIntersectionChecked) return;
  operand.selfIntersecting = PMP::does_self_intersect<CGAL::Parallel_if_available_tag>(operand.mesh);
  operand.selfIntersectionChecked = true;
  if (operand.selfIntersecting) {
    operand.problem = "intersects itself";
    operand.boundsVolume = false;
  }
}

// Whether some corner of the mesh joins fans of faces that meet nowhere else.  The corefinement
// leaves such a corner where the result's surface touches itself at a single point (a shell
// whose two walls come together at a point of its rim, where both operands share the faces
// beside it): its edges are all manifold, so the corefinement calls the result manifold, but the
// corner's second fan is out of its reach, and the repairs that walk around corners then loop or
// read faces they removed.
bool HasPinchedCorner(const Mesh& mesh) {
  std::vector<Mesh::Halfedge_index> pinched;
  PMP::non_manifold_vertices(mesh, std::back_inserter(pinched));
  return !pinched.empty();
}

vtkSmartPointer<vtkPolyData> ToPolyData(Mesh& mesh) {
  auto result = vtkSmartPointer<vtkPolyData>::New();
  SurfaceMeshToPolyData(mesh, result, true);
  return result;
}

// The faces that may fold once the points are rounded: the thin ones and every face that shares
// a corner with one.  Usually none.
std::vector<Mesh::Face_index> FoldCandidates(const Mesh& mesh) {
  std::vector<char> marked(mesh.num_faces(), 0);
  std::vector<Mesh::Face_index> candidates;
  for (Mesh::Face_index f : mesh.faces()) {
    const Mesh::Halfedge_index h = mesh.halfedge(f);
    if (!IsThin(mesh.point(mesh.source(h)), mesh.point(mesh.target(h)), mesh.point(mesh.target(mesh.next(h)))))
      continue;
    for (Mesh::Vertex_index v : CGAL::vertices_around_face(h, mesh))
      for (Mesh::Face_index g : CGAL::faces_around_target(mesh.halfedge(v), mesh))
        if (g != Mesh::null_face() && !marked[g]) {
          marked[g] = 1;
          candidates.push_back(g);
        }
  }
  return candidates;
}

// The candidate faces that cross another candidate once the corners are floats: they are read
// back as a soup, as the next operation reads the stored result.  Empty when none folds.
std::vector<Mesh::Face_index> FoldingFaces(const Mesh& mesh, const std::vector<Mesh::Face_index>& candidates) {
  std::vector<Point> points;
  std::vector<Polygon> polygons;
  std::vector<std::size_t> id(mesh.num_vertices(), static_cast<std::size_t>(-1));
  for (Mesh::Face_index f : candidates) {
    Polygon triangle;
    for (Mesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh)) {
      if (id[v] == static_cast<std::size_t>(-1)) {
        const Point& p = mesh.point(v);
        id[v] = points.size();
        points.emplace_back(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
      }
      triangle.push_back(id[v]);
    }
    polygons.push_back(std::move(triangle));
  }
  Mesh rounded;
  PMP::polygon_soup_to_polygon_mesh(points, polygons, rounded);
  std::vector<std::pair<Mesh::Face_index, Mesh::Face_index>> pairs;
  PMP::self_intersections(rounded, std::back_inserter(pairs));
  if (pairs.empty()) return {};
  // The soup's faces are made in its order; should that not hold, every candidate counts.
  if (rounded.number_of_faces() != candidates.size()) return candidates;
  std::vector<char> folds(candidates.size(), 0);
  for (const auto& pair : pairs) folds[std::size_t(pair.first)] = folds[std::size_t(pair.second)] = 1;
  std::vector<Mesh::Face_index> out;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (folds[i]) out.push_back(candidates[i]);
  return out;
}

// The corefinement rounds the corners it makes where the surfaces cross; where a crossing curve
// passes a hair from another corner, the slivers between them can fold over their neighbours
// once the points are floats (as the callers store them), and the result crosses itself
// although neither operand does, which the next boolean refuses.  Only the thin faces and their
// neighbours are checked, with float corners; where they fold, they are mended: a needle's short
// edge collapsed onto a corner, a cap's long edge flipped, neither moving the surface more than
// the sliver is thin.  Corners on a border stay, so that an open part keeps its rim.  A result
// without thin faces, the usual one, is only scanned; one that does not fold stays as it is.
void RemoveFoldingSlivers(Mesh& mesh) {
  const std::vector<Mesh::Face_index> candidates = FoldCandidates(mesh);
  if (candidates.empty()) return;
  const std::vector<Mesh::Face_index> folding = FoldingFaces(mesh, candidates);
  if (folding.empty()) return;
  // Only where faces fold, and beside them: the mend flips and collapses without looking at
  // what lies across, so a thin face that is sound as it stands (an operand's own, untouched by
  // the crossing) flipped into its neighbour would make the crossing it is meant to prevent.
  std::vector<char> marked(mesh.num_faces(), 0);
  std::vector<Mesh::Face_index> mended;
  for (Mesh::Face_index f : folding)
    for (Mesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
      for (Mesh::Face_index g : CGAL::faces_around_target(mesh.halfedge(v), mesh))
        if (g != Mesh::null_face() && !marked[g]) {
          marked[g] = 1;
          mended.push_back(g);
        }
  auto rim = mesh.add_property_map<Mesh::Vertex_index, bool>("v:rim", false).first;
  for (Mesh::Vertex_index v : mesh.vertices()) rim[v] = static_cast<bool>(CGAL::is_border(v, mesh));
  PMP::experimental::remove_almost_degenerate_faces(
      mended, mesh, std::cos(175.0 * CGAL_PI / 180.0), 10.0, 10.0 * kFoldHeight,
      PMP::parameters::vertex_is_constrained_map(rim).flip_triangle_height_threshold(kFoldHeight));
  mesh.remove_property_map(rim);
  PMP::remove_degenerate_faces(mesh);
  mesh.collect_garbage();
}

// Polylines as line cells of one mesh (the points of each curve kept apart).  A closed curve,
// whose last point repeats its first, ends on its first point's id.
vtkSmartPointer<vtkPolyData> CurvesToPolyData(const std::vector<std::vector<Point>>& curves) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  vtkNew<vtkCellArray> lines;
  for (const std::vector<Point>& curve : curves) {
    if (curve.size() < 2) continue;
    const bool closed = curve.size() > 3 && curve.front() == curve.back();
    const std::size_t own = closed ? curve.size() - 1 : curve.size();
    lines->InsertNextCell(static_cast<vtkIdType>(curve.size()));
    vtkIdType first = -1;
    for (std::size_t i = 0; i < own; ++i) {
      const vtkIdType id = points->InsertNextPoint(curve[i].x(), curve[i].y(), curve[i].z());
      if (i == 0) first = id;
      lines->InsertCellPoint(id);
    }
    if (closed) lines->InsertCellPoint(first);
  }
  auto result = vtkSmartPointer<vtkPolyData>::New();
  result->SetPoints(points);
  result->SetLines(lines);
  return result;
}

// The crossing curves the corefinement laid into a mesh: the edges it marked as constrained,
// chained into polylines.  A chain runs between vertices where other than two marked edges meet
// (ends and branchings); a chain without such a vertex is a loop, closed by repeating its first
// point.
template <class Cut>
std::vector<std::vector<Point>> CrossingCurves(const Mesh& mesh, const Cut& cut) {
  std::vector<std::vector<Point>> curves;
  std::vector<char> used(mesh.num_edges(), 0);
  const auto marked = [&](Mesh::Halfedge_index h) { return get(cut, mesh.edge(h)) != 0; };
  const auto degree = [&](Mesh::Vertex_index v) {
    int count = 0;
    for (Mesh::Halfedge_index h : CGAL::halfedges_around_target(mesh.halfedge(v), mesh))
      if (marked(h)) ++count;
    return count;
  };
  // Walks from v along the unused marked edge h (pointing away from v) until an end, a branching
  // or the start again.
  const auto walk = [&](Mesh::Vertex_index start, Mesh::Halfedge_index h) {
    std::vector<Point> curve = {mesh.point(start)};
    for (;;) {
      used[static_cast<std::size_t>(mesh.edge(h))] = 1;
      const Mesh::Vertex_index v = mesh.target(h);
      curve.push_back(mesh.point(v));
      if (v == start || degree(v) != 2) break;
      Mesh::Halfedge_index next = Mesh::null_halfedge();
      for (Mesh::Halfedge_index g : CGAL::halfedges_around_source(v, mesh))
        if (marked(g) && !used[static_cast<std::size_t>(mesh.edge(g))]) next = g;
      if (next == Mesh::null_halfedge()) break;
      h = next;
    }
    curves.push_back(std::move(curve));
  };
  for (int pass = 0; pass < 2; ++pass) {
    // Chains with ends first, then the loops that are left.
    for (Mesh::Vertex_index v : mesh.vertices()) {
      if (mesh.is_isolated(v) || (pass == 0) == (degree(v) == 2)) continue;
      for (Mesh::Halfedge_index g : CGAL::halfedges_around_source(v, mesh))
        if (marked(g) && !used[static_cast<std::size_t>(mesh.edge(g))]) walk(v, g);
    }
  }
  return curves;
}

TMeshBoolean::Result Failure(const std::string& message) {
  TMeshBoolean::Result result;
  result.message = message;
  return result;
}

// Thrown by the visitor to leave the corefinement once the caller asked it to stop.
struct Cancelled {};

// Reports the corefinement's progress, stops it on request and counts the crossing points.
// CGAL copies its visitor, so the count lives with the caller.
struct CorefinementVisitor : PMP::Corefinement::Default_visitor<Mesh> {
  const TMeshBoolean::Control* control = nullptr;
  std::size_t* crossings = nullptr;
  std::shared_ptr<std::size_t> faceSteps = std::make_shared<std::size_t>(0);
  std::shared_ptr<std::size_t> faceTotal = std::make_shared<std::size_t>(0);

  void Report(double fraction) const {
    if (control->cancel && control->cancel->load()) throw Cancelled();
    if (control->progress) control->progress(fraction);
  }
  // Finding the crossings is the first half of the work, cutting the faces along them the rest.
  void progress_filtering_intersections(double d) const { Report(0.5 * d); }
  void edge_face_intersections_step() const { Report(0.5); }
  void start_triangulating_faces(std::size_t total) const {
    *faceTotal = total;
    *faceSteps = 0;
  }
  void triangulating_faces_step() const {
    ++*faceSteps;
    if (*faceTotal > 0 && (*faceSteps % 64 == 0 || *faceSteps == *faceTotal))
      Report(0.5 + 0.45 * static_cast<double>(*faceSteps) / static_cast<double>(*faceTotal));
  }
  void start_building_output() const { Report(0.95); }
  void intersection_point_detected(std::size_t, int, Mesh::Halfedge_index, Mesh::Halfedge_index,
                                   const Mesh&, const Mesh&, bool, bool) {
    ++*crossings;
  }
};

// A triangle by its corners, for the side tests.
using Triangle = std::array<Point, 3>;
// A face of a result: its corners in order.
using Face = std::array<Point, 3>;

void AddTriangles(const Mesh& mesh, std::vector<Triangle>& out) {
  for (Mesh::Face_index f : mesh.faces()) {
    Triangle t;
    int k = 0;
    for (Mesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
      if (k < 3) t[static_cast<std::size_t>(k++)] = mesh.point(v);
    out.push_back(t);
  }
}

// The triangles of a mesh of triangle cells (others are skipped), read in parallel.
void AddTriangles(vtkPolyData* mesh, std::vector<Triangle>& out) {
  vtkCellArray* polys = mesh->GetPolys();
  vtkPoints* points = mesh->GetPoints();
  if (!polys || !points) return;
  const vtkIdType count = polys->GetNumberOfCells(), pointCount = points->GetNumberOfPoints();
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(count));
  std::vector<char> kept(static_cast<std::size_t>(count), 0);
  vtkDataArray* offsets = polys->GetOffsetsArray();
  vtkDataArray* connectivity = polys->GetConnectivityArray();
  tbb::parallel_for(vtkIdType(0), count, [&](vtkIdType c) {
    // The raw arrays: reading them is safe from several threads, unlike the cell access.
    const auto first = static_cast<vtkIdType>(offsets->GetComponent(c, 0));
    if (static_cast<vtkIdType>(offsets->GetComponent(c + 1, 0)) - first != 3) return;
    vtkIdType ids[3];
    for (int k = 0; k < 3; ++k) ids[k] = static_cast<vtkIdType>(connectivity->GetComponent(first + k, 0));
    Triangle& t = out[start + static_cast<std::size_t>(c)];
    for (int k = 0; k < 3; ++k) {
      if (ids[k] < 0 || ids[k] >= pointCount) return;
      double p[3];
      points->GetPoint(ids[k], p);
      t[static_cast<std::size_t>(k)] = Point(p[0], p[1], p[2]);
    }
    kept[static_cast<std::size_t>(c)] = 1;
  });
  std::size_t to = start;
  for (std::size_t c = 0; c < kept.size(); ++c)
    if (kept[c]) out[to++] = out[start + c];
  out.resize(to);
}

// Parity of the crossings of a ray from p with the triangles: 1 inside, 0 outside, -1 when every
// direction tried grazes an edge or a corner (then nobody can tell from here).
int InsideSoup(const std::vector<Triangle>& triangles, const Point& p) {
  static const double directions[][3] = {{0.5773, 0.5774, 0.5775}, {-0.2672, 0.5345, 0.8018},
                                         {0.8729, -0.2182, 0.4364}, {-0.4851, -0.7276, 0.4851},
                                         {0.1690, 0.5071, -0.8452}, {-0.7071, 0.0, -0.7071}};
  const double eps = 1e-10;
  for (const auto& d : directions) {
    int crossings = 0;
    bool grazes = false;
    for (const Triangle& t : triangles) {
      const double e1[3] = {t[1].x() - t[0].x(), t[1].y() - t[0].y(), t[1].z() - t[0].z()};
      const double e2[3] = {t[2].x() - t[0].x(), t[2].y() - t[0].y(), t[2].z() - t[0].z()};
      const double q[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
      const double det = e1[0] * q[0] + e1[1] * q[1] + e1[2] * q[2];
      const double scale = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]) *
                           std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
      if (std::fabs(det) <= eps * scale) continue;  // parallel to the ray
      const double s[3] = {p.x() - t[0].x(), p.y() - t[0].y(), p.z() - t[0].z()};
      const double u = (s[0] * q[0] + s[1] * q[1] + s[2] * q[2]) / det;
      const double r[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
      const double v = (d[0] * r[0] + d[1] * r[1] + d[2] * r[2]) / det;
      const double w = (e2[0] * r[0] + e2[1] * r[1] + e2[2] * r[2]) / det;
      if (u < -1e-9 || v < -1e-9 || u + v > 1 + 1e-9 || w < -1e-9) continue;
      if (u < 1e-9 || v < 1e-9 || u + v > 1 - 1e-9 || w < 1e-9) {
        grazes = true;
        break;
      }
      ++crossings;
    }
    if (!grazes) return crossings % 2;
  }
  return -1;
}

using SideOfMesh = CGAL::Side_of_triangle_mesh<Mesh, Kernel>;

// Where p lies as to the closed mesh of `side` (which builds its tree once, at the first query).
int InsideClosedMesh(const SideOfMesh& side, const Point& p) {
  const CGAL::Bounded_side where = side(p);
  return where == CGAL::ON_BOUNDED_SIDE ? 1 : where == CGAL::ON_UNBOUNDED_SIDE ? 0 : -1;
}

// Splits the mesh into patches along the cut edges and finds for each whether it lies inside
// (1) or outside (0), asking `side` about the centre of a face of the patch away from the cut
// (any face when there is none).  False when some patch cannot be told.
template <class Cut, class Side>
bool ClassifyPatches(const Mesh& mesh, const Cut& cut, const Side& side, std::vector<std::size_t>& patch,
                     std::vector<char>& inside) {
  patch.assign(mesh.number_of_faces(), 0);
  const std::size_t count = PMP::connected_components(
      mesh, CGAL::make_property_map(patch),
      PMP::parameters::edge_is_constrained_map(cut).face_index_map(get(CGAL::face_index, mesh)));
  std::vector<int> found(count, -1);
  std::vector<int> tries(count, 0);
  for (int pass = 0; pass < 2; ++pass) {
    for (Mesh::Face_index f : mesh.faces()) {
      const std::size_t id = patch[static_cast<std::size_t>(f)];
      if (found[id] >= 0 || tries[id] >= 16) continue;
      bool atCut = false;
      for (Mesh::Halfedge_index h : CGAL::halfedges_around_face(mesh.halfedge(f), mesh))
        for (Mesh::Halfedge_index g : CGAL::halfedges_around_target(h, mesh))
          atCut = atCut || get(cut, mesh.edge(g));
      if (atCut && pass == 0) continue;
      ++tries[id];
      Point corners[3];
      int k = 0;
      for (Mesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
        if (k < 3) corners[k++] = mesh.point(v);
      found[id] = side(CGAL::centroid(corners[0], corners[1], corners[2]));
    }
  }
  inside.resize(count);
  for (std::size_t id = 0; id < count; ++id) {
    if (found[id] < 0) return false;
    inside[id] = static_cast<char>(found[id]);
  }
  return true;
}

// The faces of the patches whose side is `wantInside`, turned with `turn`.
void AddPatches(const Mesh& mesh, const std::vector<std::size_t>& patch, const std::vector<char>& inside,
                bool wantInside, bool turn, std::vector<Face>& out) {
  for (Mesh::Face_index f : mesh.faces()) {
    if ((inside[patch[static_cast<std::size_t>(f)]] != 0) != wantInside) continue;
    Face face;
    int k = 0;
    for (Mesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
      if (k < 3) face[static_cast<std::size_t>(k++)] = mesh.point(v);
    if (turn) std::swap(face[1], face[2]);
    out.push_back(face);
  }
}

// Every face of the mesh, as it is oriented.
void AddFaces(const Mesh& mesh, std::vector<Face>& out) {
  const std::vector<std::size_t> onePatch(mesh.num_faces(), 0);
  AddPatches(mesh, onePatch, std::vector<char>(1, 0), false, false, out);
}

// The faces as one mesh, corners at one place made one point, the points numbered in the order
// the faces first use them.  One sort of the corners groups equal points (a search tree per
// corner costs several times as much); each corner then takes the id of its group's first.
vtkSmartPointer<vtkPolyData> FacesToPolyData(const std::vector<Face>& faces) {
  const std::size_t corners = 3 * faces.size();
  const auto at = [&faces](std::size_t c) -> const Point& { return faces[c / 3][c % 3]; };
  std::vector<std::size_t> order(corners);
  for (std::size_t c = 0; c < corners; ++c) order[c] = c;
  tbb::parallel_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
    const Point& p = at(i);
    const Point& q = at(j);
    return p < q || (!(q < p) && i < j);
  });
  // Each corner's first corner of equal position (the group's smallest, first in its run).
  std::vector<std::size_t> first(corners);
  for (std::size_t k = 0; k < corners;) {
    std::size_t end = k + 1;
    while (end < corners && at(order[end]) == at(order[k])) ++end;
    for (std::size_t m = k; m < end; ++m) first[order[m]] = order[k];
    k = end;
  }
  std::vector<vtkIdType> id(corners, -1);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  vtkNew<vtkCellArray> triangles;
  triangles->AllocateExact(static_cast<vtkIdType>(faces.size()), static_cast<vtkIdType>(corners));
  for (std::size_t f = 0; f < faces.size(); ++f) {
    vtkIdType tri[3];
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t c = 3 * f + k;
      if (first[c] == c) {
        const Point& p = at(c);
        id[c] = points->InsertNextPoint(p.x(), p.y(), p.z());
      } else {
        id[c] = id[first[c]];
      }
      tri[k] = id[c];
    }
    if (tri[0] != tri[1] && tri[1] != tri[2] && tri[0] != tri[2]) triangles->InsertNextCell(3, tri);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  return mesh;
}

// Whether a result's faces fold once rounded (see FoldingFaces): the thin faces and those that
// share a corner with one, read back with float corners.  Usually there is no thin face, and nothing is built.
bool FacesFoldOnceRounded(const std::vector<Face>& faces) {
  std::vector<Point> thinCorners;
  for (const Face& f : faces)
    if (IsThin(f[0], f[1], f[2])) thinCorners.insert(thinCorners.end(), f.begin(), f.end());
  if (thinCorners.empty()) return false;
  std::sort(thinCorners.begin(), thinCorners.end());
  std::vector<Point> points;
  std::vector<Polygon> polygons;
  std::map<Point, std::size_t> id;
  for (const Face& f : faces) {
    if (std::none_of(f.begin(), f.end(), [&](const Point& p) {
          return std::binary_search(thinCorners.begin(), thinCorners.end(), p);
        }))
      continue;
    Polygon triangle;
    for (const Point& p : f) {
      const Point q(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
      const auto found = id.emplace(q, points.size());
      if (found.second) points.push_back(q);
      triangle.push_back(found.first->second);
    }
    polygons.push_back(std::move(triangle));
  }
  // Corners that rounding made one, or a piece that is no surface, are left to the full check.
  if (!SoupIsClean(points, polygons) || !IsTriangleSoupAPolygonMesh(points.size(), polygons)) return true;
  Mesh rounded;
  PMP::polygon_soup_to_polygon_mesh(points, polygons, rounded);
  return PMP::does_self_intersect(rounded);
}

// The faces of a result as FacesToPolyData gives them, with the slivers that could fold once
// rounded removed (see RemoveFoldingSlivers).
vtkSmartPointer<vtkPolyData> FacesWithoutFoldingSlivers(const std::vector<Face>& faces) {
  vtkSmartPointer<vtkPolyData> plain = FacesToPolyData(faces);
  if (!FacesFoldOnceRounded(faces)) return plain;
  std::vector<Point> points;
  std::vector<Polygon> polygons;
  std::string problem;
  if (!ReadSoup(plain, points, polygons, problem) || !IsTriangleSoupAPolygonMesh(points.size(), polygons))
    return plain;
  Mesh mesh;
  PMP::polygon_soup_to_polygon_mesh(points, polygons, mesh);
  RemoveFoldingSlivers(mesh);
  return ToPolyData(mesh);
}

}  // namespace

// A second operand read and checked once: the operand as the operations read it (checked for
// self-intersections, oriented), the problem its reading found before that test (which the
// whole-mesh operation reports before the first operand's own test), its part count and what the
// reading threw, so that each operation with it fails exactly as with the mesh itself.
struct TMeshBoolean::PreparedOperand {
  Operand operand;
  std::string readProblem;
  std::size_t parts = 0;
  std::exception_ptr error;
};

namespace {

// Runs an operation, turning what it throws into the failure the caller reports.
template <class Work>
TMeshBoolean::Result Guarded(const Work& work) {
  try {
    return work();
  } catch (const Cancelled&) {
    return Failure("The boolean operation was cancelled.");
  } catch (const PMP::Corefinement::Self_intersection_exception&) {
    return Failure("The meshes intersect themselves where they meet.");
  } catch (const std::bad_alloc&) {
    return Failure("Not enough memory for the boolean operation.");
  } catch (const std::exception& error) {
    return Failure(std::string("The boolean operation failed: ") + error.what());
  } catch (...) {
    return Failure("The boolean operation failed.");
  }
}

std::size_t PartCount(const Mesh& mesh) {
  std::vector<std::size_t> parts(mesh.number_of_faces());
  return PMP::connected_components(mesh, CGAL::make_property_map(parts),
                                   PMP::parameters::face_index_map(get(CGAL::face_index, mesh)));
}

// The whole-mesh operation once both operands are read and their reading passed: the deferred
// self-intersection tests beside the corefinement, then the result.  The operands are spent (an
// operand whose test has run already is corefined in place instead of copied).
TMeshBoolean::Result CorefineWhole(Operand& first, Operand& second, int operation, bool withEdges) {
  const bool overlapChecks = true;
  TMeshBoolean::Result result;

  // Every operation is one corefinement with the outputs it needs; the operands are private
  // copies that the corefinement may refine in place.
  enum Slot { kUnionSlot = 0, kIntersectionSlot = 1, kFirstMinusSecond = 2, kSecondMinusFirst = 3 };
  std::array<Mesh, 4> outputs;
  std::array<boost::optional<Mesh*>, 4> wanted;
  const auto want = [&](Slot slot) { wanted[slot] = &outputs[slot]; };
  switch (operation) {
    case TMeshBoolean::kUnion: want(kUnionSlot); break;
    case TMeshBoolean::kIntersection: want(kIntersectionSlot); break;
    case TMeshBoolean::kDifference: want(kFirstMinusSecond); break;
    case TMeshBoolean::kReverseDifference: want(kSecondMinusFirst); break;
    case TMeshBoolean::kSymmetricDifference:
      want(kFirstMinusSecond);
      want(kSecondMinusFirst);
      break;
    default:
      // Every piece of both: what lies outside the other (the union's faces) and what lies
      // inside it (the intersection's), each in its operand's own orientation.
      want(kUnionSlot);
      want(kIntersectionSlot);
      break;
  }
  // The corefinement refines its operands in place, so it works on copies while the deferred
  // self-intersection tests read the operands; its result counts only when both pass, and a
  // failed test is reported before anything the corefinement found.  Until the tests have
  // passed the corefinement may meet a self-intersection where the operands cross, so it looks
  // there itself (and throws) rather than run on into undefined work.  An operand already
  // tested is read by nobody else, so it is refined itself.
  std::array<bool, 4> manifold = {false, false, false, false};
  std::exception_ptr corefinementError;
  const auto working = [](Operand& operand) {
    return operand.selfIntersectionChecked ? std::move(operand.mesh) : Mesh(operand.mesh);
  };
  Mesh firstCopy = working(first), secondCopy = working(second);
  // The corefinement marks the edges it lays along the crossing in the first operand's copy.
  auto firstCut = firstCopy.add_property_map<Mesh::Edge_index, bool>("e:crossing", false).first;
  tbb::parallel_invoke(
      [&] {
        tbb::parallel_invoke([&] { FinishOperandCheck(first); },
                             [&] { FinishOperandCheck(second); });
      },
      [&] {
        try {
          manifold = PMP::corefine_and_compute_boolean_operations(
              firstCopy, secondCopy, wanted,
              PMP::parameters::throw_on_self_intersection(overlapChecks).edge_is_constrained_map(firstCut));
        } catch (...) {
          corefinementError = std::current_exception();
        }
      });
  if (!first.problem.empty()) return Failure("The first mesh " + first.problem + ".");
  if (!second.problem.empty()) return Failure("The second mesh " + second.problem + ".");
  if (corefinementError) std::rethrow_exception(corefinementError);
  if (withEdges) result.edges = CurvesToPolyData(CrossingCurves(firstCopy, firstCut));
  for (int slot = 0; slot < 4; ++slot) {
    // A result that touches itself at a corner is no manifold surface either (and no later
    // boolean takes it); it is refused before anything walks around its corners.
    if (wanted[slot] && (!manifold[slot] || HasPinchedCorner(outputs[slot])))
      return Failure("The result would not be a manifold surface.");
    // The new corners are exact until they are rounded to doubles; corners that lay a
    // rounding error apart then coincide, and the slivers between them go.
    if (wanted[slot]) {
      PMP::remove_degenerate_faces(outputs[slot]);
      // The split into all pieces keeps the pieces' corners shared along the curves as they are.
      if (operation != TMeshBoolean::kAll) RemoveFoldingSlivers(outputs[slot]);
    }
  }
  switch (operation) {
    case TMeshBoolean::kUnion: result.mesh = ToPolyData(outputs[kUnionSlot]); break;
    case TMeshBoolean::kIntersection: result.mesh = ToPolyData(outputs[kIntersectionSlot]); break;
    case TMeshBoolean::kDifference: result.mesh = ToPolyData(outputs[kFirstMinusSecond]); break;
    case TMeshBoolean::kReverseDifference: result.mesh = ToPolyData(outputs[kSecondMinusFirst]); break;
    case TMeshBoolean::kSymmetricDifference:
      outputs[kFirstMinusSecond].collect_garbage();
      outputs[kSecondMinusFirst].collect_garbage();
      outputs[kFirstMinusSecond].join(outputs[kSecondMinusFirst]);
      result.mesh = ToPolyData(outputs[kFirstMinusSecond]);
      break;
    default: {
      // The pieces meet along the crossing curves, where their corners are the same points.
      std::vector<Face> pieces;
      AddFaces(outputs[kUnionSlot], pieces);
      AddFaces(outputs[kIntersectionSlot], pieces);
      result.mesh = FacesToPolyData(pieces);
      result.second = ToPolyData(outputs[kIntersectionSlot]);
      break;
    }
  }
  result.ok = true;
  return result;
}

// Reads and checks the first operand of a whole-mesh operation (its self-intersection test
// deferred), rethrowing what the reading threw.
void BuildFirstOperand(vtkPolyData* a, Operand& first) { BuildOperand(a, first, false, true); }

// The near operation once b is read (and passed its reading, or is a sheet): wholeA holds the
// rest of a already; parts is b's part count when known.  Refines second in place.
TMeshBoolean::Result NearWith(vtkPolyData* nearA, std::vector<Triangle>& wholeA, Operand& second,
                              const boost::optional<std::size_t>& knownParts, int operation, bool withEdges,
                              const TMeshBoolean::Control& control, bool sheet) {
  // Bodies of b that do not reach the part would count as outside a, which the part alone
  // cannot tell (a sheet's bodies need no such judgement).
  if (!sheet && (knownParts ? *knownParts : PartCount(second.mesh)) != 1) {
    TMeshBoolean::Result undecided = Failure("The second mesh has several parts.");
    undecided.undecided = true;
    return undecided;
  }

  // The part keeps the orientation of the whole surface: it is only merged and checked.
  std::vector<Point> points;
  std::vector<Polygon> polygons;
  std::string problem;
  if (!nearA || !ReadSoup(nearA, points, polygons, problem))
    return Failure("The first mesh " + (problem.empty() ? std::string("is missing") : problem) + ".");
  if (!SoupIsClean(points, polygons)) PMP::repair_polygon_soup(points, polygons);
  TMeshBoolean::Result result;
  if (polygons.empty()) {
    FinishOperandCheck(second);
    if (!second.problem.empty() && !sheet) return Failure("The second mesh " + second.problem + ".");
    result.ok = true;
    result.meets = false;
    return result;
  }
  if (!IsTriangleSoupAPolygonMesh(points.size(), polygons)) {
    // The part of a surface is cut out by a box: where its rim passes one vertex twice (two
    // fans of a fine mesh meeting at a corner of the cut), the part alone is no surface although
    // a is one.  The whole operands decide then.
    TMeshBoolean::Result undecided = Failure("The first mesh is not a surface.");
    undecided.undecided = true;
    return undecided;
  }
  Mesh read;
  PMP::polygon_soup_to_polygon_mesh(points, polygons, read);
  PMP::remove_degenerate_faces(read);
  read.collect_garbage();

  // The part is open along its rim, so it is only corefined with b here; its patches are then
  // judged against b (closed), and b's patches against the whole of a (part and rest).
  std::size_t crossings = 0;
  CorefinementVisitor visitor;
  visitor.control = &control;
  visitor.crossings = &crossings;
  Mesh first = read;
  // b's deferred self-intersection test reads b as read while the corefinement refines a copy;
  // b already tested is refined itself.
  const bool secondDeferred = !second.selfIntersectionChecked;
  Mesh secondCopy;
  if (secondDeferred) secondCopy = second.mesh;
  Mesh& secondWork = secondDeferred ? secondCopy : second.mesh;
  auto firstCut = first.add_property_map<Mesh::Edge_index, bool>("e:crossing", false).first;
  auto secondCut = secondWork.add_property_map<Mesh::Edge_index, bool>("e:crossing", false).first;
  // The self-intersection tests, the costliest checks, read the part as read (and b, when its
  // test was deferred) beside the corefinement of the copies; the corefinement counts only once
  // the tests have passed.  Until then it looks for self-intersections where the meshes cross
  // itself (and throws) rather than run on into undefined work.
  bool selfIntersecting = false;
  std::exception_ptr corefinementError;
  tbb::parallel_invoke(
      [&] {
        tbb::parallel_invoke(
            [&] {
              selfIntersecting = PMP::does_self_intersect<CGAL::Parallel_if_available_tag>(read);
              // The whole of a, for the side of b's patches: the rest and the part as read.
              if (!selfIntersecting) AddTriangles(read, wholeA);
            },
            [&] { FinishOperandCheck(second); });
      },
      [&] {
        try {
          PMP::corefine(first, secondWork,
                        PMP::parameters::visitor(visitor).edge_is_constrained_map(firstCut).throw_on_self_intersection(true),
                        PMP::parameters::edge_is_constrained_map(secondCut));
        } catch (...) {
          corefinementError = std::current_exception();
        }
      });
  // b's problem is reported first, as when its test ran before the part was read.
  if (!second.problem.empty() && !sheet) return Failure("The second mesh " + second.problem + ".");
  if (selfIntersecting) return Failure("The first mesh intersects itself.");
  if (corefinementError) std::rethrow_exception(corefinementError);
  // The curves are the part's new edges themselves, so their points are the result's corners.
  if (withEdges) result.edges = CurvesToPolyData(CrossingCurves(first, firstCut));
  if (crossings == 0) {
    result.meets = false;
    result.cutBySheet = sheet;
    result.ok = true;
    return result;
  }
  if (sheet) {
    // The sheet encloses nothing: the part is kept whole, now split along the crossings.
    std::vector<Face> faces;
    AddFaces(first, faces);
    result.mesh = FacesToPolyData(faces);
    result.second = FacesToPolyData({});
    result.cutBySheet = true;
    if (control.progress) control.progress(1.0);
    result.ok = true;
    return result;
  }
  const auto undecided = [] {
    TMeshBoolean::Result answer = Failure("The part alone cannot decide the result.");
    answer.undecided = true;
    return answer;
  };
  std::vector<char> firstInside, secondInside;
  std::vector<std::size_t> firstPatch, secondPatch;
  // The two classifications only read the corefined meshes: they run side by side.
  bool firstClassified = false, secondClassified = false;
  tbb::parallel_invoke(
      [&] {
        const SideOfMesh insideSecond(secondWork);
        firstClassified = ClassifyPatches(
            first, firstCut, [&](const Point& p) { return InsideClosedMesh(insideSecond, p); }, firstPatch, firstInside);
      },
      [&] {
        secondClassified = ClassifyPatches(
            secondWork, secondCut, [&](const Point& p) { return InsideSoup(wholeA, p); }, secondPatch, secondInside);
      });
  if (!firstClassified || !secondClassified) return undecided();
  // Union: what lies outside the other; a minus b: a outside b and b inside a turned inwards;
  // the common part: a inside b and b inside a.
  const bool unite = operation == TMeshBoolean::kUnion;
  std::vector<Face> faces;
  AddPatches(first, firstPatch, firstInside, false, false, faces);
  AddPatches(secondWork, secondPatch, secondInside, !unite, !unite, faces);
  if (operation == TMeshBoolean::kAll) {
    // Every piece of both, unturned: the part's and b's patches on either side of the other.
    std::vector<Face> common;
    AddPatches(first, firstPatch, firstInside, true, false, common);
    AddPatches(secondWork, secondPatch, secondInside, true, false, common);
    faces.clear();
    AddFaces(first, faces);
    AddFaces(secondWork, faces);
    // The common part is a body a caller goes on with (a channel's wall joins a crown), so it
    // loses the slivers that would fold once rounded, as a union or a difference does.
    result.second = FacesWithoutFoldingSlivers(common);
  }
  result.mesh = operation == TMeshBoolean::kAll ? FacesToPolyData(faces) : FacesWithoutFoldingSlivers(faces);
  if (control.progress) control.progress(1.0);
  result.ok = true;
  return result;
}

}  // namespace

std::shared_ptr<const TMeshBoolean::PreparedOperand> TMeshBoolean::Prepare(vtkPolyData* b) {
  auto prepared = std::make_shared<PreparedOperand>();
  try {
    // Inspected in full, so that it serves as a sheet too; the problem a reading without that
    // finds first is the same, since a test that runs only here never sets it.
    BuildOperand(b, prepared->operand, true, true);
    prepared->readProblem = prepared->operand.problem;
    FinishOperandCheck(prepared->operand);
    if (prepared->operand.mesh.number_of_faces() > 0) prepared->parts = PartCount(prepared->operand.mesh);
  } catch (...) {
    prepared->error = std::current_exception();
  }
  return prepared;
}

TMeshBoolean::Result TMeshBoolean::Compute(vtkPolyData* a, vtkPolyData* b, int operation,
                                           bool withEdges) {
  if (operation < kUnion || operation > kAll)
    return Failure("Unknown boolean operation " + std::to_string(operation) + ".");
  return Guarded([&] {
    // The two operands are read and checked at once; each check stays on its own copy.  Their
    // self-intersection tests, the costliest checks, wait for the corefinement, beside which
    // they run.
    Operand first, second;
    std::exception_ptr firstError, secondError;
    tbb::parallel_invoke(
        [&] {
          try {
            BuildFirstOperand(a, first);
          } catch (...) {
            firstError = std::current_exception();
          }
        },
        [&] {
          try {
            BuildOperand(b, second, false, true);
          } catch (...) {
            secondError = std::current_exception();
          }
        });
    if (firstError) std::rethrow_exception(firstError);
    if (!first.problem.empty()) return Failure("The first mesh " + first.problem + ".");
    if (secondError) std::rethrow_exception(secondError);
    if (!second.problem.empty()) return Failure("The second mesh " + second.problem + ".");
    return CorefineWhole(first, second, operation, withEdges);
  });
}

TMeshBoolean::Result TMeshBoolean::Compute(vtkPolyData* a, const PreparedOperand& b, int operation,
                                           bool withEdges) {
  if (operation < kUnion || operation > kAll)
    return Failure("Unknown boolean operation " + std::to_string(operation) + ".");
  return Guarded([&] {
    Operand first;
    BuildFirstOperand(a, first);
    if (!first.problem.empty()) return Failure("The first mesh " + first.problem + ".");
    if (b.error) std::rethrow_exception(b.error);
    if (!b.readProblem.empty()) return Failure("The second mesh " + b.readProblem + ".");
    // Tested already; what its test found is reported after the first operand's own test.
    Operand second = b.operand;
    return CorefineWhole(first, second, operation, withEdges);
  });
}

TMeshBoolean::Result TMeshBoolean::ComputeNear(vtkPolyData* nearA, vtkPolyData* farA, vtkPolyData* b,
                                               int operation, bool withEdges, const Control& control,
                                               bool openSecondCuts) {
  if (operation != kUnion && operation != kDifference && operation != kAll)
    return Failure("Unknown boolean operation " + std::to_string(operation) + ".");
  return Guarded([&] {
    // b is read and checked beside the reading of the part and of the rest of a.  A sheet is
    // inspected in full, since its self-intersection test must run although it is open.
    Operand second;
    std::exception_ptr secondError;
    std::vector<Triangle> wholeA;
    tbb::parallel_invoke(
        [&] {
          try {
            // A closed b's self-intersection test waits for the corefinement, beside which it
            // runs; b that may be a sheet is tested at once, since that test tells a sheet.
            BuildOperand(b, second, openSecondCuts, !openSecondCuts);
          } catch (...) {
            secondError = std::current_exception();
          }
        },
        [&] {
          if (farA) AddTriangles(farA, wholeA);
        });
    if (secondError) std::rethrow_exception(secondError);
    const bool sheet = openSecondCuts && second.built && !second.closed && !second.selfIntersecting;
    if (!second.problem.empty() && !sheet) return Failure("The second mesh " + second.problem + ".");
    return NearWith(nearA, wholeA, second, boost::none, operation, withEdges, control, sheet);
  });
}

TMeshBoolean::Result TMeshBoolean::ComputeNear(vtkPolyData* nearA, vtkPolyData* farA, const PreparedOperand& b,
                                               int operation, bool withEdges, const Control& control,
                                               bool openSecondCuts) {
  if (operation != kUnion && operation != kDifference && operation != kAll)
    return Failure("Unknown boolean operation " + std::to_string(operation) + ".");
  return Guarded([&] {
    if (b.error) std::rethrow_exception(b.error);
    const Operand& read = b.operand;
    const bool sheet = openSecondCuts && read.built && !read.closed && !read.selfIntersecting;
    if (!read.problem.empty() && !sheet) return Failure("The second mesh " + read.problem + ".");
    std::vector<Triangle> wholeA;
    Operand second;
    // The corefinement refines b, so it works on a copy of the prepared one.
    tbb::parallel_invoke([&] { second = read; },
                         [&] {
                           if (farA) AddTriangles(farA, wholeA);
                         });
    return NearWith(nearA, wholeA, second, b.parts, operation, withEdges, control, sheet);
  });
}

TMeshBoolean::SurfaceInfo TMeshBoolean::Inspect(vtkPolyData* mesh) {
  SurfaceInfo info;
  try {
    Operand operand;
    BuildOperand(mesh, operand, true);
    info.faces = static_cast<long long>(operand.mesh.number_of_faces());
    info.closed = operand.closed;
    info.selfIntersecting = operand.selfIntersecting;
    info.boundsVolume = operand.boundsVolume;
    if (info.boundsVolume) info.volume = CGAL::to_double(PMP::volume(operand.mesh));
    if (!operand.problem.empty()) info.message = "The mesh " + operand.problem + ".";
  } catch (const std::exception& error) {
    info = SurfaceInfo();
    info.message = std::string("The mesh could not be inspected: ") + error.what();
  } catch (...) {
    info = SurfaceInfo();
    info.message = "The mesh could not be inspected.";
  }
  return info;
}
