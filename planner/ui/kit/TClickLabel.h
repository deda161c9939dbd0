#pragma once
// TClickLabel: a label that reports clicks, double-clicks, enter, leave and mouse moves, and
// shrinks its pixmap to fit when it gets smaller.  It is the title bar of the styled dialog frame
// (whose drag-move runs on its signals), the view titles (a double click maximises the view) and
// a clickable caption or picture in many panels.
//
// A press of any mouse button emits clicked(&p) with the press position; a double-click emits
// clicked(&p) once more and then doubleClicked().  The position lives only during the emission:
// receivers copy it at once.  A label never scales its pixmap up again: once shrunk, the larger
// pixmap is gone.
//
// Lives on the GUI thread and belongs to its Qt parent.

#include <QLabel>
#include <QPoint>

class TClickLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TClickLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TClickLabel() override;

 Q_SIGNALS:
  void doubleClicked();
  void clicked(const QPoint* p = nullptr);
  void labelEnterSignal();
  void labelLeaveSignal();
  void movedLabel(QPoint p);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
};
