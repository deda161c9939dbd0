#pragma once
// xRangeProperty<T>: a numeric property-table entry: default, value, minimum, maximum and step.
// The range and step setters follow SetValue's rule: they store an argument that differs from the
// field (a NaN on either side counts as different) and answer the previous field.  Nothing is
// clamped: a value outside the range, or a minimum above the maximum, is kept as given.
//
// @warning GUI thread only.

#include "xProperty.h"

template <typename T>
class xRangeProperty : public xProperty<T> {
 public:
  xRangeProperty(int entryId, QString entryName, T initial, T min, T max, T increment)
      : xProperty<T>(entryId, std::move(entryName), initial), minimum(min), maximum(max), step(increment) {}

  T GetMin() const { return minimum; }
  T GetMax() const { return maximum; }
  T GetStep() const { return step; }
  T SetMin(T v) { return Store(minimum, v); }
  T SetMax(T v) { return Store(maximum, v); }
  T SetStep(T v) { return Store(step, v); }

 private:
  static T Store(T& stored, T v) {
    const T previous = stored;
    if (v != previous) stored = v;  // NaN != NaN: a NaN is always stored
    return previous;
  }

  T minimum;
  T maximum;
  T step;
};
