/*
 * Triangle meshes are carried from vtkPolyData into a half-edge mesh, changed there and written
 * back. Remeshing, including the entry points named after OpenMesh, goes through Remesh and CGAL;
 * smoothing runs on an OpenMesh copy. Without a valid mask Remesh tests the surface, repairs it if
 * needed and drops small shells; with one it skips those steps and pins points and edges instead.
 * Each call builds its own mesh, so no state is shared between calls.
 */
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/remesh.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_degeneracies.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
// OpenMesh's property storage default-constructs its vectors uninitialised on purpose.
#pragma GCC diagnostic push
#if !defined(__clang__)  // clang has no such warning to silence
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#pragma GCC diagnostic pop

#include "xIsotropicRemeshing.h"
#include "xGeometryLog.h"
#include "xMeshRepair.h"
#include "xTriangleSoupCheck.h"
#include "xSurfaceMeshToPolyData.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using VertexIndex = SurfaceMesh::Vertex_index;
namespace PMP = CGAL::Polygon_mesh_processing;

// The returned list maps input point i to its vertex, which is how Remesh applies a mask given per
// input point. Points that no triangle uses become vertices too, so the positions in the list
// match the input.
std::vector<VertexIndex> ToSurfaceMesh(vtkPolyData* input, SurfaceMesh& mesh) {
  std::vector<VertexIndex> vertices;
  vertices.reserve(static_cast<size_t>(input->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < input->GetNumberOfPoints(); ++i) {
    double p[3];
    input->GetPoint(i, p);
    vertices.push_back(mesh.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
  }
  vtkCellArray* polys = input->GetPolys();
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; polys && c < polys->GetNumberOfCells(); ++c) {
    polys->GetCellAtId(c, cell);
    if (cell->GetNumberOfIds() == 3) {
      // A face that would make the mesh non-manifold is refused by the mesh and left out.
      mesh.add_face(vertices[static_cast<size_t>(cell->GetId(0))],
                    vertices[static_cast<size_t>(cell->GetId(1))],
                    vertices[static_cast<size_t>(cell->GetId(2))]);
    }
  }
  return vertices;
}

// Whether the triangles (all cells triangles) already make an oriented manifold surface, open
// or closed, without collapsed or zero-area triangles and without two triangles crossing.
bool IsCleanSurface(vtkPolyData* input) {
  vtkCellArray* polys = input->GetPolys();
  // Vertices, lines or strips in the input make the two counts differ, and the surface is refused.
  // Equal counts also mean that cell c of the input is polygon c.
  if (!polys || input->GetNumberOfCells() != polys->GetNumberOfCells()) return false;
  std::vector<std::vector<std::size_t>> soup;
  soup.reserve(static_cast<std::size_t>(polys->GetNumberOfCells()));
  for (vtkIdType c = 0; c < polys->GetNumberOfCells(); ++c) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    input->GetCellPoints(c, n, ids);
    if (n != 3) return false;
    soup.push_back({static_cast<std::size_t>(ids[0]), static_cast<std::size_t>(ids[1]), static_cast<std::size_t>(ids[2])});
  }
  // Must come before the conversion below, which requires a soup that forms a valid polygon mesh.
  if (!IsTriangleSoupAPolygonMesh(static_cast<std::size_t>(input->GetNumberOfPoints()), soup)) return false;
  std::vector<Kernel::Point_3> points;
  points.reserve(static_cast<std::size_t>(input->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < input->GetNumberOfPoints(); ++i) {
    double p[3];
    input->GetPoint(i, p);
    points.emplace_back(p[0], p[1], p[2]);
  }
  // The kernel decides collinearity exactly and without tolerance: a triangle with a repeated
  // position fails, a very thin one with some area passes.
  for (const auto& t : soup)
    if (CGAL::collinear(points[t[0]], points[t[1]], points[t[2]])) return false;
  SurfaceMesh mesh;
  PMP::polygon_soup_to_polygon_mesh(points, soup, mesh);
  return !PMP::does_self_intersect<CGAL::Parallel_if_available_tag>(mesh);
}

// What the remeshing cannot take goes first (a masked mesh keeps its points as they are):
// zero-length edges and zero-area triangles (a raw iso-surface has many where it meets a voxel of
// exactly its value), and shells smaller than a tetrahedron of the target edge (the noise specks
// of a bone surface), on which the collapses of short edges find no end.
void DropWhatCannotBeRemeshed(SurfaceMesh& mesh, double target) {
  // Removal in a Surface_mesh only marks elements as deleted; collect_garbage then compacts the
  // storage and renumbers what remains.
  PMP::remove_degenerate_faces(mesh);
  mesh.collect_garbage();
  auto component = mesh.add_property_map<SurfaceMesh::Face_index, std::size_t>("f:component", 0).first;
  const std::size_t count = PMP::connected_components(mesh, component);
  std::vector<double> area(count, 0.0);
  // Areas are summed per connected component, so a large shell made of tiny triangles survives
  // while a small one goes, closed or open.
  for (SurfaceMesh::Face_index f : mesh.faces()) area[component[f]] += PMP::face_area(f, mesh);
  // A regular tetrahedron with edge a has four faces of sqrt(3)/4 times a squared, together
  // sqrt(3) times a squared. For a target of 2 the limit is about 6.93; a component of exactly
  // that area stays.
  const double smallest = std::sqrt(3.0) * target * target;
  std::vector<std::size_t> specks;
  for (std::size_t c = 0; c < count; ++c)
    if (area[c] < smallest) specks.push_back(c);
  if (!specks.empty()) PMP::remove_connected_components(mesh, specks, component);
  // The component numbers serve only this function, so the map is taken off before the mesh goes
  // on to the remeshing.
  mesh.remove_property_map(component);
  mesh.collect_garbage();
}

// How a lock mask holds: kRim protects the open rim's edges between locked points (the patch
// rims of RemeshAndSmooth), kEveryEdge every edge at a locked point.
enum class LockedEdges { kRim, kEveryEdge };

void Remesh(vtkPolyData* input, double target, const std::vector<std::uint8_t>* locked,
            vtkPolyData* output, LockedEdges lockedEdges = LockedEdges::kRim) {
  // Written so that a NaN target fails too. Nothing is written to output in these cases.
  if (!input || !output || input->GetNumberOfPoints() == 0 || !(target > 0.0)) {
    return;
  }
  // A mask of the wrong length is not just ignored: the mesh is then treated as unmasked, with
  // repair and removal of small shells.
  const bool masked = locked && locked->size() == static_cast<size_t>(input->GetNumberOfPoints());
  vtkSmartPointer<vtkPolyData> source = input;
  // A masked mesh is not repaired, because the mask goes by the input's point numbers and a repair
  // could change the points.
  if (!masked && !IsCleanSurface(input)) {
    // Folds, collapsed triangles and non-manifold edges (a raw iso-surface's) keep the collapse of
    // short edges going without end: such a surface is repaired first, or not remeshed at all.
    auto repaired = vtkSmartPointer<vtkPolyData>::New();
    if (!RepairMeshB(input, repaired, false, true)) {
      WriteGeometryLog("Remesh: the mesh is not a clean surface and could not be repaired; it is left as it is.");
      // The copy is skipped when both are the same object, which already holds the result.
      if (output != input) output->DeepCopy(input);
      return;
    }
    WriteGeometryLog("Remesh: the mesh was not a clean surface; it was repaired before remeshing.");
    // source takes a reference to the repaired mesh, which would otherwise be released at the end
    // of this block.
    source = repaired;
  }
  SurfaceMesh mesh;
  const std::vector<VertexIndex> vertices = ToSurfaceMesh(source, mesh);
  // Both maps start out false, so without a mask they constrain nothing and can be passed on in
  // either case.
  auto vertexLocked = mesh.add_property_map<VertexIndex, bool>("v:locked", false).first;
  auto edgeLocked = mesh.add_property_map<SurfaceMesh::Edge_index, bool>("e:locked", false).first;
  const bool useMask = masked;
  if (useMask) {
    for (size_t i = 0; i < vertices.size(); ++i) {
      // Here source is still the input itself, so vertex i and mask byte i belong to the same
      // point.
      vertexLocked[vertices[i]] = (*locked)[i] != 0;
    }
    for (SurfaceMesh::Edge_index e : mesh.edges()) {
      const bool first = vertexLocked[mesh.vertex(e, 0)], second = vertexLocked[mesh.vertex(e, 1)];
      // Take a triangle with A and B locked and C free. kEveryEdge locks all three edges, since
      // each touches a locked point. kRim locks just AB, and only if it lies on the open border,
      // so inner edges between locked points can still be split.
      if (lockedEdges == LockedEdges::kEveryEdge ? (first || second)
                                                  : (mesh.is_border(e) && first && second)) {
        edgeLocked[e] = true;
      }
    }
  }
  // This renumbers the mesh, after which the handles in vertices are no longer valid. It must stay
  // out of the masked path, whose locks have been set through them.
  if (!useMask) DropWhatCannotBeRemeshed(mesh, target);
  // Protection of the marked edges is switched on only with a mask. Without one, edges on an open
  // rim may be split and collapsed like the others.
  PMP::isotropic_remeshing(faces(mesh), target, mesh,
                           PMP::parameters::number_of_iterations(10)
                               .vertex_is_constrained_map(vertexLocked)
                               .edge_is_constrained_map(edgeLocked)
                               .protect_constraints(useMask));
  SurfaceMeshToPolyData(mesh, output, false);
}

// OpenMesh's triangle mesh with double-precision points and normals.
struct DoubleTraits : OpenMesh::DefaultTraits {
  using Point = OpenMesh::Vec3d;
  using Normal = OpenMesh::Vec3d;
  VertexAttributes(OpenMesh::Attributes::Status | OpenMesh::Attributes::Normal);
  FaceAttributes(OpenMesh::Attributes::Status | OpenMesh::Attributes::Normal);
  EdgeAttributes(OpenMesh::Attributes::Status);
};
using OpenTriMesh = OpenMesh::TriMesh_ArrayKernelT<DoubleTraits>;

void PolyDataToOpenMesh(vtkPolyData* input, OpenTriMesh& mesh) {
  const vtkIdType count = input->GetNumberOfPoints();
  vtkCellArray* polys = input->GetPolys();
  const vtkIdType triangles = polys ? polys->GetNumberOfCells() : 0;
  // A closed triangle mesh without handles has 3V - 6 edges, so three per point is enough room for
  // it: a triangulated cube with 8 points has 18 edges and gets 24. Other meshes may exceed the
  // reserve and make the storage grow.
  mesh.reserve(static_cast<size_t>(count), 3 * static_cast<size_t>(count), static_cast<size_t>(triangles));
  std::vector<OpenTriMesh::VertexHandle> handles;
  handles.reserve(static_cast<size_t>(count));
  for (vtkIdType i = 0; i < count; ++i) {
    double p[3];
    input->GetPoint(i, p);
    handles.push_back(mesh.add_vertex(OpenTriMesh::Point(p[0], p[1], p[2])));
  }
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < triangles; ++c) {
    polys->GetCellAtId(c, cell);
    if (cell->GetNumberOfIds() != 3) continue;
    bool inside = true;
    // An id outside the point range would read past the end of handles, so such a triangle is left
    // out.
    for (vtkIdType k = 0; k < 3; ++k) inside = inside && cell->GetId(k) >= 0 && cell->GetId(k) < count;
    // A face that would make the mesh non-manifold is refused by OpenMesh and left out.
    if (inside)
      mesh.add_face(handles[static_cast<size_t>(cell->GetId(0))], handles[static_cast<size_t>(cell->GetId(1))],
                    handles[static_cast<size_t>(cell->GetId(2))]);
  }
}

