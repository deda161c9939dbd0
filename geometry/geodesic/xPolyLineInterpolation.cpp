#include "xPolyLineInterpolation.h"

#include "xMeshGeometry.h"

#include <vtkPoints.h>

#include <cmath>

xPolyLineInterpolation::xPolyLineInterpolation(vtkPoints* source, bool angular, const float axis[3],
                                               const float* centre, int /*flag*/) {
  const vtkIdType n = source ? source->GetNumberOfPoints() : 0;
  points.resize(3 * n);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    source->GetPoint(i, p);
    for (int c = 0; c < 3; ++c) points[3 * i + c] = float(p[c]);
  }
  if (n < 2) return;
  std::vector<float> steps(n - 1, 0.f);
  if (angular) {
    float c[3] = {0, 0, 0};
    if (centre) {
      for (int k = 0; k < 3; ++k) c[k] = centre[k];
    } else {
      for (vtkIdType i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) c[k] += points[3 * i + k] / float(n);
      }
    }
    float unitAxis[3] = {axis[0], axis[1], axis[2]};
    NormalizeVectorF(unitAxis);
    auto direction = [&](vtkIdType i, float d[3]) {
      float projected[3];
      ProjectPointOnPlaneF(&points[3 * i], c, unitAxis, projected);
      for (int k = 0; k < 3; ++k) d[k] = projected[k] - c[k];
    };
    float previous[3];
    direction(0, previous);
    for (vtkIdType i = 1; i < n; ++i) {
      float d[3];
      direction(i, d);
      steps[i - 1] = AngleBetweenVectorsF(previous, d);
      for (int k = 0; k < 3; ++k) previous[k] = d[k];
    }
  } else {
    for (vtkIdType i = 1; i < n; ++i) {
      const float* a = &points[3 * (i - 1)];
      const float* b = &points[3 * i];
      steps[i - 1] = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                               (b[2] - a[2]) * (b[2] - a[2]));
    }
  }
  float total = 0.f;
  for (const float s : steps) total += s;
  parameters.resize(n - 1);
  float sum = 0.f;
  for (vtkIdType i = 1; i < n; ++i) {
    sum += steps[i - 1];
    parameters[i - 1] = total > 0.f ? sum / total : float(i) / float(n - 1);
  }
  parameters.back() = 1.f;
}

float xPolyLineInterpolation::Evaluate(float t, float point[3], float* tangent) const {
  const int n = GetNumberOfPoints();
  if (n == 0 || !(t >= 0.f && t <= 1.f)) return -1.f;
  if (n == 1) {
    for (int c = 0; c < 3; ++c) point[c] = points[c];
    if (tangent) tangent[0] = tangent[1] = tangent[2] = 0.f;
    return t;
  }
  int segment = 0;
  while (segment < n - 2 && ParameterOf(segment + 1) < t) ++segment;
  const float* a = &points[3 * segment];
  const float* b = &points[3 * (segment + 1)];
  const float t0 = ParameterOf(segment), t1 = ParameterOf(segment + 1);
  float fraction = t1 > t0 ? (t - t0) / (t1 - t0) : 0.f;
  if (t == 1.f) fraction = 1.f;
  for (int c = 0; c < 3; ++c) point[c] = a[c] + fraction * (b[c] - a[c]);
  if (tangent) {
    for (int c = 0; c < 3; ++c) tangent[c] = b[c] - a[c];
    NormalizeVectorF(tangent);
  }
  return t;
}
