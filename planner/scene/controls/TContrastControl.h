#pragma once
// TContrastControl: window width and level of the 2D views by dragging.  A drag to the right
// widens the window and a drag down raises the level, from the window the pressed view had at
// the press, by the same amounts per pixel as the views' own middle-button windowing; every 2D
// view of the control's panes takes the new window, and so does the pressed view.
//
// The control is not persistent at construction: enabled for one drag (Control and the right
// button, or the middle button with the window-level option), it disables itself at the release.
// Switched on from the toolbar it is made persistent and stays enabled.
//
// @sa TControl3D, TControl3DCollection

#include "TControl3D.h"

#include <QPointer>

class TContrastControl : public TControl3D {
  Q_OBJECT

 public:
  // Window change per pixel of drag: width to the right, level downwards.
  static constexpr double kWidthPerPixel = 6.0;
  static constexpr double kLevelPerPixel = 3.0;

  TContrastControl();
  ~TContrastControl() override;

  // Kind 6, disabled, not persistent, no drag.
  void Reset() override;

  // A press with any button in a view with an image starts the drag: the view's window is the
  // start, the cursor and the status hint say what the drag does.  1 when the drag started.
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int DefaultMousePress(QMouseEvent* event, TWidget2D* widget) override;
  // During the drag: the window follows the mouse; 1.  Otherwise 0.
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  // Ends the drag (1); a control that is not persistent disables itself and restores the
  // cursor.  0 when no drag was under way.
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // Every 2D view of the control's panes (3D panes excluded), and the view of the drag under way,
  // takes the window; mode 0 renders them again.  The width is kept within 1 .. 131072 and the
  // level within +-65536 (beyond any 16-bit value); non-finite values are refused.
  void ApplyContrast(double width, double level, int mode);

 private:
  QPointer<TWidget2D> dragView;
  double startWidth = 0;
  double startLevel = 0;
};
