/*
 * Measures how far apart two surface meshes lie and where they cross, each by a single CGAL call.
 */
#include "xCgalDistances.h"

#include <CGAL/Polygon_mesh_processing/distance.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>

#include <iterator>

namespace cgaljudge {

namespace PMP = CGAL::Polygon_mesh_processing;

double SymmetricHausdorff(const vltest::CgalMesh& a, const vltest::CgalMesh& b, double pointsPerAreaUnit) {
  // Both meshes get the same sampling density, so neither direction of the distance is estimated
  // more coarsely.
  return PMP::approximate_symmetric_Hausdorff_distance<CGAL::Sequential_tag>(
      a, b, CGAL::parameters::number_of_points_per_area_unit(pointsPerAreaUnit),
      CGAL::parameters::number_of_points_per_area_unit(pointsPerAreaUnit));
}

std::vector<Polyline> SurfaceIntersection(const vltest::CgalMesh& a, const vltest::CgalMesh& b) {
  std::vector<Polyline> curves;
  // Surfaces that do not meet leave the list empty.
  PMP::surface_intersection(a, b, std::back_inserter(curves));
  return curves;
}

}  // namespace cgaljudge
