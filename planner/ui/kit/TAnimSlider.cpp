/*
 * Reports value changes through valueSlot and keeps the last two values for the step. Both
 * valueSlot and SetValueSilently go through Record and SetBlocked; only the first emits
 * sliderMoved afterwards.
 */
#include "TAnimSlider.h"

#include <QPainter>
#include <QSignalBlocker>

TAnimSlider::TAnimSlider(QWidget* parent) : QSlider(parent) {
  connect(this, &QSlider::valueChanged, this, &TAnimSlider::valueSlot);
}

TAnimSlider::~TAnimSlider() = default;

void TAnimSlider::Record(int value) {
  // A first value of 5 sets both fields to 5, a step of 0; a following 8 leaves 5 and 8, a step of
  // 3.
  previousValue = previousValue == -1.0 ? value : currentValue;
  currentValue = value;
}

void TAnimSlider::SetBlocked(int value) {
  // Unblocked, a changed value would run valueSlot again, which would record it twice and emit
  // sliderMoved.
  const QSignalBlocker blocker(this);
  setValue(value);
}

void TAnimSlider::valueSlot(int value) {
  Record(value);
  SetBlocked(value);
  emit sliderMoved(value);
}

void TAnimSlider::SetValueSilently(int value) {
  Record(value);
  SetBlocked(value);
}

void TAnimSlider::sliderFadeIn(int value) {
  fadingOut = false;
  opacity = value;
  repaint();
}

void TAnimSlider::sliderFadeOut(int value) {
  fadingOut = true;
  opacity = 100 - value;
  repaint();
}

void TAnimSlider::mousePressEvent(QMouseEvent* event) {
  QSlider::mousePressEvent(event);
  emit sliderMousePress();
}

void TAnimSlider::leaveEvent(QEvent* /*event*/) { emit sliderLeftSignal(); }

void TAnimSlider::paintEvent(QPaintEvent* event) {
  if (!fadingOut && opacity >= 99) {
    QSlider::paintEvent(event);
    return;
  }
  // While fading the slider is not drawn at all; the navigation buttons carry the fade.
  QPainter painter(this);
  painter.setOpacity(opacity / 100.0);
}
