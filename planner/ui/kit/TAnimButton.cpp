/*
 * Draws a button whose opacity is driven by two fade slots, and drops the application's override
 * cursor when the pointer enters, leaves or misses it. Each fade step stores opacity and direction
 * and repaints at once; paintEvent then chooses from these two values between the plain tool
 * button and a translucent icon.
 */
#include "TAnimButton.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

TAnimButton::TAnimButton(QWidget* parent) : TButton(parent) {}

TAnimButton::~TAnimButton() = default;

void TAnimButton::buttonFadeIn(int value) {
  fadingOut = false;
  opacity = value;
  repaint();
}

void TAnimButton::buttonFadeOut(int value) {
  fadingOut = true;
  opacity = 100 - value;
  repaint();
}

bool TAnimButton::ContainsPoint(const QPointF& point) {
  const bool inside = TButton::ContainsPoint(point);
  if (!inside) {
    QApplication::restoreOverrideCursor();
    hovered = false;
  }
  return inside;
}

void TAnimButton::enterEvent(QEvent* event) {
  QApplication::restoreOverrideCursor();
  setCursor(Qt::ArrowCursor);
  hovered = true;
  QToolButton::enterEvent(event);
}

void TAnimButton::leaveEvent(QEvent* event) {
  QApplication::restoreOverrideCursor();
  hovered = false;
  QToolButton::leaveEvent(event);
}

void TAnimButton::paintEvent(QPaintEvent* event) {
  // The direction counts as well: a fade-out step of 0 gives opacity 100 and still takes the
  // translucent path.
  if (!fadingOut && opacity >= 99) {
    QToolButton::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setOpacity(opacity / 100.0);
  const bool under = testAttribute(Qt::WA_UnderMouse);
  const QPixmap picture = icon().pixmap(26, 26, QIcon::Normal, under ? QIcon::On : QIcon::Off);
  painter.drawPixmap(rect(), picture);
}
