#pragma once
// CGAL's own Poisson reconstruction of oriented points, compiled once in vl_cgal_judges for the
// peer test that judges ours by it and the benchmark that times ours against it.  The points are
// the inexact-constructions kernel's, each with its normal.

#include "xCgalMeshTypes.h"

#include <utility>
#include <vector>

namespace cgaljudge {

using PointWithNormal = std::pair<vltest::CgalKernel::Point_3, vltest::CgalKernel::Vector_3>;

// CGAL::compute_average_spacing<CGAL::Sequential_tag> to six neighbours, as CGAL's example takes.
double AverageSpacing(const std::vector<PointWithNormal>& points);

// CGAL::poisson_surface_reconstruction_delaunay of the points at `spacing`, the mesher's
// defaults otherwise; false where CGAL makes no surface.  The mesher draws from
// CGAL::get_default_random(): seed it before for a run that repeats.
bool PoissonReconstruction(const std::vector<PointWithNormal>& points, double spacing, vltest::CgalMesh& out);

}  // namespace cgaljudge
