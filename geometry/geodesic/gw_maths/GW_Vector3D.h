#pragma once
// GW_Vector3D: three doubles, (0, 0, 0) unless given values; sums, differences, scaling,
// dot and cross products and the two normalisations the geodesic code uses.

#include "GW_VectorStatic.h"

namespace GW {

class GW_Vector3D : public GW_VectorStatic<3> {
 public:
  GW_Vector3D() = default;
  GW_Vector3D(double x, double y, double z) {
    v_[0] = x;
    v_[1] = y;
    v_[2] = z;
  }
  ~GW_Vector3D() override = default;
  GW_Vector3D(const GW_Vector3D&) = default;
  GW_Vector3D& operator=(const GW_Vector3D&) = default;

  using GW_VectorStatic<3>::operator*;
  GW_Vector3D operator+(const GW_Vector3D& o) const { return {v_[0] + o.v_[0], v_[1] + o.v_[1], v_[2] + o.v_[2]}; }
  GW_Vector3D operator-(const GW_Vector3D& o) const { return {v_[0] - o.v_[0], v_[1] - o.v_[1], v_[2] - o.v_[2]}; }
  GW_Vector3D operator-() const { return {-v_[0], -v_[1], -v_[2]}; }
  GW_Vector3D operator*(double s) const { return {v_[0] * s, v_[1] * s, v_[2] * s}; }
  GW_Vector3D operator/(double s) const { return {v_[0] / s, v_[1] / s, v_[2] / s}; }
  GW_Vector3D& operator+=(const GW_Vector3D& o) {
    for (unsigned i = 0; i < 3; ++i) v_[i] += o.v_[i];
    return *this;
  }
  // Cross product.
  GW_Vector3D operator^(const GW_Vector3D& o) const {
    return {v_[1] * o.v_[2] - v_[2] * o.v_[1], v_[2] * o.v_[0] - v_[0] * o.v_[2],
            v_[0] * o.v_[1] - v_[1] * o.v_[0]};
  }
  // The interpolation code's normalisation: a vector shorter than 1e-9 becomes (1, 0, 0).
  void NormalizeOrX() {
    const double n = Norm();
    if (n < 1e-9) {
      *this = GW_Vector3D(1, 0, 0);
    } else {
      for (unsigned i = 0; i < 3; ++i) v_[i] /= n;
    }
  }
};

inline GW_Vector3D operator*(double s, const GW_Vector3D& v) { return v * s; }

}  // namespace GW
