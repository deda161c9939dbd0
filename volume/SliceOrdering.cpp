/*
 * Finds the dominant slice step, classifies the direction of a slice stack and sorts its
 * positions, as stateless functions of which only the sort writes to its input.
 */
#include "SliceOrdering.h"

#include "VectorFunctions.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kNearTolerance = 0.1;
constexpr double kZeroStep = 1e-6;

}  // namespace

double MostFrequentValue(const double* values, int count) {
  if (!values || count <= 0) return 0.0;
  auto nearCount = [&](double v) {
    // Written as a negation so that a NaN is turned away as well.
    if (!(v > kZeroStep)) return 0;
    int n = 0;
    for (int j = 0; j < count; ++j) {
      if (std::fabs(values[j] - v) <= kNearTolerance) ++n;
    }
    return n;
  };
  double choice = values[0];
  int choiceCount = nearCount(choice);
  for (int i = 1; i < count; ++i) {
    if (!(values[i] > kZeroStep)) continue;
    const int n = nearCount(values[i]);
    // For 3.0, 0.5, 0.52, 0.45 the start 3.0 counts 1 and 0.5 replaces it with 3; 0.52 also counts
    // 3 and does not win.
    if (n > choiceCount) {
      choice = values[i];
      choiceCount = n;
    }
  }
  return choice;
}

int GetSliceOrder(const double* positions, int count, int axis) {
  if (!positions || count < 2) return 1;
  const double* v = positions + static_cast<long>(axis) * count;
  const int first = Sign(v[0] - v[1]);
  if (first == -2) return 0;
  for (int i = 1; i < count; ++i) {
    if (Sign(v[i - 1] - v[i]) != first) return 0;
  }
  return v[1] > v[0] ? 1 : 2;
}

bool SortSlicePositions(double* positions, int count, int axis) {
  if (!positions || count < 2) return false;
  double* x = positions;
  double* y = positions + count;
  double* z = positions + 2L * count;
  // key aliases x, y or z, so the three swaps below already move it; swapping it separately would
  // undo that.
  const double* key = positions + static_cast<long>(axis) * count;
  bool moved = false;
  for (int end = count - 1; end > 0; --end) {
    bool swapped = false;
    for (int i = 0; i < end; ++i) {
      if (key[i] > key[i + 1]) {
        std::swap(x[i], x[i + 1]);
        std::swap(y[i], y[i + 1]);
        std::swap(z[i], z[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
    moved = true;
  }
  return moved;
}
