#pragma once
// The bucket walk the uniform-grid locators (vtkBucketList2, vtkCellLocator2) share for searches
// that widen a box step by step.

#include <algorithm>

// Visits (i, j, k) of every bucket of the index box a..b that lies outside the box `previous`
// (i0, i1, j0, j1, k0, k1), k outermost and i innermost, then makes a..b the previous box.
// Nothing is visited when the box is the previous one.
template <typename Visit>
void vlVisitNewBoxBuckets(const int a[3], const int b[3], int previous[6], Visit&& visit) {
  if (a[0] == previous[0] && b[0] == previous[1] && a[1] == previous[2] && b[1] == previous[3] &&
      a[2] == previous[4] && b[2] == previous[5]) {
    return;
  }
  for (int k = a[2]; k <= b[2]; ++k) {
    for (int j = a[1]; j <= b[1]; ++j) {
      for (int i = a[0]; i <= b[0]; ++i) {
        if (i >= previous[0] && i <= previous[1] && j >= previous[2] && j <= previous[3] && k >= previous[4] &&
            k <= previous[5]) {
          continue;
        }
        visit(i, j, k);
      }
    }
  }
  const int next[6] = {a[0], b[0], a[1], b[1], a[2], b[2]};
  std::copy(next, next + 6, previous);
}
