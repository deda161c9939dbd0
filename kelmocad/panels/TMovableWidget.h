#pragma once
// TMovableWidget: a tool panel that floats over its parent (the CAD view area) inside a thin
// border: pressing on the border and dragging moves it, and it never leaves the parent's
// rectangle.  Its content goes into the content frame (painted opaque black by the tool panels'
// style sheet).  The cursor shows the size-all arrows while the pointer is over the border.  A
// hidden movable panel stops following tool switches.
//
// @warning GUI thread only.

#include "TToolWidget.h"

class QFrame;
class QVBoxLayout;

class TMovableWidget : public TToolWidget {
  Q_OBJECT

 public:
  explicit TMovableWidget(QWidget* parent);
  ~TMovableWidget() override;

  QFrame* GetContentFrame() const { return contentFrame; }
  int GetMargin() const { return margin; }
  bool IsOnBorder() const { return onBorder; }
  // Keeps left, top and right edges; the height becomes the content's plus the border twice.
  void SetContentHeight(int height);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool onBorder = false;
  int margin = 5;
  QPoint pressPoint;
  QFrame* contentFrame = nullptr;
  QVBoxLayout* frameLayout = nullptr;
};