// Vertex indices are used directly as point ids. That holds because nothing is deleted from the
// mesh between import and export, so the indices run without gaps and point i of the output is
// point i of the input.
void OpenMeshToPolyData(const OpenTriMesh& mesh, vtkPolyData* output) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(static_cast<vtkIdType>(mesh.n_vertices()));
  for (OpenTriMesh::VertexHandle v : mesh.vertices()) {
    const OpenTriMesh::Point& p = mesh.point(v);
    points->SetPoint(v.idx(), p[0], p[1], p[2]);
  }
  vtkNew<vtkCellArray> faces;
  for (OpenTriMesh::FaceHandle f : mesh.faces()) {
    vtkIdType tri[3];
    int k = 0;
    for (OpenTriMesh::VertexHandle v : mesh.fv_range(f)) {
      // The count goes on past three while the writes stop, so a larger face cannot overrun tri
      // and is then rejected by the test below.
      if (k < 3) tri[k] = v.idx();
      ++k;
    }
    if (k == 3) faces->InsertNextCell(3, tri);
  }
  // Clears the old contents, attribute arrays included. When output is also the input this must
  // wait until the mesh has been built.
  output->Initialize();
  output->SetPoints(points);
  output->SetPolys(faces);
}

}  // namespace

void RemeshWithOpenMesh(vtkPolyData* input, double targetEdgeLength, vtkPolyData* output) {
  // The null mask selects the path with surface test, repair and removal of small shells.
  Remesh(input, targetEdgeLength, nullptr, output);
}

