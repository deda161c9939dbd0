#pragma once
// xBoundBoolParam: a switch whose label lives in an xProperty<bool> entry of the tool property
// table and whose value is written through to it (the next switch bound to the entry starts
// from it).  Without a property table it keeps its own copy alone, with an empty label.
//
// @warning GUI thread only.

#include "xParamFlags.h"

#include <QString>

template <typename T>
class xProperty;

struct xBoundBoolParam : xParamFlags {
  explicit xBoundBoolParam(int propertyId);

  bool GetValue() const { return value; }
  QString GetLabel() const;

  // Nothing happens when b equals the copy; else stores it, runs OnChanged(new, previous),
  // writes the entry and then runs OnReleased; true when stored.
  bool Set(bool b);

  xProperty<bool>* property;  // not owned; the table outlives every tool
  bool value;
  std::function<void(bool, bool)> OnChanged;
  xParamHook OnReleased;
};
