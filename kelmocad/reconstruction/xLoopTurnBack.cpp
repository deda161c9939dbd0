/*
 * Reduces the curve to its angles about the axis, sums their steps over two rounds, and measures
 * the deepest drop below the running maximum. The centre and axis fix the plane; distance from the
 * axis matters only for passing over points too near it.
 */
#include "xLoopTurnBack.h"

#include <vtkMath.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
#include <vector>

double LoopTurnBackDegrees(vtkPoints* loop, const double centre[3], const double axis[3]) {
  constexpr double kNone = 360.0;
  if (!loop || !centre || !axis) return kNone;
  double a[3] = {axis[0], axis[1], axis[2]};
  if (vtkMath::Normalize(a) == 0.0) return kNone;
  double u[3];
  double v[3];
  vtkMath::Perpendiculars(a, u, v, 0.0);
  std::vector<double> angles;
  angles.reserve(static_cast<size_t>(loop->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    double p[3];
    loop->GetPoint(i, p);
    const double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    const double x = vtkMath::Dot(d, u);
    const double y = vtkMath::Dot(d, v);
    if (std::hypot(x, y) < 1e-6) continue;
    angles.push_back(std::atan2(y, x));
  }
  if (angles.size() < 3) return kNone;
  // The running direction, unwrapped step by step round the closed curve, twice: a turn back
  // that the first point falls within is then seen whole on the second round.
  const size_t n = angles.size();
  std::vector<double> running{0.0};
  for (size_t i = 1; i <= 2 * n; ++i) {
    // Taking the short way round keeps the sum continuous: from 170 to -170 degrees the raw step
    // of -340 becomes +20.
    double step = angles[i % n] - angles[(i - 1) % n];
    while (step > vtkMath::Pi()) step -= 2.0 * vtkMath::Pi();
    while (step < -vtkMath::Pi()) step += 2.0 * vtkMath::Pi();
    running.push_back(running.back() + step);
  }
  // The first n steps include the closing one, so this is one whole round.
  const double winding = vtkMath::DegreesFromRadians(running[n]);
  if (std::abs(winding) < 300.0) return kNone;
  const double sense = winding > 0.0 ? 1.0 : -1.0;
  double farthest = 0.0;
  double back = 0.0;
  // With sense * r running 0, 50, 30, 90 degrees, the result is 20.
  for (const double r : running) {
    farthest = std::max(farthest, sense * r);
    back = std::max(back, farthest - sense * r);
  }
  return vtkMath::DegreesFromRadians(back);
}
