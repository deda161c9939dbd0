/*
 * Gives a face its interpolation object, chosen by number, and passes gradient requests on to it.
 * SetUpTriangularInterpolation must run before ComputeGradient, which otherwise reports the
 * missing object and returns a zero gradient.
 */
#include "GW_GeodesicFace.h"

#include "GW_Config.h"
#include "GW_TriangularInterpolation_Cubic.h"
#include "GW_TriangularInterpolation_Linear.h"
#include "GW_TriangularInterpolation_Quadratic.h"

namespace GW {

GW_GeodesicFace::GW_GeodesicFace() = default;
GW_GeodesicFace::~GW_GeodesicFace() = default;

void GW_GeodesicFace::SetUpTriangularInterpolation(int kind) {
  // An object of the requested kind is kept, and the call at the end sets it up again from this
  // face.
  if (!Interpolation_ || Interpolation_->GetKind() != kind) {
    switch (kind) {
      case 0: Interpolation_ = std::make_unique<GW_TriangularInterpolation_Linear>(); break;
      case 1: Interpolation_ = std::make_unique<GW_TriangularInterpolation_Quadratic>(); break;
      case 2: Interpolation_ = std::make_unique<GW_TriangularInterpolation_Cubic>(); break;
      default:
        GW_ASSERT(kind >= 0 && kind <= 2);
        // A number outside 0 to 2, such as 5, is reported and then served by the quadratic kind,
        // so Interpolation_ is not null below.
        Interpolation_ = std::make_unique<GW_TriangularInterpolation_Quadratic>();
    }
  }
  Interpolation_->SetUpTriangularInterpolation(*this);
}

void GW_GeodesicFace::ComputeGradient(GW_GeodesicVertex& A, GW_GeodesicVertex& B,
                                      GW_GeodesicVertex& C, double a, double b, double& ga,
                                      double& gb) {
  GW_ASSERT(Interpolation_ != nullptr);
  if (!Interpolation_) {
    ga = gb = 0.0;
    return;
  }
  Interpolation_->ComputeGradient(A, B, C, a, b, ga, gb);
}

}  // namespace GW
