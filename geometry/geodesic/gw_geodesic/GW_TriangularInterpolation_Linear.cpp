/*
 * Computes gradient and value afresh from the corners passed in, so no set-up has to come first.
 */
#include "GW_TriangularInterpolation_Linear.h"

#include "GW_Config.h"
#include "GW_GeodesicVertex.h"

namespace GW {

void GW_TriangularInterpolation_Linear::ComputeGradient(GW_GeodesicVertex& A, GW_GeodesicVertex& B,
                                                        GW_GeodesicVertex& C, double, double,
                                                        double& ga, double& gb) {
  GW_Vector3D eA = A.GetPosition() - C.GetPosition();
  GW_Vector3D eB = B.GetPosition() - C.GetPosition();
  const double tA = eA.Norm(), tB = eB.Norm();
  if (tA != 0.0) eA = eA / tA;
  if (tB != 0.0) eB = eB / tB;
  const double k = eA * eB;
  const double s = 1.0 - k * k;
  const double dA = (A.GetDistance() - C.GetDistance()) / tA;
  const double dB = (B.GetDistance() - C.GetDistance()) / tB;
  // Parallel edges span no plane and leave the gradient undetermined, so a zero one is returned.
  if (s == 0.0) {
    GW_ASSERT(s != 0.0);
    ga = gb = 0.0;
    return;
  }
  // Solves ga + k gb = dA and k ga + gb = dB; k = 0.5, dA = 1, dB = 0.5 give s = 0.75, ga = 1, gb
  // = 0.
  ga = (dA - k * dB) / s;
  gb = (dB - k * dA) / s;
}

double GW_TriangularInterpolation_Linear::ComputeValue(GW_GeodesicVertex& A, GW_GeodesicVertex& B,
                                                       GW_GeodesicVertex& C, double a, double b) {
  return a * A.GetDistance() + b * B.GetDistance() + (1.0 - a - b) * C.GetDistance();
}

}  // namespace GW
