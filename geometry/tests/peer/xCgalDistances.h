#pragma once
// CGAL's measures between two surfaces, compiled once in vl_cgal_judges: the approximate
// symmetric Hausdorff distance and the intersection polylines.  Each is the one CGAL call named
// on the inexact-constructions kernel's surface mesh.

#include "xCgalMeshTypes.h"

#include <vector>

namespace cgaljudge {

using Polyline = std::vector<vltest::CgalKernel::Point_3>;

// PMP::approximate_symmetric_Hausdorff_distance<CGAL::Sequential_tag>, sampling both meshes with
// number_of_points_per_area_unit(pointsPerAreaUnit).
double SymmetricHausdorff(const vltest::CgalMesh& a, const vltest::CgalMesh& b, double pointsPerAreaUnit);

// The polylines PMP::surface_intersection reports.
std::vector<Polyline> SurfaceIntersection(const vltest::CgalMesh& a, const vltest::CgalMesh& b);

}  // namespace cgaljudge
