/*
 * Samples the bottom's triangles into square (x, y) bins once, in the constructor, and answers
 * height queries from those bins afterwards. HighestNear scans the bins around a place, and
 * PointsBelow runs it for the points of another mesh and gives back those that sit too low,
 * together with their raised positions. Both only read the bins. Heights are measured along z, so
 * the queried mesh and the bottom must be given in the same frame.
 */
#include "xBottomEnvelope.h"

#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kHeldTolerance = 1e-5;
}  // namespace

xBottomEnvelope::xBottomEnvelope(vtkPolyData* bottom, double reach) : Reach(reach) {
  if (!bottom || reach <= 0) return;
  // Samples no farther apart than half the reach, so that a query within the reach of a
  // triangle's interior finds one of them.
  const double spacing = reach / 2;
  vtkNew<vtkIdList> ids;
  for (vtkIdType t = 0; t < bottom->GetNumberOfCells(); ++t) {
    bottom->GetCellPoints(t, ids);
    if (ids->GetNumberOfIds() != 3) continue;
    double a[3], b[3], c[3];
    bottom->GetPoint(ids->GetId(0), a);
    bottom->GetPoint(ids->GetId(1), b);
    bottom->GetPoint(ids->GetId(2), c);
    const double longest = std::max({std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]),
                                     std::hypot(b[0] - c[0], b[1] - c[1], b[2] - c[2]),
                                     std::hypot(c[0] - a[0], c[1] - a[1], c[2] - a[2])});
    // With a reach of 0.2 the spacing is 0.1, so a longest edge of 0.55 gives n = 6 and 28
    // samples, corners included. The lower bound of 1 keeps a degenerate triangle from dividing by
    // zero below.
    const int n = std::clamp(int(std::ceil(longest / spacing)), 1, 200);
    for (int i = 0; i <= n; ++i)
      for (int j = 0; i + j <= n; ++j) {
        const double u = double(i) / n, v = double(j) / n, w = 1.0 - u - v;
        double p[3];
        for (int k = 0; k < 3; ++k) p[k] = w * a[k] + u * b[k] + v * c[k];
        std::vector<double>& bin =
            Bins[Key(std::int64_t(std::floor(p[0] / Reach)), std::int64_t(std::floor(p[1] / Reach)))];
        bin.insert(bin.end(), p, p + 3);
      }
  }
}

bool xBottomEnvelope::HighestNear(double x, double y, double& z) const {
  // Bins are as wide as the reach, so a sample within it lies at most one bin away and the 3 x 3
  // block suffices.
  const std::int64_t i0 = std::int64_t(std::floor(x / Reach)), j0 = std::int64_t(std::floor(y / Reach));
  bool found = false;
  const double r2 = Reach * Reach;
  for (std::int64_t i = i0 - 1; i <= i0 + 1; ++i)
    for (std::int64_t j = j0 - 1; j <= j0 + 1; ++j) {
      const auto bin = Bins.find(Key(i, j));
      if (bin == Bins.end()) continue;
      const std::vector<double>& s = bin->second;
      for (std::size_t k = 0; k + 2 < s.size(); k += 3) {
        const double dx = s[k] - x, dy = s[k + 1] - y;
        if (dx * dx + dy * dy > r2) continue;
        // The first hit overwrites whatever the caller left in z; without a hit z stays untouched.
        if (!found || s[k + 2] > z) z = s[k + 2];
        found = true;
      }
    }
  return found;
}

void xBottomEnvelope::PointsBelow(vtkPolyData* mesh, const std::vector<std::uint8_t>& kept, double clearance,
                                  std::vector<std::int32_t>& ids, vtkPoints* raised) const {
  ids.clear();
  raised->Initialize();
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    if (std::size_t(i) < kept.size() && kept[std::size_t(i)]) continue;
    double p[3], top = 0;
    mesh->GetPoint(i, p);
    // A point already raised there, stored in single precision, counts as held.
    if (!HighestNear(p[0], p[1], top) || p[2] >= top + clearance - kHeldTolerance) continue;
    // Both outputs run in step: ids[k] is the mesh point whose raised position is point k of
    // raised.
    ids.push_back(std::int32_t(i));
    p[2] = top + clearance;
    raised->InsertNextPoint(p);
  }
}
