#pragma once
// GW_VectorStatic: N doubles as a value type, the small vectors of the geodesic mesh library.
// Element access checks the index (a soft assertion: reported,
// not corrected).

#include "GW_Config.h"

#include <cmath>

namespace GW {

template <unsigned N>
class GW_VectorStatic {
 public:
  GW_VectorStatic() {
    for (unsigned i = 0; i < N; ++i) v_[i] = 0.0;
  }
  virtual ~GW_VectorStatic() = default;
  GW_VectorStatic(const GW_VectorStatic&) = default;
  GW_VectorStatic& operator=(const GW_VectorStatic&) = default;

  double& operator[](unsigned i) {
    GW_ASSERT(i < N);
    return v_[i < N ? i : N - 1];
  }
  double operator[](unsigned i) const {
    GW_ASSERT(i < N);
    return v_[i < N ? i : N - 1];
  }
  const double* GetData() const { return v_; }

  double operator*(const GW_VectorStatic& o) const {  // dot product
    double s = 0.0;
    for (unsigned i = 0; i < N; ++i) s += v_[i] * o.v_[i];
    return s;
  }
  double Norm() const { return std::sqrt((*this) * (*this)); }
  double SquareNorm() const { return (*this) * (*this); }
  // Divides by the norm when it is not 0; a zero vector stays zero.
  void Normalize() {
    const double n = Norm();
    if (n != 0.0)
      for (unsigned i = 0; i < N; ++i) v_[i] /= n;
  }

 protected:
  double v_[N];
};

}  // namespace GW
