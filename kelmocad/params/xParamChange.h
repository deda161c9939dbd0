#pragma once
// xParamChange: the one way the tool that owns a parameter object changes a parameter itself
// (another item selected, a mouse-wheel step, a computed value, a mode switch) and tells the
// controls bound to it.  Each operation stores the new value, flag or state only when it differs
// from the stored one (a NaN on either side always differs), runs the parameter's change hook
// for a value (a bound number also writes its property-table entry first), and then emits the
// given signal once; an equal value emits nothing.  The panel's own writes go through the
// invokables instead, which emit nothing, so a control never hears its own change back.
//
//   xChangeValue(params, params.ToolSize, size, &xVolumeBrushParams::NotifyToolSizeChanged);
//   xChangeVisible(params, params.TopRadius, on, &xShrinkingAbutmentsParams::NotifyTopRadiusVisibleChanged);
//
// @warning GUI thread only.

#include "xActionParam.h"
#include "xParamFlags.h"

#include <vector>

template <class Object>
using xParamSignal = void (Object::*)();

// One action of a mode group with its state signal.
template <class Object>
struct xModeAction {
  xActionParam* action;
  xParamSignal<Object> stateChanged;
};

namespace xParamChangeDetail {
template <class Object>
bool EmitIf(bool changed, Object& object, xParamSignal<Object> signal) {
  if (changed) (object.*signal)();
  return changed;
}
}  // namespace xParamChangeDetail

// Stores `value` in `param` (xRangeParam, xBoundRangeParam, xBoolParam or xBoundBoolParam) and
// runs its hooks; emits `changed` when it was stored.  True when it changed.
template <class Object, class Param, class Value>
bool xChangeValue(Object& object, Param& param, Value value, xParamSignal<Object> changed) {
  return xParamChangeDetail::EmitIf(param.Set(value), object, changed);
}

// The visible flag; `changed` is the parameter's Notify<X>VisibleChanged.
template <class Object>
bool xChangeVisible(Object& object, xParamFlags& param, bool on, xParamSignal<Object> changed) {
  return xParamChangeDetail::EmitIf(param.ChangeVisible(on), object, changed);
}

// The enabled flag; `changed` is the parameter's Notify<X>EnableChanged.
template <class Object>
bool xChangeEnabled(Object& object, xParamFlags& param, bool on, xParamSignal<Object> changed) {
  return xParamChangeDetail::EmitIf(param.ChangeEnabled(on), object, changed);
}

// An action's state; `changed` is its Notify<X>StateChanged.
template <class Object>
bool xChangeState(Object& object, xActionParam& action, bool on, xParamSignal<Object> changed) {
  return xParamChangeDetail::EmitIf(action.ChangeState(on), object, changed);
}

// A group of actions used as a mode switch: `active` is switched on and every other one off (all
// off when `active` is none of them), visiting the group in its order and emitting one state
// signal per action whose state changed.  Answers how many changed.
template <class Object>
int xChangeMode(Object& object, const std::vector<xModeAction<Object>>& group, const xActionParam* active) {
  int changed = 0;
  for (const xModeAction<Object>& m : group) changed += xChangeState(object, *m.action, m.action == active, m.stateChanged);
  return changed;
}

// Makes `group` a mode switch of its own buttons, for a tool whose mode is the group's state and
// nothing more: invoking one of the actions makes it the current mode (xChangeMode; invoking the
// current one changes nothing).  The actions' invoke hooks are replaced; `object` owns them, so
// the hooks live exactly as long as what they refer to.
template <class Object>
void xInstallModeSwitch(Object& object, const std::vector<xModeAction<Object>>& group) {
  for (const xModeAction<Object>& m : group) {
    const xActionParam* self = m.action;
    m.action->OnInvoke = [&object, group, self] { xChangeMode(object, group, self); };
  }
}