void ConvertToOpenMesh(vtkPolyData* input, double targetEdgeLength,
                       const std::vector<std::uint8_t>& locked, vtkPolyData* output) {
  // Uses the default kRim mode. Despite the name no OpenMesh mesh is built here; the result is a
  // remeshed vtkPolyData.
  Remesh(input, targetEdgeLength, &locked, output);
}

void RemeshWithOpenMeshLocked(vtkPolyData* input, double targetEdgeLength,
                              const std::vector<std::uint8_t>& locked, vtkPolyData* output) {
  // The stricter mode also keeps the edges that lead from a locked point to a free one, so the
  // triangles' sides around locked points are not split.
  Remesh(input, targetEdgeLength, &locked, output, LockedEdges::kEveryEdge);
}

void LaplaceSmoothOpenMesh(vtkPolyData* input, int iterations, vtkPolyData* output) {
  if (!input || !output) {
    return;
  }
  OpenTriMesh mesh;
  PolyDataToOpenMesh(input, mesh);
  OpenMesh::VPropHandleT<OpenTriMesh::Point> original;
  mesh.add_property(original, "SmootherPlugin_Original_Positions");
  for (int iteration = 0; iteration < iterations; ++iteration) {
    // All positions are saved before any point moves. Averaging live positions would mix old and
    // new ones and make the result depend on vertex order.
    for (OpenTriMesh::VertexHandle v : mesh.vertices()) mesh.property(original, v) = mesh.point(v);
    for (OpenTriMesh::VertexHandle v : mesh.vertices()) {
      if (mesh.is_boundary(v)) continue;
      OpenTriMesh::Point sum(0, 0, 0);
      int valence = 0;
      for (OpenTriMesh::VertexHandle w : mesh.vv_range(v)) {
        sum += mesh.property(original, w);
        ++valence;
      }
      // A full step to the mean, in which the point's own position has no weight: a spike at
      // height 6 whose neighbours all lie at 0 drops to 0 in one pass. Many passes therefore
      // flatten detail and shrink closed shapes.
      if (valence > 0) mesh.set_point(v, sum / static_cast<double>(valence));
    }
  }
  mesh.remove_property(original);
  mesh.update_normals();
  OpenMeshToPolyData(mesh, output);
}

// Moves inner points only; the open rim stays fixed, as in the function it calls.
void SmoothBoundaryOpenMesh(vtkPolyData* input, std::uint64_t passes, vtkPolyData* output) {
  const std::uint64_t most = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  // Limited before the cast, since a large count could turn negative and run no pass at all:
  // 4294967295 would become -1, but is cut to 2147483647 here.
  LaplaceSmoothOpenMesh(input, static_cast<int>(std::min(passes, most)), output);
}
