#pragma once
// xCursorWidget: the permanent tool that makes the slice indicators of the 2D views react to the
// mouse.  Hovering over a hotspot highlights it; a left press on it followed by moves drags it
// (the first move is the indicators' press, every further one a drag from the last picked world
// position to the current one).  The interactor style offers it every mouse move and left press
// before the active tool and every left release; the input mode owns it.  It keeps the hovered
// view's indicators until the pointer leaves them or the view goes.
//
// @warning GUI thread only.

#include "xWidget.h"

class x2DSliceIndicators;

class xCursorWidget : public xWidget {
 public:
  xCursorWidget() : xWidget(false) {}

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  QString GetTitle() const override { return "Cursor Widget"; }

  // The indicators of a view that goes (its destructor calls this): a kept pointer to them is
  // dropped with the hover and drag on them.
  void ForgetIndicators(const x2DSliceIndicators* gone);
  // The same on the cursor widget of the process-wide input mode, when there is one.
  static void ForgetIndicatorsEverywhere(const x2DSliceIndicators* gone);

  int GetHotspot() const { return hotspot; }
  x2DSliceIndicators* GetIndicators() const { return indicators; }
  bool IsDragStarted() const { return dragStarted; }

 private:
  x2DSliceIndicators* indicators = nullptr;
  bool dragStarted = false;
  double lastPoint[3] = {0, 0, 0};
  int hotspot = -1;
};
