#pragma once
// GW_Vector2D: two doubles, the plane coordinates of the unfolding and the interpolation frames.

#include "GW_VectorStatic.h"

namespace GW {

class GW_Vector2D : public GW_VectorStatic<2> {
 public:
  GW_Vector2D() = default;
  GW_Vector2D(double x, double y) {
    v_[0] = x;
    v_[1] = y;
  }
  ~GW_Vector2D() override = default;
  GW_Vector2D(const GW_Vector2D&) = default;
  GW_Vector2D& operator=(const GW_Vector2D&) = default;

  using GW_VectorStatic<2>::operator*;
  GW_Vector2D operator+(const GW_Vector2D& o) const { return {v_[0] + o.v_[0], v_[1] + o.v_[1]}; }
  GW_Vector2D operator-(const GW_Vector2D& o) const { return {v_[0] - o.v_[0], v_[1] - o.v_[1]}; }
  GW_Vector2D operator*(double s) const { return {v_[0] * s, v_[1] * s}; }
};

}  // namespace GW
