#pragma once
// xViewLayout: the arrangement of the CAD module's views inside its parent widget.  The views are
// not built yet, so it only keeps the rectangle it was given.

#include <QRect>

class xViewLayout {
 public:
  // The views' rectangle (left, top, width, height) in the parent widget.
  void SetViewport(int left, int top, int width, int height) { viewport = QRect(left, top, width, height); }
  QRect GetViewport() const { return viewport; }

 private:
  QRect viewport;
};
