#pragma once
// xRangeParam<T>: a numeric tool parameter (T = float or int) with its own range, step and
// label.  Values are not validated: one outside the range, off the step grid or NaN is stored
// as it is, keeping values in range is the caller's task.  See xParamFlags.h for the members a
// parameter object offers for it.
//
// @warning GUI thread only.

#include "xParamFlags.h"

#include <QString>

#include <utility>

template <typename T>
struct xRangeParam : xParamFlags {
  xRangeParam(QString text, T initial, T minimum, T maximum, T increment)
      : defaultValue(initial), value(initial), min(minimum), max(maximum), step(increment), label(std::move(text)) {}

  T GetValue() const { return value; }
  T GetMin() const { return min; }
  T GetMax() const { return max; }
  T GetStep() const { return step; }
  QString GetLabel() const { return label; }

  // Stores v unless it equals the value (a NaN never does, so it always counts as a change),
  // then runs OnChanged(new, previous); true when stored.
  bool Set(T v) {
    const T previous = value;
    if (v == previous) return false;
    value = v;
    if (OnChanged) OnChanged(v, previous);
    return true;
  }
  // While the user holds the control; neither compares with the flag held.
  void Press() {
    pressed = true;
    if (OnPressed) OnPressed();
  }
  void Release() {
    pressed = false;
    if (OnReleased) OnReleased();
  }

  T defaultValue;
  T value;
  T min;
  T max;
  T step;
  QString label;
  bool pressed = false;
  std::function<void(T, T)> OnChanged;
  xParamHook OnReleased;
  xParamHook OnPressed;
};
