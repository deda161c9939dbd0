/*
 * Turns mouse releases and double clicks on a label into signals, after QLabel has handled the
 * event itself.
 */
#include "TClickableLabel.h"

#include <QMouseEvent>

void TClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A release after the pointer was dragged off the label is no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->pos())) emit clicked();
}

void TClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}
