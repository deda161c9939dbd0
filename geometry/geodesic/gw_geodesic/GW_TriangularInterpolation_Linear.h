#pragma once
// GW_TriangularInterpolation_Linear: the distance interpolated linearly between the three
// corners; a constant gradient, read from the vertices at each query.

#include "GW_TriangularInterpolation_ABC.h"

namespace GW {

class GW_TriangularInterpolation_Linear : public GW_TriangularInterpolation_ABC {
 public:
  void SetUpTriangularInterpolation(GW_GeodesicFace&) override {}
  void ComputeGradient(GW_GeodesicVertex& A, GW_GeodesicVertex& B, GW_GeodesicVertex& C, double a,
                       double b, double& ga, double& gb) override;
  double ComputeValue(GW_GeodesicVertex& A, GW_GeodesicVertex& B, GW_GeodesicVertex& C, double a,
                      double b) override;
  int GetKind() const override { return 0; }
};

}  // namespace GW
