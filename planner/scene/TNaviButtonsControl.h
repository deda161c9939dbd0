#pragma once
// TNaviButtonsControl: what a 3D item asks of its on-view navigation buttons (the buttons that
// move, scale and turn an object in a 2D view).
//
// The buttons themselves belong to the widget kit.  A 3D item that shows them owns one object of
// this interface that forwards to its buttons; the item only stores the buttons' option and
// resets their step.  An item without buttons holds none, and the calls do nothing.
//
// @sa TItem3D

class TNaviButtonsControl {
 public:
  virtual ~TNaviButtonsControl() = default;

  // The buttons' option value (which of their modes they offer).
  virtual void SetOption(int option) = 0;
  // The step by which one click moves or turns the object.
  virtual void SetStep(double step) = 0;
};
