#include "TScrollVLLabel.h"

#include <QWheelEvent>

TScrollVLLabel::TScrollVLLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {
  setMouseTracking(true);
}

void TScrollVLLabel::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // A mouse notch is 120 eighths of a degree on the vertical axis; a touchpad may send any
    // amount, and each event is one step whatever its size.
    const int delta = event->angleDelta().y();
    if (delta > 0) emit wheelMoved(1);
    if (delta < 0) emit wheelMoved(-1);
  }
  event->ignore();
}
