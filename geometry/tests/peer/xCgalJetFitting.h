#pragma once
// CGAL's Monge_via_jet_fitting on the Cartesian double kernel, compiled once in vl_cgal_judges
// for the curvature peer tests and the benchmark that times ours against it.  The Monge form
// comes back as plain numbers so that the callers need no CGAL header but the kernel's.

#include <CGAL/Simple_cartesian.h>

#include <array>
#include <cstddef>
#include <vector>

namespace cgaljudge {

using JetKernel = CGAL::Simple_cartesian<double>;

struct MongeForm {
  // principal_curvatures(0) and (1): the maximal, then the minimal.
  double k1 = 0, k2 = 0;
  // third_order_coefficients(0) to (3); zero for a Monge form of degree below 3.
  std::array<double, 4> b{};
  JetKernel::Vector_3 d1, d2;  // maximal_principal_direction, minimal_principal_direction
};

// Monge_via_jet_fitting<JetKernel>()(points, dFitting, dMonge), the first point the one fitted
// at; with `normal`, the form made to comply with it (comply_wrt_given_normal) first.
MongeForm FitMonge(const std::vector<JetKernel::Point_3>& points, std::size_t dFitting, std::size_t dMonge,
                   const JetKernel::Vector_3* normal = nullptr);

}  // namespace cgaljudge
