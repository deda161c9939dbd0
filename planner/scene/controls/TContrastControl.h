#pragma once
// TContrastControl: window width and level of the 2D views, and the volume window of the 3D
// view, by dragging.  Every move changes the window by the motion since the last move: a pixel
// to the right widens it by 6 (3 at each end) at the same level, a pixel down raises the level by
// 3 at the same width; when narrowing would turn the window over it collapses to width 1 at the
// last high value.  In the 3D view a pixel moves the volume window's width (right) and level
// (down) by 4/3, each truncated.
//
// Which panes follow a drag: the pressed view changes by the drag, and the registered slice panes
// whose current view has the pressed view's filter mode take its window (a slab view windows the
// slab views, a plain slice the plain slices); a panoramic view in a slab mode windows itself
// alone.
//
// The control is not persistent at construction: enabled for one drag (Control and the right
// button, or the middle button with the window-level option), it disables itself at the release.
// Switched on from the toolbar it is made persistent and stays enabled.
//
// @sa TControl3D, TControl3DCollection

#include "TControl3D.h"

#include <QPointer>

class TWidget3D;

class TContrastControl : public TControl3D {
  Q_OBJECT

 public:
  // Window change per pixel of drag: width to the right, level downwards.
  static constexpr double kWidthPerPixel = 6.0;
  static constexpr double kLevelPerPixel = 3.0;
  // The volume window's change per pixel in the 3D view.
  static constexpr double kVolumePerPixel = 4.0 / 3.0;

  TContrastControl();
  ~TContrastControl() override;

  // Kind 6, disabled, not persistent, no drag.
  void Reset() override;

  // A press in a view with an image starts the drag (the collection offers it only while the
  // control is the active one).  1 when the drag started.
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int DefaultMousePress(QMouseEvent* event, TWidget2D* widget) override;
  // During the drag: the window follows the mouse; 1.  Idle: the cursor and the help text when
  // enabled (1), else 0.
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int DefaultMouseMove(QMouseEvent* event, TWidget2D* widget) override;
  // Ends the drag (1): the windowed panes render at full quality and the planner syncs the other
  // slice panes and its contrast sliders to the view (not for a panorama in a slab mode); a
  // control that is not persistent disables itself and restores the cursor.  0 when no drag was
  // under way.
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // The 3D view's side: Control with the right button alone enables the control, and an enabled
  // control starts the volume window drag; true when the event was taken.
  bool Press3D(QMouseEvent* event, TWidget3D* view);
  bool Move3D(QMouseEvent* event, TWidget3D* view);
  // Ends the drag; the full-quality frame follows.  A control that is not persistent disables
  // itself and leaves the release to the view (false).
  bool Release3D(QMouseEvent* event, TWidget3D* view);

  // Every 2D view of the registered slice panes (no 3D panes, no panoramic slab panes) takes the
  // window.  Mode 0 redraws the panes; 1 (a slider is moving) also renders each pane's current
  // view at once in its fast look; 2 (the slider was let go) renders at full quality and redraws
  // every view.  The width is kept within 1 .. 131072 and the level within +-65536; non-finite
  // values change nothing.  Returns the number of registered panes.
  int SetWindowLevel(double width, double level, int mode);
  // The window change of a drag by (dx, dy) pixels: the view (may be null) changes by the drag
  // and every other 2D view of the registered slice panes whose current view has the filter mode
  // takes the view's new window (without a view each changes by the drag).  Returns whether the
  // view was among them.
  bool ApplyWindowDrag(double dx, double dy, int filterMode, TWidget2D* view = nullptr);
  // The visible registered slice panes of the filter mode render at full quality.
  void RefreshPanes(int filterMode);

  // Every 2D view of the control's panes (3D panes excluded), and the view of the drag under way,
  // takes the window; mode 0 renders them again.  Limits as SetWindowLevel.
  void ApplyContrast(double width, double level, int mode);

 private:
  // Panes a window change reaches: no 3D pane and no panoramic pane in a slab mode.
  static bool TakesWindow(const TPresenterWindow* pane);
  void ShowDragCursor(QWidget* view);

  QPointer<TWidget2D> dragView;
};
