#pragma once
// GW_TriangularInterpolation_Cubic: the third kind of the face model.  It fits the same six
// samples with the same six-term model as the quadratic kind and differs only in its kind.

#include "GW_TriangularInterpolation_Quadratic.h"

namespace GW {

class GW_TriangularInterpolation_Cubic : public GW_TriangularInterpolation_Quadratic {
 public:
  int GetKind() const override { return 2; }
};

}  // namespace GW
