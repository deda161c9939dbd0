/*
 * Forwards both calls to CGAL with property maps that read a pair's first member as the point and
 * its second as the normal; the two algorithm headers are included here and not named in
 * xCgalPoisson.h.
 */
#include "xCgalPoisson.h"

#include <CGAL/compute_average_spacing.h>
#include <CGAL/poisson_surface_reconstruction.h>
#include <CGAL/property_map.h>

namespace cgaljudge {

double AverageSpacing(const std::vector<PointWithNormal>& points) {
  return CGAL::compute_average_spacing<CGAL::Sequential_tag>(
      points, 6, CGAL::parameters::point_map(CGAL::First_of_pair_property_map<PointWithNormal>()));
}

bool PoissonReconstruction(const std::vector<PointWithNormal>& points, double spacing, vltest::CgalMesh& out) {
  return CGAL::poisson_surface_reconstruction_delaunay(
      points.begin(), points.end(), CGAL::First_of_pair_property_map<PointWithNormal>(),
      CGAL::Second_of_pair_property_map<PointWithNormal>(), out, spacing);
}

}  // namespace cgaljudge
