/*
 * Measures how far a point lies from a surface that follows a sampled curve, signed by the side it
 * is on. SetCurve copies the samples and derives a normal for each; the value and the gradient
 * both come from Nearest, which finds the closest polyline point and blends the normals at that
 * segment's two ends. Without samples both are zero.
 */
#include "TCurveSurfaceFunction.h"

#include "TCurveSource.h"

#include <vtkMath.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(TCurveSurfaceFunction);

void TCurveSurfaceFunction::SetCurve(const TCurveSource& curve) {
  const int n = curve.GetSampleCount();
  points.assign(curve.GetSamplePoints(), curve.GetSamplePoints() + n);
  normals.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double t[3], b[3], m[3];
    for (int k = 0; k < 3; ++k) {
      t[k] = curve.GetTangents()[i][static_cast<size_t>(k)];
      b[k] = curve.GetBinormals()[i][static_cast<size_t>(k)];
    }
    vtkMath::Cross(t, b, m);
    // Parallel or zero tangent and binormal leave no usable cross product, so the curve's own
    // normal stands in.
    if (vtkMath::Normalize(m) < 1e-12) {
      for (int k = 0; k < 3; ++k) m[k] = curve.GetNormals()[i][static_cast<size_t>(k)];
      vtkMath::Normalize(m);
    }
    normals[static_cast<size_t>(i)] = {m[0], m[1], m[2]};
  }
  Modified();
}

void TCurveSurfaceFunction::Nearest(const double x[3], double point[3], double normal[3]) const {
  const size_t n = points.size();
  if (n == 0) {
    for (int k = 0; k < 3; ++k) point[k] = normal[k] = 0;
    return;
  }
  if (n == 1) {
    for (int k = 0; k < 3; ++k) {
      point[k] = points[0][static_cast<size_t>(k)];
      normal[k] = normals[0][static_cast<size_t>(k)];
    }
    return;
  }
  // The nearest point of the polyline, segment by segment.
  double best = -1;
  size_t bestSegment = 0;
  double bestT = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const auto& a = points[i];
    const auto& b = points[i + 1];
    double ab[3], ax[3];
    for (int k = 0; k < 3; ++k) {
      ab[k] = b[static_cast<size_t>(k)] - a[static_cast<size_t>(k)];
      ax[k] = x[k] - a[static_cast<size_t>(k)];
    }
    const double length2 = vtkMath::Dot(ab, ab);
    // The clamp keeps the foot on the segment: a = (0,0,0), b = (10,0,0), x = (12,3,0) gives
    // 120/100 = 1.2, cut to 1, so d2 = 4 + 9 = 13. A repeated sample has length 0 and takes t = 0
    // instead of dividing by zero.
    const double t = length2 > 0 ? std::clamp(vtkMath::Dot(ax, ab) / length2, 0.0, 1.0) : 0.0;
    double d2 = 0;
    for (int k = 0; k < 3; ++k) {
      const double d = ax[k] - t * ab[k];
      d2 += d * d;
    }
    // The strict comparison lets the earlier segment win a tie, as at a shared corner.
    if (best < 0 || d2 < best) {
      best = d2;
      bestSegment = i;
      bestT = t;
    }
  }
  const auto& a = points[bestSegment];
  const auto& b = points[bestSegment + 1];
  const auto& na = normals[bestSegment];
  const auto& nb = normals[bestSegment + 1];
  for (int k = 0; k < 3; ++k) {
    const size_t K = static_cast<size_t>(k);
    point[k] = a[K] + bestT * (b[K] - a[K]);
    normal[k] = na[K] + bestT * (nb[K] - na[K]);
  }
  vtkMath::Normalize(normal);
}

double TCurveSurfaceFunction::EvaluateFunction(double x[3]) {
  double p[3], m[3];
  Nearest(x, p, m);
  const double d[3] = {x[0] - p[0], x[1] - p[1], x[2] - p[2]};
  // Only the offset along the normal counts: in the example in Nearest, with normal (0,1,0), the
  // value is 3, not the root of 13.
  return vtkMath::Dot(d, m);
}

void TCurveSurfaceFunction::EvaluateGradient(double x[3], double gradient[3]) {
  double p[3];
  Nearest(x, p, gradient);
}
