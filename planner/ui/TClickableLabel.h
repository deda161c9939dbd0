#pragma once
// TClickableLabel: a label that emits clicked() when the left button is released over it.

#include <QLabel>

class TClickableLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 Q_SIGNALS:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};
