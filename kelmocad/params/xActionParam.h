#pragma once
// xActionParam: a command shown as a button.  Its state marks, for example, which of several
// exclusive mode buttons is active; the owner keeps it, invoking never touches it.
//
// @warning GUI thread only.

#include "xParamFlags.h"

#include <QString>

#include <utility>

struct xActionParam : xParamFlags {
  explicit xActionParam(QString text) : label(std::move(text)) {}

  QString GetLabel() const { return label; }
  // Runs OnInvoke when set, nothing else.
  void Invoke() {
    if (OnInvoke) OnInvoke();
  }
  // Store the state; true when it changed (the owner then emits Notify<X>StateChanged).
  bool ChangeState(bool on) { return Change(state, on); }

  QString label;
  bool state = false;
  xParamHook OnInvoke;
};
