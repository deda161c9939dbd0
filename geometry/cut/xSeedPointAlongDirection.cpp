/*
 * Finds the lowest point along a normalised direction: a serial pass sums the centroid, then a
 * parallel reduction compares heights. The same comparison folds points within a range and joins
 * the ranges, so ties resolve alike in both. Input that cannot be ranked skips the search and
 * yields point 0.
 */
#include "xSeedPointAlongDirection.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include <vtkDataArray.h>
#include <vtkPoints.h>

#include <cmath>
#include <limits>

namespace {

struct Best {
  double height = std::numeric_limits<double>::infinity();
  // A negative id means nothing found yet, which makes a default Best the neutral start of the
  // reduction.
  vtkIdType id = -1;
};

// The lower one, the earlier id on a tie, so the answer does not depend on the split.
Best Lower(const Best& a, const Best& b) {
  if (b.id < 0) return a;
  if (a.id < 0) return b;
  if (b.height < a.height || (b.height == a.height && b.id < a.id)) return b;
  return a;
}

}  // namespace

void PickSeedPointAlongDirection(vtkPoints* points, const float direction[3], float seed[3], bool reverse,
                                 vtkDataArray* scalars) {
  if (!points || !seed || points->GetNumberOfPoints() == 0) return;
  const vtkIdType n = points->GetNumberOfPoints();
  const auto copy = [&](vtkIdType id) {
    double p[3];
    points->GetPoint(id, p);
    for (int k = 0; k < 3; ++k) seed[k] = static_cast<float>(p[k]);
  };
  double z[3] = {direction[0], direction[1], direction[2]};
  const double length = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
  // Written negated so that a NaN length is caught along with zero.
  if (!(length > 0.0) || (scalars && scalars->GetNumberOfTuples() != n)) {
    copy(0);
    return;
  }
  // With direction (0, 0, 2) and reverse, z is (0, 0, -1): points at heights 1 and 5 score 2 and
  // -2, so the one at 5 wins.
  for (double& v : z) v = (reverse ? -v : v) / length;
  double centre[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) centre[k] += p[k] / static_cast<double>(n);
  }
  double threshold = -std::numeric_limits<double>::infinity();
  if (scalars) {
    double range[2];
    scalars->GetRange(range, 0);
    // A largest value of 8 gives 4; a largest of -4 gives -2, which no point reaches, leaving the
    // fallback to point 0.
    threshold = 0.5 * range[1];
  }
  const Best best = tbb::parallel_reduce(
      tbb::blocked_range<vtkIdType>(0, n, 4096), Best(),
      [&](const tbb::blocked_range<vtkIdType>& range, Best found) {
        for (vtkIdType i = range.begin(); i != range.end(); ++i) {
          if (scalars && !(scalars->GetComponent(i, 0) >= threshold)) continue;
          double p[3];
          points->GetPoint(i, p);
          Best here;
          here.height = (p[0] - centre[0]) * z[0] + (p[1] - centre[1]) * z[1] + (p[2] - centre[2]) * z[2];
          here.id = i;
          found = Lower(found, here);
        }
        return found;
      },
      Lower);
  copy(best.id >= 0 ? best.id : 0);
}
