/*
 * Describes a closed curve by its radius and height in evenly spaced directions, then tests points
 * against the tapered body over it. The constructor saves the heights, flattens the loop, samples
 * it by rays and finally calls SetAngle, which needs the largest radius and all heights. The
 * queries share DirectionIndex to choose a sample, except DistanceToCurve, which asks the locator
 * for the nearest one.
 */
#include "xCurveCone.h"

#include "vtkStaticPointLocator2.h"

#include <vtkPoints.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kConeTurn = 6.283185307179586;

// The parameters (u on segment a0-a1, v on b0-b1) of the closest points of the two lines and
// their distance; false for (nearly) parallel lines, which have no single pair.
bool ClosestOnConeLines(const double a0[3], const double a1[3], const double b0[3], const double b1[3], double& u,
                    double& v, double& distance) {
  double d1[3], d2[3], r[3];
  for (int k = 0; k < 3; ++k) {
    d1[k] = a1[k] - a0[k];
    d2[k] = b1[k] - b0[k];
    r[k] = a0[k] - b0[k];
  }
  const auto dot = [](const double x[3], const double y[3]) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
  const double a = dot(d1, d1), e = dot(d2, d2), b = dot(d1, d2), c = dot(d1, r), f = dot(d2, r);
  const double denominator = a * e - b * b;
  // The limit is relative to both lengths, so scale does not matter. Written as a negated
  // comparison, it also rejects zero-length segments, where both sides are 0, and NaN.
  if (!(denominator > 1e-12 * a * e)) return false;
  u = (b * f - c * e) / denominator;
  v = (a * f - b * c) / denominator;
  double gap2 = 0;
  for (int k = 0; k < 3; ++k) {
    const double g = a0[k] + u * d1[k] - b0[k] - v * d2[k];
    gap2 += g * g;
  }
  distance = std::sqrt(gap2);
  return true;
}

}  // namespace

xCurveCone::xCurveCone(const float c[3], vtkPoints* loop, int sampleCount)
    : centre{c[0], c[1], c[2]},
      step(float(kConeTurn / std::max(1, sampleCount - 1))),
      count(std::max(2, sampleCount)),
      radii(size_t(count), 0.0f),
      heights(size_t(count), 0.0f),
      apexOffsets(size_t(count), 0.0f),
      samples(vtkSmartPointer<vtkPolyData>::New()),
      locator(vtkSmartPointer<vtkStaticPointLocator2>::New()) {
  const vtkIdType n = loop ? loop->GetNumberOfPoints() : 0;
  std::vector<double> s(static_cast<size_t>(n));
  double r0 = 0;
  for (vtkIdType j = 0; j < n; ++j) {
    double p[3];
    loop->GetPoint(j, p);
    // The height has to be saved before the next lines overwrite x with the centre's plane.
    s[size_t(j)] = p[0] - c[0];
    p[0] = c[0];
    loop->SetPoint(j, p);
    r0 = std::max(r0, std::hypot(p[1] - c[1], p[2] - c[2]));
  }
  if (loop) loop->Modified();
  // Rays reach a tenth beyond the farthest loop point, so one that points at the curve does not
  // end short of it.
  const double g = 1.1 * r0;
  const double origin[3] = {c[0], c[1], c[2]};
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(count);
  vtkIdType segment = -1;  // no ray has crossed the curve yet
  double parameter = 0;
  for (int i = 0; i < count; ++i) {
    const double w = double(i) * step;
    const double end[3] = {origin[0], origin[1] + g * std::cos(w), origin[2] + g * std::sin(w)};
    double best = std::numeric_limits<double>::infinity();
    for (vtkIdType j = 1; j < n; ++j) {
      double a0[3], a1[3], u, v, d;
      loop->GetPoint(j - 1, a0);
      loop->GetPoint(j, a1);
      if (!ClosestOnConeLines(a0, a1, origin, end, u, v, d)) continue;
      if (u < 0 || u > 1 || v < 0 || v > 1 || !(d < best)) continue;
      best = d;
      segment = j;
      parameter = u;
    }
    double sample[3] = {origin[0], origin[1], origin[2]};
    float height = 0.0f;
    if (segment > 0) {
      double a0[3], a1[3];
      loop->GetPoint(segment - 1, a0);
      loop->GetPoint(segment, a1);
      for (int k = 0; k < 3; ++k) sample[k] = (1 - parameter) * a0[k] + parameter * a1[k];
      // The height is blended with the same parameter as the position: a quarter of the way from
      // 1.0 to 2.0 gives 1.25.
      height = float((1 - parameter) * s[size_t(segment - 1)] + parameter * s[size_t(segment)]);
    }
    points->SetPoint(i, sample);
    heights[size_t(i)] = height;
    radii[size_t(i)] = float(std::hypot(sample[1] - origin[1], sample[2] - origin[2]));
    if (radii[size_t(i)] > maxRadius) {
      maxRadius = radii[size_t(i)];
      maxIndex = i;
    }
  }
  samples->SetPoints(points);
  locator->SetDataSet(samples);
  locator->BuildLocator();
  SetAngle(kDefaultAngle);
}

