/*
 * Turns a mesh's oriented points into a new closed triangle surface. Points and unit normals are
 * copied into CGAL pairs, one spacing is derived from the settings and the point density, the
 * solver fills a CGAL mesh, and that mesh is copied back into VTK arrays. The output is touched
 * only after all of this has succeeded, so every early return leaves it as it was.
 */
#include "xPoissonReconstruct.h"

#include "xPoissonParams.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Random.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/compute_average_spacing.h>
#include <CGAL/poisson_surface_reconstruction.h>
#include <CGAL/property_map.h>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Vector = Kernel::Vector_3;
using PointWithNormal = std::pair<Point, Vector>;
using Mesh = CGAL::Surface_mesh<Point>;

}  // namespace

bool PoissonReconstruct(vtkPolyData* mesh, const xPoissonParams& params, vtkPolyData* output) {
  if (!mesh || !output || mesh->GetNumberOfPoints() < 3) return false;
  vtkDataArray* normals = mesh->GetPointData()->GetNormals();
  if (!normals || normals->GetNumberOfComponents() != 3 ||
      normals->GetNumberOfTuples() != mesh->GetNumberOfPoints())
    return false;

  std::vector<PointWithNormal> points;
  points.reserve(static_cast<size_t>(mesh->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3], n[3];
    mesh->GetPoint(i, p);
    normals->GetTuple(i, n);
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The negated comparison also catches a NaN length, which a plain test for zero would let
    // through.
    if (!(length > 0.0) || !std::isfinite(length)) continue;  // no orientation to offer
    points.emplace_back(Point(p[0], p[1], p[2]), Vector(n[0] / length, n[1] / length, n[2] / length));
  }
  // Counted again because points with unusable normals were dropped above.
  if (points.size() < 3) return false;

  double bounds[6];
  mesh->GetBounds(bounds);
  const double extent =
      std::max({bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]});
  // Scale and Depth are the only settings read. With extent 80, Scale 1.1 and Depth 8 the cell is
  // 88 / 256 = 0.34; at Depth 12 it is 88 / 4096 = 0.02. A negative Depth counts as 0, making the
  // cell the whole scaled extent.
  const double finestCell = extent * params.Scale / std::ldexp(1.0, std::max(0, params.Depth));
  const double averageSpacing = CGAL::compute_average_spacing<CGAL::Sequential_tag>(
      points, 6, CGAL::parameters::point_map(CGAL::First_of_pair_property_map<PointWithNormal>()));
  // With an average spacing of 0.2, the Depth 8 cell of 0.34 wins, while at Depth 12 the points'
  // 0.2 does.
  const double spacing = std::max(averageSpacing, finestCell);
  // Zero when all points coincide; the mesher needs a positive spacing.
  if (!(spacing > 0.0)) return false;

  // The surface mesher draws its first points from CGAL's default random source, which is seeded
  // from the clock: without a fixed seed the same label would come out differently from one
  // second to the next.  The source is per thread, so this run alone is affected.
  CGAL::get_default_random() = CGAL::Random(0);
  Mesh surface;
  bool solved = false;
  // CGAL reports failed preconditions and assertions as exceptions derived from std::exception;
  // here they become an ordinary false.
  try {
    solved = CGAL::poisson_surface_reconstruction_delaunay(
        points.begin(), points.end(), CGAL::First_of_pair_property_map<PointWithNormal>(),
        CGAL::Second_of_pair_property_map<PointWithNormal>(), surface, spacing);
  } catch (const std::exception&) {
    solved = false;
  }
  if (!solved || surface.number_of_faces() == 0) return false;

  vtkNew<vtkPoints> outPoints;
  outPoints->SetDataTypeToFloat();
  outPoints->SetNumberOfPoints(static_cast<vtkIdType>(surface.number_of_vertices()));
  // Sized by num_vertices, which also counts removed vertices, because vertex indices can run past
  // number_of_vertices. The table maps them to consecutive VTK ids.
  std::vector<vtkIdType> index(surface.num_vertices(), -1);
  vtkIdType next = 0;
  for (Mesh::Vertex_index v : surface.vertices()) {
    const Point& p = surface.point(v);
    index[static_cast<size_t>(v)] = next;
    outPoints->SetPoint(next++, CGAL::to_double(p.x()), CGAL::to_double(p.y()),
                        CGAL::to_double(p.z()));
  }
  vtkNew<vtkCellArray> triangles;
  for (Mesh::Face_index f : surface.faces()) {
    vtkIdType ids[3];
    int k = 0;
    for (Mesh::Vertex_index v : CGAL::vertices_around_face(surface.halfedge(f), surface)) {
      if (k < 3) ids[k] = index[static_cast<size_t>(v)];
      ++k;
    }
    // The k < 3 guard above keeps ids in bounds, and a face with another corner count is left out.
    if (k == 3) triangles->InsertNextCell(3, ids);
  }
  output->Initialize();
  output->SetPoints(outPoints);
  output->SetPolys(triangles);
  output->Modified();
  return true;
}
