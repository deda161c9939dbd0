/*
 * Finds the rim of a surface that lies farthest from a bottom mesh, and pushes an emergence line
 * outwards where the bottom sinks below its rim. Depth is measured along a given axis, and the
 * same threshold decides both whether a bottom counts as sunken and whether the line is moved. The
 * line is corrected in cylindrical terms: each point is compared with the rim's radius and height
 * in its own direction about the rim's centre. Results go into the caller's point sets.
 */
#include "xEmergenceLine.h"

#include "xBoundaryStitcher.h"
#include "xMeshCleaning.h"

#include <vtkCellArray.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// Every boundary loop is scored by the mean distance of its points to the bottom, and the highest
// score is copied to out. Without a bottom to measure from, the longest rim is taken instead. When
// a bottom is given but the surface has no usable loop, out ends up empty.
void RimFarthestFromBottom(vtkPolyData* surface, vtkPolyData* bottom, vtkPoints* out) {
  if (!out) return;
  if (!bottom || bottom->GetNumberOfCells() == 0) {
    xBoundaryStitcher::LongestRim(surface, out);
    return;
  }
  out->SetDataTypeToFloat();
  out->Reset();
  if (!surface || surface->GetNumberOfCells() == 0) return;
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(surface, rims);
  if (rims->GetNumberOfLines() == 0) return;

  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(bottom);
  locator->BuildLocator();
  vtkNew<vtkGenericCell> cell;
  vtkNew<vtkIdList> ids;
  // Starts below zero so that a loop lying exactly on the bottom, with mean 0, can still be
  // chosen.
  double farthest = -1.0;
  vtkCellArray* lines = rims->GetLines();
  for (lines->InitTraversal(); lines->GetNextCell(ids);) {
    vtkIdType count = ids->GetNumberOfIds();
    // A closed loop repeats its first id at the end, which would count that point twice. The ids 4
    // 7 9 4 give three points and are kept; 4 7 4 gives two and is dropped.
    if (count > 1 && ids->GetId(0) == ids->GetId(count - 1)) --count;
    if (count < 3) continue;
    double sum = 0.0;
    for (vtkIdType i = 0; i < count; ++i) {
      double p[3], closest[3], d2 = 0.0;
      rims->GetPoint(ids->GetId(i), p);
      vtkIdType cellId = -1;
      int subId = 0;
      locator->FindClosestPoint(p, closest, cell, cellId, subId, d2);
      sum += std::sqrt(d2);
    }
    // The mean, not the sum, keeps a loop from winning just by having more points. On a tie the
    // earlier loop stays.
    const double mean = sum / double(count);
    if (mean <= farthest) continue;
    farthest = mean;
    out->Reset();
    for (vtkIdType i = 0; i < count; ++i) out->InsertNextPoint(rims->GetPoint(ids->GetId(i)));
  }
}

namespace {

// A bottom sinks below its rim when its lowest point along the axis lies this far below the
// rim's lowest: on a stump the bottom only rises from its rim.
constexpr double kSunkenBelowRim = 0.05;
// Room between the bottom's wall and the profile beyond the depth the bottom sinks.
constexpr double kWallRoom = 0.1;

// How deep the bottom reaches below the rim's lowest point along the unit axis a (negative when
// it stays above); 0 for a rim of fewer than three points or an empty bottom.
double DepthBelowRim(vtkPoints* rim, vtkPolyData* bottom, const double a[3]) {
  // The 0 lies under kSunkenBelowRim, so callers treat missing input as a bottom that does not
  // sink.
  if (!rim || !bottom || rim->GetNumberOfPoints() < 3 || bottom->GetNumberOfPoints() == 0) return 0.0;
  double lowestRim = 1e300;
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) lowestRim = std::min(lowestRim, vtkMath::Dot(rim->GetPoint(i), a));
  double lowestBottom = 1e300;
  for (vtkIdType i = 0; i < bottom->GetNumberOfPoints(); ++i)
    lowestBottom = std::min(lowestBottom, vtkMath::Dot(bottom->GetPoint(i), a));
  // With the lowest rim point at 2.0 and the lowest bottom point at 1.2 the depth is 0.8; a bottom
  // that starts at 2.5 gives -0.5.
  return lowestRim - lowestBottom;
}

// Normalize returns the length before scaling, so a zero vector is refused here and cannot reach
// the projections.
bool UnitAxis(const float axis[3], double a[3]) {
  if (!axis) return false;
  a[0] = axis[0];
  a[1] = axis[1];
  a[2] = axis[2];
  return vtkMath::Normalize(a) != 0.0;
}

}  // namespace

