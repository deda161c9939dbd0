#include "xMeshRepair.h"

#include "xMeshCleaning.h"
#include "xMeshRepairMesh.h"
#include "xSurfaceMeshToPolyData.h"

#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_degeneracies.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/manifoldness.h>
#include <CGAL/Polygon_mesh_processing/repair.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>
#include <CGAL/boost/graph/Euler_operations.h>
#include <CGAL/boost/graph/helpers.h>

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace xmeshrepair {

namespace PMP = CGAL::Polygon_mesh_processing;

namespace {

constexpr int kFillAttempts = 3;

}  // namespace

void Log(const xRepairLog& log, const std::string& line) {
  if (log) log(line);
}

// The input's triangles as a consistently oriented surface (see the header for what is mended).
void ReadMesh(vtkPolyData* input, Mesh& mesh) {
  std::vector<Point> points;
  std::vector<std::array<std::size_t, 3>> triangles;
  const vtkIdType count = input->GetNumberOfPoints();
  points.reserve(static_cast<std::size_t>(count));
  for (vtkIdType i = 0; i < count; ++i) {
    double p[3];
    input->GetPoint(i, p);
    points.emplace_back(p[0], p[1], p[2]);
  }
  if (vtkCellArray* polys = input->GetPolys()) {
    auto cells = vtk::TakeSmartPointer(polys->NewIterator());
    for (cells->GoToFirstCell(); !cells->IsDoneWithTraversal(); cells->GoToNextCell()) {
      vtkIdType n = 0;
      const vtkIdType* ids = nullptr;
      cells->GetCurrentCell(n, ids);
      bool usable = n == 3;
      for (vtkIdType k = 0; usable && k < 3; ++k) {
        usable = ids[k] >= 0 && ids[k] < count && std::isfinite(points[static_cast<std::size_t>(ids[k])].x()) &&
                 std::isfinite(points[static_cast<std::size_t>(ids[k])].y()) &&
                 std::isfinite(points[static_cast<std::size_t>(ids[k])].z());
      }
      if (usable)
        triangles.push_back({static_cast<std::size_t>(ids[0]), static_cast<std::size_t>(ids[1]),
                             static_cast<std::size_t>(ids[2])});
    }
  }
  PMP::repair_polygon_soup(points, triangles);
  // The soup repair skips simplifying fixed-size polygons: a triangle whose corners became one
  // point when equal positions were merged (a zero-length edge, as a bridge's band can leave) is
  // kept, and it tears the shell open when the soup is oriented.
  const auto collapsed = [](const std::array<std::size_t, 3>& t) {
    return t[0] == t[1] || t[1] == t[2] || t[0] == t[2];
  };
  const auto kept = std::remove_if(triangles.begin(), triangles.end(), collapsed);
  if (kept != triangles.end()) {
    triangles.erase(kept, triangles.end());
    PMP::repair_polygon_soup(points, triangles);
  }
  PMP::orient_polygon_soup(points, triangles);
  PMP::polygon_soup_to_polygon_mesh(points, triangles, mesh);
}

namespace {

std::vector<Halfedge> BoundaryCycles(const Mesh& mesh) {
  std::vector<Halfedge> cycles;
  PMP::extract_boundary_cycles(mesh, std::back_inserter(cycles));
  return cycles;
}

std::size_t CycleLength(const Mesh& mesh, Halfedge start) {
  std::size_t length = 0;
  for (Halfedge h : CGAL::halfedges_around_face(start, mesh)) {
    (void)h;
    ++length;
  }
  return length;
}

// Fills the holes of fewer than maxHoleSize edges (0: all) with refined patches, faired unless
// `fair` is false.
void FillHoles(Mesh& mesh, int maxHoleSize, bool fair = true) {
  for (Halfedge h : BoundaryCycles(mesh)) {
    if (maxHoleSize > 0 && CycleLength(mesh, h) >= static_cast<std::size_t>(maxHoleSize)) continue;
    std::vector<Mesh::Face_index> patch;
    std::vector<Mesh::Vertex_index> added;
    if (fair)
      PMP::triangulate_refine_and_fair_hole(mesh, h, std::back_inserter(patch), std::back_inserter(added));
    else
      PMP::triangulate_and_refine_hole(mesh, h, std::back_inserter(patch), std::back_inserter(added));
  }
}

// Removes the triangles along the rims of the holes of fewer than maxHoleSize edges (0: all);
// false when there is no such hole.
bool WidenHoles(Mesh& mesh, int maxHoleSize) {
  std::set<Face> doomed;
  for (Halfedge h : BoundaryCycles(mesh)) {
    if (maxHoleSize > 0 && CycleLength(mesh, h) >= static_cast<std::size_t>(maxHoleSize)) continue;
    for (Halfedge rim : CGAL::halfedges_around_face(h, mesh))
      for (Face f : CGAL::faces_around_target(rim, mesh))
        if (f != Mesh::null_face()) doomed.insert(f);
  }
  if (doomed.empty()) return false;
  for (Face f : doomed) CGAL::Euler::remove_face(mesh.halfedge(f), mesh);
  PMP::remove_isolated_vertices(mesh);
  mesh.collect_garbage();
  return true;
}

// Removes the triangles of the intersecting pairs together with the triangles around their
// corners, `rings` rings deep, so that the hole left has a clean rim to fill.
void RemoveIntersectingFaces(Mesh& mesh, const std::vector<std::pair<Face, Face>>& pairs, int rings) {
  std::set<Face> doomed;
  for (const auto& pair : pairs) {
    doomed.insert(pair.first);
    doomed.insert(pair.second);
  }
  for (int ring = 0; ring < rings; ++ring) {
    std::set<Face> grown = doomed;
    for (Face f : doomed)
      for (Mesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
        for (Face g : CGAL::faces_around_target(mesh.halfedge(v), mesh))
          if (g != Mesh::null_face()) grown.insert(g);
    doomed.swap(grown);
  }
  for (Face f : doomed) CGAL::Euler::remove_face(mesh.halfedge(f), mesh);
  PMP::remove_isolated_vertices(mesh);
  mesh.collect_garbage();
}

}  // namespace

// Removes degenerate and self-intersecting triangles, refilling the holes that leaves; false
// when some remain after the rounds.  A round cuts the intersecting triangles out with the ring
// around them, a wider ring every third round, and fills the holes with refined patches: faired
// patches over the small holes of a fold bulge into their neighbours (a bone surface's folds lie
// close together), plain refined ones lie in the rim.
bool FixGeometry(Mesh& mesh) {
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    PMP::remove_degenerate_faces(mesh);
    mesh.collect_garbage();
    std::vector<std::pair<Face, Face>> pairs;
    PMP::self_intersections<CGAL::Parallel_if_available_tag>(mesh, std::back_inserter(pairs));
    if (pairs.empty() && BoundaryCycles(mesh).empty()) return true;
    if (!pairs.empty()) RemoveIntersectingFaces(mesh, pairs, 1 + round / 3);
    for (int attempt = 0; attempt < kFillAttempts && !BoundaryCycles(mesh).empty(); ++attempt) {
      // Cutting triangles out can pinch a corner between two holes: each hole gets its own copy.
      PMP::duplicate_non_manifold_vertices(mesh);
      FillHoles(mesh, 0, false);
    }
  }
  PMP::remove_degenerate_faces(mesh);
  mesh.collect_garbage();
  return !PMP::does_self_intersect<CGAL::Parallel_if_available_tag>(mesh) && BoundaryCycles(mesh).empty();
}

namespace {

bool Repair(vtkPolyData* input, int maxHoleSize, vtkPolyData* output, bool removeSmallComponents,
            bool fixGeometry, const xRepairLog& log) {
  if (!input || !output) return false;
  Mesh mesh;
  bool fixed = true;
  try {
    ReadMesh(input, mesh);
    if (removeSmallComponents && mesh.number_of_faces() > 0) {
      const std::size_t removed = PMP::keep_largest_connected_components(mesh, 1);
      mesh.collect_garbage();
      if (removed > 0) Log(log, "Removed " + std::to_string(removed) + " small component(s).");
    }
    if (!BoundaryCycles(mesh).empty()) {
      Log(log, "Patching holes...");
      // A hole whose rim passes a corner twice (where non-manifold corners were cut apart) is
      // no cycle to triangulate until that corner is split.
      PMP::duplicate_non_manifold_vertices(mesh);
      FillHoles(mesh, maxHoleSize);
      // A hole no patch fits (its rim folds over itself) is widened by the triangles along its
      // rim and filled again.
      for (int attempt = 1; attempt < kFillAttempts && WidenHoles(mesh, maxHoleSize); ++attempt) {
        PMP::duplicate_non_manifold_vertices(mesh);
        FillHoles(mesh, maxHoleSize);
      }
    }
    if (fixGeometry) {
      if (BoundaryCycles(mesh).empty()) {
        Log(log, "Fixing degeneracies and intersections...");
        fixed = FixGeometry(mesh);
        // Each shell was oriented on its own; a closed, clean surface is turned to bound its
        // volume (a cavity's shell facing into the cavity).
        if (fixed) PMP::orient_to_bound_a_volume(mesh);
        // Cutting out and refilling can split a thin part off the shell kept above.
        if (removeSmallComponents && mesh.number_of_faces() > 0) {
          PMP::keep_largest_connected_components(mesh, 1);
          mesh.collect_garbage();
        }
      } else {
        fixed = false;
      }
    }
  } catch (...) {
    // An error inside the repair ends it for this mesh; what was repaired so far is kept.
    fixed = false;
  }
  if (!fixed) Log(log, "Could not fix everything.");
  try {
    SurfaceMeshToPolyData(mesh, output, false);
  } catch (...) {
    fixed = false;
  }
  return fixed;
}

}  // namespace

}  // namespace xmeshrepair