xCurveCone::~xCurveCone() = default;

void xCurveCone::SetAngle(float alpha) {
  angle = alpha;
  apexDistance = float(maxRadius / std::tan(double(alpha)));
  const float top = heights[size_t(maxIndex)];
  // Subtracting how far a direction lies below the highest-radius sample puts the apex at one
  // common height for all directions. With R = 4 at 9 degrees the apex distance is about 25.3, and
  // a direction 1 lower gets 24.3.
  for (int i = 0; i < count; ++i) apexOffsets[size_t(i)] = apexDistance - (top - heights[size_t(i)]);
}

int xCurveCone::DirectionIndex(const double p[3]) const {
  double theta = std::atan2(p[2] - centre[2], p[1] - centre[1]);
  // atan2 returns negative angles for half the turn, while samples count from 0 upward. With 361
  // samples, 359.7 degrees rounds to index 360, which repeats direction 0.
  if (theta < 0) theta += kConeTurn;
  const long i = std::lround(theta / step);
  return int(std::clamp(i, 0L, long(count - 1)));
}

float xCurveCone::RadialDistance(const double p[3]) const {
  const double rho = std::hypot(p[1] - centre[1], p[2] - centre[2]);
  return float(rho - radii[size_t(DirectionIndex(p))]);
}

float xCurveCone::DistanceToCurve(const double p[3]) const {
  // The samples lie in the plane x = centre, so moving p into it makes the locator's nearest point
  // the nearest in y and z.
  const double q[3] = {centre[0], p[1], p[2]};
  const vtkIdType id = locator->FindClosestPoint(q);
  if (id < 0) return std::numeric_limits<float>::max();
  double s[3];
  samples->GetPoint(id, s);
  return float(std::hypot(s[1] - q[1], s[2] - q[2]));
}

float xCurveCone::Project(const double p[3], double out[3]) const {
  const int i = DirectionIndex(p);
  const double dx = p[0] - centre[0], g = heights[size_t(i)];
  double h = 1.0;
  // Only points at or below the curve's height are scaled. With an apex offset of 24, a point 6
  // below gets h = 0.75, so a distance of 3 from the axis becomes 4 before it is compared with the
  // radius.
  if (!(g < dx)) h = (dx - g) / apexOffsets[size_t(i)] + 1.0;
  // At or past the apex nothing of the body is left (and the scale would divide by zero).
  if (!(h > 1e-6) || !std::isfinite(h)) {
    out[1] = p[1];
    out[2] = p[2];
    return std::numeric_limits<float>::max();
  }
  out[1] = (p[1] - centre[1]) / h + centre[1];
  out[2] = (p[2] - centre[2]) / h + centre[2];
  return float(std::hypot(out[1] - centre[1], out[2] - centre[2]) - radii[size_t(i)]);
}
