/*
 * Keeps the two smoothing values, their panel flags and the Apply trigger, and reports changes
 * over two routes: std::function hooks and Qt signals. The value setters store first, then call
 * the hook, then emit. The flag setters share SetFlag, which emits a signal but calls no hook,
 * while press, release and Apply run a hook and emit nothing.
 */
#include "xBoundaryEdgesStraightenParams.h"

namespace {

// Stores value into flag and emits through notify when it changed.
template <typename Notify>
void SetFlag(bool& flag, bool value, Notify notify) {
  // Ends the round trip when a listener writes back the value it has just been told about.
  if (flag == value) return;
  flag = value;
  notify(value);
}

void Call(const std::function<void()>& hook) {
  // Calling an empty std::function throws std::bad_function_call, so a hook that was not installed
  // is skipped.
  if (hook) hook();
}

}  // namespace

void xBoundaryEdgesStraightenParams::SetNumberOfIterations(int value) {
  if (value == numberOfIterations) return;
  const int old = numberOfIterations;
  // Stored before anyone is told, so a getter called from the hook or a slot already returns the
  // new value. Going from 10 to 15 passes (15, 10) to both; setting 15 again returns above.
  numberOfIterations = value;
  if (numberOfIterationsChanged) numberOfIterationsChanged(value, old);
  emit NotifyNumberOfIterationsChanged(value, old);
}

void xBoundaryEdgesStraightenParams::SetNumberOfIterationsPressed() {
  // Set before the hook runs, so the hook sees the pressed state as true. There is no equality
  // test: a second press without a release runs the hook again.
  iterationsPressed = true;
  Call(numberOfIterationsPressed);
}

void xBoundaryEdgesStraightenParams::SetNumberOfIterationsReleased() {
  iterationsPressed = false;
  Call(numberOfIterationsReleased);
}

void xBoundaryEdgesStraightenParams::SetNumberOfIterationsVisible(bool on) {
  SetFlag(iterationsVisible, on, [this](bool v) { emit NotifyNumberOfIterationsVisibleChanged(v); });
}

void xBoundaryEdgesStraightenParams::SetNumberOfIterationsEnable(bool on) {
  SetFlag(iterationsEnabled, on, [this](bool v) { emit NotifyNumberOfIterationsEnableChanged(v); });
}

void xBoundaryEdgesStraightenParams::SetSmoothDistance(float value) {
  // A NaN never equals the stored value, so it is stored like any change.
  if (value == smoothDistance) return;
  const float old = smoothDistance;
  smoothDistance = value;
  if (smoothDistanceChanged) smoothDistanceChanged(value, old);
  emit NotifySmoothDistanceChanged(value, old);
}

void xBoundaryEdgesStraightenParams::SetSmoothDistancePressed() {
  distancePressed = true;
  Call(smoothDistancePressed);
}

void xBoundaryEdgesStraightenParams::SetSmoothDistanceReleased() {
  distancePressed = false;
  Call(smoothDistanceReleased);
}

void xBoundaryEdgesStraightenParams::SetSmoothDistanceVisible(bool on) {
  SetFlag(distanceVisible, on, [this](bool v) { emit NotifySmoothDistanceVisibleChanged(v); });
}

void xBoundaryEdgesStraightenParams::SetSmoothDistanceEnable(bool on) {
  SetFlag(distanceEnabled, on, [this](bool v) { emit NotifySmoothDistanceEnableChanged(v); });
}

// Depends on neither applyEnabled nor applyState; the flags do not hold the call back.
void xBoundaryEdgesStraightenParams::InvokeApply() { Call(applyInvoked); }

void xBoundaryEdgesStraightenParams::SetApplyState(bool on) {
  SetFlag(applyState, on, [this](bool v) { emit NotifyApplyStateChanged(v); });
}

void xBoundaryEdgesStraightenParams::SetApplyVisible(bool on) {
  SetFlag(applyVisible, on, [this](bool v) { emit NotifyApplyVisibleChanged(v); });
}

void xBoundaryEdgesStraightenParams::SetApplyEnable(bool on) {
  SetFlag(applyEnabled, on, [this](bool v) { emit NotifyApplyEnableChanged(v); });
}
