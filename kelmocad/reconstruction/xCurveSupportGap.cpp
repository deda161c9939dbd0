#include "xCurveSupportGap.h"

#include <vtkMath.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// A point's height along the unit axis and its distance from the axis, both from `centre`.
std::pair<double, double> HeightAndRadius(const double p[3], const double centre[3], const double axis[3]) {
  const double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
  const double height = vtkMath::Dot(d, axis);
  const double across[3] = {d[0] - height * axis[0], d[1] - height * axis[1], d[2] - height * axis[2]};
  return {height, vtkMath::Norm(across)};
}

}  // namespace

CurveSupportGap MeasureCurveSupportGap(vtkPoints* curve, vtkPoints* support, const double centre[3],
                                       const double axis[3]) {
  CurveSupportGap result;
  if (!curve || !support || !centre || !axis) return result;
  double a[3] = {axis[0], axis[1], axis[2]};
  if (vtkMath::Normalize(a) == 0.0) return result;
  // The support's points by height, each carrying the widest radius at or below it.
  std::vector<std::pair<double, double>> widest;
  widest.reserve(static_cast<size_t>(support->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < support->GetNumberOfPoints(); ++i) {
    double p[3];
    support->GetPoint(i, p);
    widest.push_back(HeightAndRadius(p, centre, a));
  }
  std::sort(widest.begin(), widest.end());
  for (size_t i = 1; i < widest.size(); ++i) widest[i].second = std::max(widest[i].second, widest[i - 1].second);
  // Single-precision meshes: a support point this little above a curve point still counts as under it.
  constexpr double kSameHeight = 1e-5;
  const auto WidestUnder = [&widest](double height) {
    const auto above = std::upper_bound(widest.begin(), widest.end(), std::make_pair(height + kSameHeight, 0.0),
                                        [](const auto& x, const auto& y) { return x.first < y.first; });
    return above == widest.begin() ? -1.0 : std::prev(above)->second;
  };
  for (vtkIdType i = 0; i < curve->GetNumberOfPoints(); ++i) {
    double p[3];
    curve->GetPoint(i, p);
    const auto [height, radius] = HeightAndRadius(p, centre, a);
    const double under = WidestUnder(height);
    if (under < 0.0) continue;
    if (radius - under < result.gap) {
      result.gap = radius - under;
      result.nearestRadius = radius;
    }
    result.supportRadius = std::max(result.supportRadius, under);
  }
  return result;
}
