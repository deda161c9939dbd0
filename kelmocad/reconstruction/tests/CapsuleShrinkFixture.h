#pragma once
// An abutment shrink over a capsule: the signed distance volume (double, negative inside) of the
// capsule of radius kRadius around the x axis from -kHalf to kHalf, sampled at kSpacing over a box
// kMargin beyond it, put into the shrink's ShrinkVolume; the exact distance is kept for judging.

#include "xAbutmentShrink.h"

#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>

namespace capsule {

constexpr double kRadius = 3.0;
constexpr double kHalf = 4.0;
constexpr double kSpacing = 0.25;
constexpr double kMargin = 1.5;

// Signed distance of p to the capsule (negative inside).
inline double Distance(const double p[3]) {
  const double x = std::clamp(p[0], -kHalf, kHalf);
  return std::sqrt((p[0] - x) * (p[0] - x) + p[1] * p[1] + p[2] * p[2]) - kRadius;
}

inline void FillVolume(vtkImageData* image) {
  const double ex = kHalf + kRadius + kMargin, er = kRadius + kMargin;
  const int nx = int(std::lround(2 * ex / kSpacing)) + 1, nr = int(std::lround(2 * er / kSpacing)) + 1;
  image->SetOrigin(-ex, -er, -er);
  image->SetSpacing(kSpacing, kSpacing, kSpacing);
  image->SetDimensions(nx, nr, nr);
  vtkNew<vtkDoubleArray> values;
  values->SetNumberOfComponents(1);
  values->SetNumberOfTuples(vtkIdType(nx) * nr * nr);
  for (vtkIdType h = 0; h < values->GetNumberOfTuples(); ++h) {
    double p[3];
    image->GetPoint(h, p);
    values->SetValue(h, Distance(p));
  }
  image->GetPointData()->SetScalars(values);
}

}  // namespace capsule
