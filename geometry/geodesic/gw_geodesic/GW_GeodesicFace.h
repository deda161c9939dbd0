#pragma once
// GW_GeodesicFace: a mesh face that owns the interpolation of the distance field over it.

#include "GW_Face.h"

#include <memory>

namespace GW {

class GW_GeodesicVertex;
class GW_TriangularInterpolation_ABC;

class GW_GeodesicFace : public GW_Face {
 public:
  // The interpolation kind the faces use: 0 linear, 1 quadratic, 2 cubic.
  static constexpr int InterpolationKind = 1;

  GW_GeodesicFace();
  ~GW_GeodesicFace() override;
  using GW_Face::operator=;

  // Fits the face's model (made or replaced to match kind) to the present vertex distances.
  void SetUpTriangularInterpolation(int kind = InterpolationKind);
  void ComputeGradient(GW_GeodesicVertex& A, GW_GeodesicVertex& B, GW_GeodesicVertex& C,
                       double a, double b, double& ga, double& gb);
  GW_TriangularInterpolation_ABC* GetTriangularInterpolation() const { return Interpolation_.get(); }

 private:
  std::unique_ptr<GW_TriangularInterpolation_ABC> Interpolation_;
};

}  // namespace GW
