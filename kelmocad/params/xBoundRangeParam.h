#pragma once
// xBoundRangeParam: a float tool parameter whose label, range and step live in an entry of the
// tool property table (xPropertyTable), read at each call.  The value is the parameter's own
// copy, taken from the entry at construction; a change is written through to the entry, so the
// next parameter bound to it starts from the value last set, while a live one keeps its copy.
// Without a property table (no CAD runtime) the parameter keeps its copy alone: label empty,
// range and step 0.
//
// @warning GUI thread only.

#include "xParamFlags.h"

#include <QString>

template <typename T>
class xRangeProperty;

struct xBoundRangeParam : xParamFlags {
  explicit xBoundRangeParam(int propertyId);

  float GetValue() const { return value; }
  float GetMin() const;
  float GetMax() const;
  float GetStep() const;
  QString GetLabel() const;

  // Stores v unless it equals the copy (NaN always counts as a change), writes it into the
  // entry, then runs OnChanged(new, previous); true when stored.
  bool Set(float v);
  void Press() {
    pressed = true;
    if (OnPressed) OnPressed();
  }
  void Release() {
    pressed = false;
    if (OnReleased) OnReleased();
  }

  xRangeProperty<float>* property;  // not owned; the table outlives every tool
  float value;
  bool pressed = false;
  std::function<void(float, float)> OnChanged;
  xParamHook OnReleased;
  xParamHook OnPressed;
};