bool RepairMesh(vtkPolyData* input, int maxHoleSize, vtkPolyData* output,
                bool removeSmallComponents, bool fixGeometry, const xRepairLog& log) {
  return xmeshrepair::Repair(input, maxHoleSize, output, removeSmallComponents, fixGeometry, log);
}

bool RepairMeshB(vtkPolyData* input, vtkPolyData* output, bool removeSmallComponents,
                 bool fixGeometry, const xRepairLog& log) {
  return xmeshrepair::Repair(input, 0, output, removeSmallComponents, fixGeometry, log);
}

bool ClosePinholesBesideRim(vtkPolyData* mesh, double rimShare) {
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  if (loops->GetNumberOfLines() < 2) return false;
  vtkIdType rimEdges = 0;
  vtkNew<vtkIdList> ids;
  loops->GetLines()->InitTraversal();
  while (loops->GetLines()->GetNextCell(ids)) rimEdges = std::max(rimEdges, ids->GetNumberOfIds());
  const int largest = std::min(int(rimEdges) - 1, int(rimShare * double(rimEdges)));
  if (largest < 3) return false;
  vtkNew<vtkPolyData> closed;
  RepairMesh(mesh, largest, closed, false, false);
  // Judged by the holes left, not by the triangles: reading the mesh drops its degenerate and
  // doubled triangles, which can be as many as a small hole's patch adds.
  vtkNew<vtkPolyData> left;
  ExtractBoundaryLoops(closed, left);
  if (left->GetNumberOfLines() == 0 || left->GetNumberOfLines() >= loops->GetNumberOfLines()) return false;
  mesh->ShallowCopy(closed);
  return true;
}