// A depth of exactly kSunkenBelowRim counts as sunken, in agreement with
// KeepEmergenceLineOutsideSunkenBottom, which returns early just for smaller depths.
bool BottomSinksBelowRim(vtkPoints* rim, vtkPolyData* bottom, const float axis[3]) {
  double a[3];
  return UnitAxis(axis, a) && DepthBelowRim(rim, bottom, a) >= kSunkenBelowRim;
}

// Returns how many points were moved, 0 when input is missing or the bottom does not sink. Points
// at or above the rim's height in their direction stay, as do those already far enough out.
int KeepEmergenceLineOutsideSunkenBottom(vtkPoints* rim, vtkPolyData* bottom, const float axis[3], vtkPoints* line,
                                         double extraRoom) {
  if (!rim || !bottom || !line || !axis || rim->GetNumberOfPoints() < 3 || bottom->GetNumberOfPoints() == 0)
    return 0;
  double a[3];
  if (!UnitAxis(axis, a)) return 0;
  const double depth = DepthBelowRim(rim, bottom, a);
  if (depth < kSunkenBelowRim) return 0;
  const vtkIdType n = rim->GetNumberOfPoints();
  double centre[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    const double* p = rim->GetPoint(i);
    for (int k = 0; k < 3; ++k) centre[k] += p[k] / double(n);
  }
  // The room grows with the depth: a depth of 0.8 without extra room gives 0.9. A negative
  // extraRoom counts as 0, so it cannot narrow the gap.
  const double clearance = depth + kWallRoom + std::max(0.0, extraRoom);

  // The frame across the axis, and the rim by its direction about the centre.
  double u[3];
  double v[3];
  vtkMath::Perpendiculars(a, u, v, 0.0);
  struct Across {
    double angle;
    double radius;
    double height;
  };
  // Angle, radius and height are taken from the same centre and axes for rim and line, which makes
  // them comparable.
  const auto across = [&](const double p[3]) {
    const double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    const double x = vtkMath::Dot(d, u);
    const double y = vtkMath::Dot(d, v);
    return Across{std::atan2(y, x), std::hypot(x, y), vtkMath::Dot(d, a)};
  };
  std::vector<Across> byAngle;
  for (vtkIdType i = 0; i < n; ++i) byAngle.push_back(across(rim->GetPoint(i)));
  // The binary search in rimAt needs this order.
  std::sort(byAngle.begin(), byAngle.end(), [](const Across& l, const Across& r) { return l.angle < r.angle; });
  // The rim's radius and height in a direction, interpolated between its two rim points.
  const auto rimAt = [&](double angle) {
    auto hi = std::lower_bound(byAngle.begin(), byAngle.end(), angle,
                               [](const Across& l, double value) { return l.angle < value; });
    // Past either end the neighbours wrap round the circle. With rim points at -3.0 and 3.0, an
    // angle of 3.1 lies between 3.0 and -3.0: the span is -6.0 plus a full turn, about 0.283, and
    // t is 0.1 / 0.283, about 0.35.
    const Across& after = hi == byAngle.end() ? byAngle.front() : *hi;
    const Across& before = hi == byAngle.begin() ? byAngle.back() : *(hi - 1);
    double span = after.angle - before.angle;
    if (span <= 0.0) span += 2.0 * vtkMath::Pi();
    double along = angle - before.angle;
    if (along < 0.0) along += 2.0 * vtkMath::Pi();
    const double t = span > 0.0 ? std::clamp(along / span, 0.0, 1.0) : 0.0;
    return std::make_pair(before.radius + t * (after.radius - before.radius),
                          before.height + t * (after.height - before.height));
  };
  int moved = 0;
  for (vtkIdType i = 0; i < line->GetNumberOfPoints(); ++i) {
    double p[3];
    line->GetPoint(i, p);
    const Across q = across(p);
    const auto [radius, height] = rimAt(q.angle);
    if (q.height >= height || q.radius >= radius + clearance) continue;
    // With a rim radius of 3.0 and a clearance of 0.9, a point at radius 3.2 moves out by 0.7 to
    // 3.9.
    const double out = radius + clearance - q.radius;
    const double c = std::cos(q.angle);
    const double s = std::sin(q.angle);
    // The shift runs across the axis in the point's own direction, so its height and angle stay
    // and just the radius changes.
    for (int k = 0; k < 3; ++k) p[k] += out * (c * u[k] + s * v[k]);
    line->SetPoint(i, p);
    ++moved;
  }
  return moved;
}
