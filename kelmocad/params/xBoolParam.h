#pragma once
// xBoolParam: a switch with its own label.  See xParamFlags.h for the members a parameter object
// offers for it.
//
// @warning GUI thread only.

#include "xParamFlags.h"

#include <QString>

#include <utility>

struct xBoolParam : xParamFlags {
  xBoolParam(QString text, bool initial) : defaultValue(initial), value(initial), label(std::move(text)) {}

  bool GetValue() const { return value; }
  QString GetLabel() const { return label; }

  // Nothing happens when b equals the value; else stores it, runs OnChanged(new, previous) and
  // then OnReleased; true when stored.
  bool Set(bool b) {
    if (b == value) return false;
    const bool previous = value;
    value = b;
    if (OnChanged) OnChanged(b, previous);
    if (OnReleased) OnReleased();
    return true;
  }

  bool defaultValue;
  bool value;
  QString label;
  std::function<void(bool, bool)> OnChanged;
  xParamHook OnReleased;
};
