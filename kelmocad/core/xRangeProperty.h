#pragma once
// xRangeProperty<T>: a numeric property-table entry: default, value, minimum, maximum and step.
// The range and step setters answer whether the stored value changed.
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
  bool SetMin(T v) { return Store(minimum, v); }
  bool SetMax(T v) { return Store(maximum, v); }
  bool SetStep(T v) { return Store(step, v); }

 private:
  static bool Store(T& stored, T v) {
    if (stored == v) return false;
    stored = v;
    return true;
  }

  T minimum;
  T maximum;
  T step;
};
