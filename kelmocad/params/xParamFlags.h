#pragma once
// xParamFlags: the visible and enabled flags every tool parameter carries, and the hook types.
//
// A parameter object (x*Params) is a QObject holding its parameters as public members, in panel
// order, each of one of five kinds: xRangeParam<float|int>, xBoundRangeParam, xBoolParam,
// xBoundBoolParam, xActionParam.  For a parameter X it offers, as invokable methods in this
// order:
//   number: Get<X>Value Min Max Step Label Visible Enable, Set<X>Pressed, Set<X>Released, Set<X>(T)
//   switch: Get<X>Value, Get<X>Visible, Get<X>Label, Get<X>Enable, Set<X>(bool)
//   action: Get<X>Visible, Get<X>Enable, Invoke<X>, GetInvoke<X>Label, Get<X>State
// and first, for all parameters in the same order, the signals Notify<X>Changed,
// Notify<X>VisibleChanged, Notify<X>EnableChanged (a switch its visible signal first; an action
// Notify<X>StateChanged instead of the value signal).  The tool panel finds the members by these
// names and builds a control only for a parameter whose members are all there.
//
// No invokable emits a signal: a change from the panel is not echoed to it.  The owning tool
// installs the hooks and, after a change of its own, emits the matching signal exactly when the
// stored value or flag changed (the Set and Change* operations answer that).
//
// @warning GUI thread only.

#include <functional>

using xParamHook = std::function<void()>;

struct xParamFlags {
  bool visible = true;
  bool enabled = true;

  // Store the flag; true when it changed, so the owner knows to emit the matching signal.
  bool ChangeVisible(bool on) { return Change(visible, on); }
  bool ChangeEnabled(bool on) { return Change(enabled, on); }

 protected:
  static bool Change(bool& stored, bool on) {
    if (stored == on) return false;
    stored = on;
    return true;
  }
};
