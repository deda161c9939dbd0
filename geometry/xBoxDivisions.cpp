/*
 * Turns a bounding box into the bounds and division counts of a bucket grid, making sure that no
 * axis is left with zero width. ComputeBoxDivisions chooses the counts itself, while InflateBox
 * only widens the box for a caller that brings its own.
 */
#include "xBoxDivisions.h"

#include <algorithm>
#include <cmath>

void SetBoxBounds(vtkBoundingBox& box, double xmin, double xmax, double ymin, double ymax, double zmin,
                  double zmax) {
  box.SetBounds(xmin, xmax, ymin, ymax, zmin, zmax);
}

vtkIdType ComputeBoxDivisions(const vtkBoundingBox& box, vtkIdType target, double bounds[6], int divisions[3]) {
  const double* lo = box.GetMinPoint();
  const double* hi = box.GetMaxPoint();
  const double t = static_cast<double>(std::max<vtkIdType>(target, 1));
  double length[3];
  double sum = 0.0;
  for (int a = 0; a < 3; ++a) {
    length[a] = hi[a] - lo[a];
    sum += length[a];
  }
  bool nonZero[3];
  int nonZeroAxes = 0;
  for (int a = 0; a < 3; ++a) {
    nonZero[a] = length[a] > sum * 0.001 / 3.0;
    nonZeroAxes += nonZero[a] ? 1 : 0;
  }
  // Only a box without extent gets here: otherwise the longest side is at least the mean and
  // passes the test above.
  if (nonZeroAxes == 0) {
    for (int a = 0; a < 3; ++a) {
      divisions[a] = 1;
      bounds[2 * a] = lo[a] - 0.5;
      bounds[2 * a + 1] = hi[a] + 0.5;
    }
    return 1;
  }
  // Solves for the f whose products f * length / sum multiply to the target. A 10 x 5 x 0 box with
  // target 210 gives f = sqrt(945), about 30.7, hence 20 x 10 x 1 = 200 buckets.
  double f = t;
  for (int a = 0; a < 3; ++a) {
    if (nonZero[a]) f /= length[a] / sum;
  }
  f = std::pow(f, 1.0 / nonZeroAxes);
  for (int a = 0; a < 3; ++a) {
    divisions[a] = nonZero[a] ? std::max(1, static_cast<int>(std::floor(f * length[a] / sum))) : 1;
  }
  int last = 0;
  for (int a = 2; a >= 0; --a) {
    if (length[a] > 0.0) {
      last = a;
      break;
    }
  }
  // In that example the last axis with length is y, so delta is 0.5 * 5 / 10 = 0.25 and z runs
  // from -0.25 to 0.25.
  const double delta = 0.5 * length[last] / divisions[last];
  for (int a = 0; a < 3; ++a) {
    bounds[2 * a] = nonZero[a] ? lo[a] : lo[a] - delta;
    bounds[2 * a + 1] = nonZero[a] ? hi[a] : hi[a] + delta;
  }
  return static_cast<vtkIdType>(divisions[0]) * divisions[1] * divisions[2];
}

void InflateBox(vtkBoundingBox& box) {
  double b[6];
  box.GetBounds(b);
  double longest = 0.0;
  for (int a = 0; a < 3; ++a) longest = std::max(longest, b[2 * a + 1] - b[2 * a]);
  const double widen = longest > 0.0 ? 0.005 * longest : 0.5;
  for (int a = 0; a < 3; ++a) {
    // Thin sides of positive length stay as they are; a 10 x 5 x 0 box only has z widened, by 0.05
    // at each end.
    if (longest > 0.0 && b[2 * a + 1] - b[2 * a] > 0.0) continue;
    b[2 * a] -= widen;
    b[2 * a + 1] += widen;
  }
  box.SetBounds(b);
}
