/*
 * Fits a six-term polynomial to the distances on a face and its neighbours, then answers value and
 * gradient queries from it. The set-up stores a planar frame and the coefficients; each query maps
 * its barycentric point into that frame, so the caller may name the corners in any order.
 * Distances are read during set-up alone: a query for another face, or after the distances have
 * changed, needs a new set-up first.
 */
#include "GW_TriangularInterpolation_Quadratic.h"

#include "GW_Config.h"
#include "GW_GeodesicFace.h"
#include "GW_GeodesicVertex.h"
#include "GW_Maths.h"

#include <algorithm>
#include <cmath>

namespace GW {

namespace {

// The angle between two vectors (arc cosine of the normalised dot product, clamped).
double Angle(const GW_Vector3D& p, const GW_Vector3D& q) {
  const double n = p.Norm() * q.Norm();
  if (n == 0.0) return 0.0;
  // Rounding can push the quotient past 1, where acos returns NaN.
  return std::acos(std::max(-1.0, std::min(1.0, (p * q) / n)));
}

}  // namespace

void GW_TriangularInterpolation_Quadratic::SetUpTriangularInterpolation(GW_GeodesicFace& face) {
  auto* V0 = static_cast<GW_GeodesicVertex*>(face.GetVertex(0));
  auto* V1 = static_cast<GW_GeodesicVertex*>(face.GetVertex(1));
  auto* V2 = static_cast<GW_GeodesicVertex*>(face.GetVertex(2));
  GW_ASSERT(V0 != nullptr);
  GW_ASSERT(V1 != nullptr);
  GW_ASSERT(V2 != nullptr);
  if (!V0 || !V1 || !V2) return;
  const GW_Vector3D P0 = V0->GetPosition(), P1 = V1->GetPosition(), P2 = V2->GetPosition();
  const double D0 = V0->GetDistance(), D1 = V1->GetDistance(), D2 = V2->GetDistance();

  // The sample across edge i, or the edge's midpoint with the mean value on the border.
  GW_Vector3D Q[3];
  double R[3];
  const GW_GeodesicVertex* ends[3][2] = {{V1, V2}, {V0, V2}, {V0, V1}};
  for (int i = 0; i < 3; ++i) {
    GW_Face* n = face.GetFaceNeighbor(i);
    GW_Vertex* across = n ? n->GetVertex(ends[i][0], ends[i][1]) : nullptr;
    if (across) {
      Q[i] = across->GetPosition();
      R[i] = static_cast<GW_GeodesicVertex*>(across)->GetDistance();
    } else {
      Q[i] = (ends[i][0]->GetPosition() + ends[i][1]->GetPosition()) * 0.5;
      R[i] = 0.5 * (ends[i][0]->GetDistance() + ends[i][1]->GetDistance());
    }
  }

  const GW_Vector3D e02 = P0 - P2;
  const double G = e02.Norm();
  AxisU_ = G != 0.0 ? e02 / G : GW_Vector3D();
  // The double cross product leaves the part of P1 - P2 perpendicular to AxisU_, so P1 gets a y of
  // at least 0.
  AxisV_ = (AxisU_ ^ (P1 - P2)) ^ AxisU_;
  AxisV_.NormalizeOrX();
  Origin_ = P2;

  const double K = (P1 - P2).Norm();
  const double theta2 = Angle(P1 - P2, P0 - P2);
  const double theta0 = Angle(P1 - P0, P2 - P0);
  const double phi0 = Angle(Q[0] - P2, P1 - P2);
  const double phi1 = Angle(Q[1] - P2, P0 - P2);
  const double phi2 = Angle(Q[2] - P0, P1 - P0);
  const double r0 = (Q[0] - P2).Norm(), r1 = (Q[1] - P2).Norm(), r2 = (Q[2] - P0).Norm();
  // Each outer sample is swung into the plane by its length and angle at a shared corner, beyond
  // the edge it lies across. With P2 = (0, 0), P0 = (1, 0), P1 = (0, 1), r0 = 1.414 and phi0 = 45
  // degrees, the angle is 90 + 45 = 135 degrees, so Q[0] lands at (-1, 1).
  const double x[6] = {G, K * std::cos(theta2), 0.0, r0 * std::cos(theta2 + phi0),
                       r1 * std::cos(phi1), G - r2 * std::cos(theta0 + phi2)};
  const double y[6] = {0.0, K * std::sin(theta2), 0.0, r0 * std::sin(theta2 + phi0),
                       -r1 * std::sin(phi1), r2 * std::sin(theta0 + phi2)};
  const double rhs[6] = {D0, D1, D2, R[0], R[1], R[2]};
  double M[36];
  for (int k = 0; k < 6; ++k) {
    // This column order is the order in which both queries read Coeffs_.
    const double row[6] = {1.0, x[k], y[k], x[k] * y[k], x[k] * x[k], y[k] * y[k]};
    std::copy(row, row + 6, M + 6 * k);
  }
  // A failed solve has still written to Coeffs_, so the fallback has to reset all six.
  if (GW_Maths::LinearSolve(6, M, rhs, Coeffs_)) return;
  // Six samples on one conic (the two rows of a regular grid's faces and their neighbours) leave
  // the model undetermined: the plane through the corners is the sound choice there.
  std::fill(Coeffs_, Coeffs_ + 6, 0.0);
  Coeffs_[0] = D2;
  Coeffs_[1] = G != 0.0 ? (D0 - D2) / G : 0.0;
  // With G = 2, D2 = 1, D0 = 3 and D1 = 4 at (1, 2), the slopes are 1 and (4 - 1 - 1) / 2 = 1.
  Coeffs_[2] = y[1] != 0.0 ? (D1 - D2 - Coeffs_[1] * x[1]) / y[1] : 0.0;
}

void GW_TriangularInterpolation_Quadratic::PlanarPosition(GW_GeodesicVertex& A, GW_GeodesicVertex& B,
                                                          GW_GeodesicVertex& C, double a, double b,
                                                          double& x, double& y) const {
  const GW_Vector3D X =
      A.GetPosition() * a + B.GetPosition() * b + C.GetPosition() * (1.0 - a - b) - Origin_;
  x = AxisU_ * X;
  y = AxisV_ * X;
}

void GW_TriangularInterpolation_Quadratic::ComputeGradient(GW_GeodesicVertex& A,
                                                           GW_GeodesicVertex& B,
                                                           GW_GeodesicVertex& C, double a, double b,
                                                           double& ga, double& gb) {
  const GW_Vector3D eA = A.GetPosition() - C.GetPosition();
  const GW_Vector3D eB = B.GetPosition() - C.GetPosition();
  const double F = AxisU_ * eA, Gv = AxisV_ * eA, H = AxisU_ * eB, J = AxisV_ * eB;
  const double det = J * F - Gv * H;
  double x, y;
  PlanarPosition(A, B, C, a, b, x, y);
  const double fx = Coeffs_[1] + Coeffs_[3] * y + 2.0 * Coeffs_[4] * x;
  const double fy = Coeffs_[2] + Coeffs_[3] * x + 2.0 * Coeffs_[5] * y;
  GW_ASSERT(det != 0.0);
  // det is twice the face's area, signed by the corner order, hence the absolute value; a sliver
  // gets a zero gradient.
  if (std::fabs(det) > 1e-9) {
    // Resolves (fx, fy) along eA = (F, Gv) and eB = (H, J) by Cramer's rule; the edge lengths turn
    // the weights into those of unit vectors, as the interface asks.
    ga = eA.Norm() * (J * fx - H * fy) / det;
    gb = eB.Norm() * (F * fy - Gv * fx) / det;
  } else {
    ga = gb = 0.0;
  }
}

double GW_TriangularInterpolation_Quadratic::ComputeValue(GW_GeodesicVertex& A, GW_GeodesicVertex& B,
                                                          GW_GeodesicVertex& C, double a,
                                                          double b) {
  double x, y;
  PlanarPosition(A, B, C, a, b, x, y);
  return Coeffs_[0] + Coeffs_[1] * x + Coeffs_[2] * y + Coeffs_[3] * x * y + Coeffs_[4] * x * x +
         Coeffs_[5] * y * y;
}

}  // namespace GW
