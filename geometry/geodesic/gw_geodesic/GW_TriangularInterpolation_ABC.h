#pragma once
// GW_TriangularInterpolation_ABC: a model of the distance field over one face, fitted to the
// distances the fast marching left on the vertices, for the path walk's gradient.
//
// A, B, C are the face's corners in the caller's order, (a, b) the barycentric weights of A and
// B (C has 1 - a - b).  The gradient comes back as ga, gb with grad = ga eA + gb eB, eA and eB the
// unit edge vectors from C toward A and B.

namespace GW {

class GW_GeodesicFace;
class GW_GeodesicVertex;

class GW_TriangularInterpolation_ABC {
 public:
  virtual ~GW_TriangularInterpolation_ABC() = default;
  virtual void SetUpTriangularInterpolation(GW_GeodesicFace& face) = 0;
  virtual void ComputeGradient(GW_GeodesicVertex& A, GW_GeodesicVertex& B, GW_GeodesicVertex& C,
                               double a, double b, double& ga, double& gb) = 0;
  virtual double ComputeValue(GW_GeodesicVertex& A, GW_GeodesicVertex& B, GW_GeodesicVertex& C,
                              double a, double b) = 0;
  // 0 linear, 1 quadratic, 2 cubic.
  virtual int GetKind() const = 0;
};

}  // namespace GW
