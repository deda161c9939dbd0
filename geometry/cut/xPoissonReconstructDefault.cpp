/*
 * Closes an ordered ring of points with a patch of triangles and writes it as poly data. The
 * ring's indices run through every stage: the triangulation refers to them, the facing test may
 * reverse the triangles, and the resulting mesh is refined with new interior vertices. Only those
 * new vertices are handed to the fairing, so the ring itself stays where it was. Every refusal
 * after output is known to exist, and every exception, leaves output empty.
 */
#include "xPoissonReconstructDefault.h"

#include "xSurfaceMeshToPolyData.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/fair.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/refine.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Weights/uniform_weights.h>
#include <CGAL/boost/graph/helpers.h>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <iterator>
#include <tuple>
#include <vector>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;

}  // namespace

// output is emptied before input is read, so the two must be different objects; one object passed
// as both has no points left at the count test and gives false.
bool PoissonReconstructDefault(vtkPolyData* input, vtkPolyData* output) {
  if (!output) return false;
  output->Initialize();
  if (!input || input->GetNumberOfPoints() < 3) return false;
  try {
    std::vector<Point> ring;
    const vtkIdType count = input->GetNumberOfPoints();
    for (vtkIdType i = 0; i < count; ++i) {
      double p[3];
      input->GetPoint(i, p);
      ring.emplace_back(p[0], p[1], p[2]);
    }
    std::vector<std::tuple<int, int, int>> triangles;
    PMP::triangulate_hole_polyline(ring, std::back_inserter(triangles));
    if (triangles.empty()) return false;

    // Faces along the points' normals: the ring's area vector against their sum.
    vtkDataArray* normals = input->GetPointData()->GetNormals();
    // The cross products below add up to twice the area vector of the patch, and only the sign of
    // its dot product with the summed normals matters. Sums of (0,0,5) and (0,0,-2) give -10, so
    // the patch is turned. Without usable normals facing stays zero, the product is 0 and the
    // order from the triangulation stands.
    double facing[3] = {0, 0, 0}, area[3] = {0, 0, 0};
    for (vtkIdType i = 0; normals && normals->GetNumberOfComponents() == 3 && i < count; ++i) {
      double n[3];
      normals->GetTuple(i, n);
      for (int k = 0; k < 3; ++k) facing[k] += n[k];
    }
    for (const auto& t : triangles) {
      const Kernel::Vector_3 n = CGAL::cross_product(ring[std::get<1>(t)] - ring[std::get<0>(t)],
                                                     ring[std::get<2>(t)] - ring[std::get<0>(t)]);
      area[0] += n.x();
      area[1] += n.y();
      area[2] += n.z();
    }
    const bool turn = facing[0] * area[0] + facing[1] * area[1] + facing[2] * area[2] < 0;
    std::vector<std::vector<std::size_t>> faces;
    for (const auto& t : triangles) {
      std::vector<std::size_t> face = {static_cast<std::size_t>(std::get<0>(t)), static_cast<std::size_t>(std::get<1>(t)),
                                       static_cast<std::size_t>(std::get<2>(t))};
      // Swapping two corners reverses a triangle, (0,1,2) becoming (0,2,1). One decision holds for
      // the whole patch, so neighbouring triangles keep agreeing with each other.
      if (turn) std::swap(face[1], face[2]);
      faces.push_back(face);
    }
    Mesh mesh;
    PMP::polygon_soup_to_polygon_mesh(ring, faces, mesh);
    if (mesh.number_of_faces() == 0) return false;

    std::vector<Mesh::Face_index> created;
    std::vector<Mesh::Vertex_index> added;
    // The face list is copied first because refine adds faces to the mesh it is working on.
    std::vector<Mesh::Face_index> all(mesh.faces().begin(), mesh.faces().end());
    PMP::refine(mesh, all, std::back_inserter(created), std::back_inserter(added),
                PMP::parameters::density_control_factor(2.0));
    // A membrane with uniform weights: every interior point at the mean of its neighbours.  It
    // cannot fold over inside a convex ring, which cotangent weights on the long triangles of
    // the polyline's triangulation can.
    if (!added.empty())
      PMP::fair(mesh, added,
                PMP::parameters::weight_calculator(CGAL::Weights::Uniform_weight<Mesh>()).fairing_continuity(0));
    SurfaceMeshToPolyData(mesh, output, false);
    return true;
  } catch (...) {
    // The exception may come after output was partly written, so it is emptied again to go with
    // the false.
    output->Initialize();
    return false;
  }
}
