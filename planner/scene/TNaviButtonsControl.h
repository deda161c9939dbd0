#pragma once
// TNaviButtonsControl: what a 3D item asks of its on-view navigation buttons (the buttons that
// move, scale and turn an object in a 2D view).
//
// The buttons themselves belong to the widget kit.  A 3D item that shows them owns one object of
// this interface that forwards to its buttons; the item only stores the buttons' option and
// resets their step.  An item without buttons holds none, and the calls do nothing.
//
// Items that follow the mouse with their buttons (the multi-object selection) also ask whether
// the buttons are on, their step, the view they are attached to, whether the mouse is in their
// area, and show or close them.  These have defaults that describe buttons that never show, so
// an implementation that only forwards the option and the step stays valid.
//
// TNaviButtonsControl, TNaviButtons: the interface the 3D items and the selection ask of their
// navigation buttons (option, step, view, hit test, shown state), answered for implants by the
// kit's TNaviButtons through TItemNaviButtons: two size buttons, four arrows and the rotation
// slider with its angle field, laid out around the object's centre (Place, 26-pixel buttons at
// 20 or 42 pixels, re-parented into the view that shows the object and handed back before that
// view goes), hit-tested over a navigation area of reach 10 folded and 42 unfolded (wider with
// the slider row), emitting the undo text, then the button role, then putting the cursor back on
// the pressed button; the show-steps switch (ImplantStepTool/ShowSteps) is read when they are
// made; an implant has them from its reset and while selected: its drawing places them around
// the hotspot, hovering the hotspot unfolds them in that view, the arrows nudge it, the size
// buttons step its size and the slider turns it about its axis, each click one undo step the
// implant opens on the buttons' undo text and closes.
//
// @sa TItem3D

class TWidget2D;

class TNaviButtonsControl {
 public:
  virtual ~TNaviButtonsControl() = default;

  // The buttons' option value (which of their modes they offer).
  virtual void SetOption(int option) = 0;
  // The step by which one click moves or turns the object.
  virtual void SetStep(double step) = 0;

  // ---- following the mouse -------------------------------------------------------------------
  // Whether the buttons are switched on (the 3D collection's navigation-buttons option).
  virtual bool IsEnabled() const { return false; }
  // The step of one arrow click, in millimetres.
  virtual double GetStep() const { return 0.02; }
  // The view the buttons are attached to (shown in); null while they are attached to none.
  virtual TWidget2D* GetView() const { return nullptr; }
  virtual void SetView(TWidget2D* /*view*/) {}
  // The show-steps switch (0 keeps the buttons from showing).
  virtual void SetShowSteps(int /*value*/) {}
  // Takes the button widgets back from their view, before that view is destroyed.
  virtual void ReclaimWidgets() {}
  // Whether the mouse position lies in the buttons' area laid out around the centre (both in
  // the view's pixels); the area grows while the buttons are shown.
  virtual bool HitTest(const double /*mouse*/[2], const double /*centre*/[2], TWidget2D* /*view*/) {
    return false;
  }
  // The shown flag.  MarkHidden only clears it; Close also closes the button widgets.
  virtual bool IsShown() const { return false; }
  virtual void SetShown(bool /*shown*/) {}
  virtual void MarkHidden() { SetShown(false); }
  virtual void Close() { SetShown(false); }
};
