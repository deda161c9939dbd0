/*
 * Fits a local surface to a point set with CGAL and copies the curvatures and directions into a
 * plain struct.
 */
#include "xCgalJetFitting.h"

#include <CGAL/Monge_via_jet_fitting.h>

namespace cgaljudge {

MongeForm FitMonge(const std::vector<JetKernel::Point_3>& points, std::size_t dFitting, std::size_t dMonge,
                   const JetKernel::Vector_3* normal) {
  CGAL::Monge_via_jet_fitting<JetKernel> fitting;
  auto form = fitting(points.begin(), points.end(), dFitting, dMonge);
  // Must precede the reads below: an opposing normal turns curvatures 2 and 1 into -1 and -2.
  if (normal) form.comply_wrt_given_normal(*normal);
  MongeForm out;
  out.k1 = form.principal_curvatures(0);
  out.k2 = form.principal_curvatures(1);
  if (dMonge >= 3)
    for (std::size_t i = 0; i < 4; ++i) out.b[i] = form.third_order_coefficients(i);
  out.d1 = form.maximal_principal_direction();
  out.d2 = form.minimal_principal_direction();
  return out;
}

}  // namespace cgaljudge
