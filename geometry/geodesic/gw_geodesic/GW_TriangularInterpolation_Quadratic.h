#pragma once
// GW_TriangularInterpolation_Quadratic: f(x, y) = c0 + c1 x + c2 y + c3 xy + c4 x^2 + c5 y^2 in
// a planar frame of the face, passing exactly through the three corners and the three vertices
// across the edges (unfolded into the face's plane; a border edge contributes its midpoint with
// the mean of its corners' distances).

#include "GW_TriangularInterpolation_ABC.h"
#include "GW_Vector3D.h"

namespace GW {

class GW_TriangularInterpolation_Quadratic : public GW_TriangularInterpolation_ABC {
 public:
  void SetUpTriangularInterpolation(GW_GeodesicFace& face) override;
  void ComputeGradient(GW_GeodesicVertex& A, GW_GeodesicVertex& B, GW_GeodesicVertex& C, double a,
                       double b, double& ga, double& gb) override;
  double ComputeValue(GW_GeodesicVertex& A, GW_GeodesicVertex& B, GW_GeodesicVertex& C, double a,
                      double b) override;
  int GetKind() const override { return 1; }

 protected:
  void PlanarPosition(GW_GeodesicVertex& A, GW_GeodesicVertex& B, GW_GeodesicVertex& C, double a,
                      double b, double& x, double& y) const;

  double Coeffs_[6] = {0, 0, 0, 0, 0, 0};
  GW_Vector3D AxisU_, AxisV_, Origin_;
};

}  // namespace GW
