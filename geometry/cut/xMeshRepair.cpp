#include "xMeshRepair.h"

#include "xSurfaceMeshToPolyData.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_degeneracies.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/repair_self_intersections.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <array>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;
using Halfedge = Mesh::Halfedge_index;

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
  PMP::orient_polygon_soup(points, triangles);
  PMP::polygon_soup_to_polygon_mesh(points, triangles, mesh);
}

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

// Fills the holes of fewer than maxHoleSize edges (0: all) with refined, faired patches.
void FillHoles(Mesh& mesh, int maxHoleSize) {
  for (Halfedge h : BoundaryCycles(mesh)) {
    if (maxHoleSize > 0 && CycleLength(mesh, h) >= static_cast<std::size_t>(maxHoleSize)) continue;
    std::vector<Mesh::Face_index> patch;
    std::vector<Mesh::Vertex_index> added;
    PMP::triangulate_refine_and_fair_hole(mesh, h, std::back_inserter(patch), std::back_inserter(added));
  }
}

// Removes degenerate and self-intersecting triangles, refilling the holes that leaves; false
// when some remain after the rounds.
bool FixGeometry(Mesh& mesh) {
  constexpr int kRounds = 10, kAttempts = 3;
  for (int round = 0; round < kRounds; ++round) {
    PMP::remove_degenerate_faces(mesh);
    mesh.collect_garbage();
    const bool selfIntersecting = PMP::does_self_intersect(mesh);
    if (!selfIntersecting && BoundaryCycles(mesh).empty()) return true;
    if (selfIntersecting) PMP::experimental::remove_self_intersections(mesh);
    for (int attempt = 0; attempt < kAttempts && !BoundaryCycles(mesh).empty(); ++attempt) FillHoles(mesh, 0);
  }
  PMP::remove_degenerate_faces(mesh);
  return !PMP::does_self_intersect(mesh) && BoundaryCycles(mesh).empty();
}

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
      FillHoles(mesh, maxHoleSize);
    }
    if (fixGeometry) {
      if (BoundaryCycles(mesh).empty()) {
        Log(log, "Fixing degeneracies and intersections...");
        fixed = FixGeometry(mesh);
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

bool RepairMesh(vtkPolyData* input, int maxHoleSize, vtkPolyData* output,
                bool removeSmallComponents, bool fixGeometry, const xRepairLog& log) {
  return Repair(input, maxHoleSize, output, removeSmallComponents, fixGeometry, log);
}

bool RepairMeshB(vtkPolyData* input, vtkPolyData* output, bool removeSmallComponents,
                 bool fixGeometry, const xRepairLog& log) {
  return Repair(input, 0, output, removeSmallComponents, fixGeometry, log);
}
