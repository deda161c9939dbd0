#pragma once
// TClickableLabel: a label that reports a click of the left mouse button (clicked()) and a double
// click (doubleClicked()), for the view titles (a double click maximises the view) and the
// information icons of the panels.

#include <QLabel>

class TClickableLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TClickableLabel(QWidget* parent = nullptr) : QLabel(parent) {}

 Q_SIGNALS:
  void clicked();
  void doubleClicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
