#include "TClickLabel.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QShowEvent>

TClickLabel::TClickLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {
  setStyleSheet(QStringLiteral("QLabel QToolTip { color: black; }"));
}

TClickLabel::~TClickLabel() = default;

void TClickLabel::mousePressEvent(QMouseEvent* event) {
  // No QLabel press handling: a press on a title starts a drag, not a text selection.
  const QPoint p = event->localPos().toPoint();
  emit clicked(&p);
}

void TClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  // QWidget's handling passes the event on as a press, which reports the click once more.
  QWidget::mouseDoubleClickEvent(event);
  emit doubleClicked();
}

void TClickLabel::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  emit movedLabel(event->localPos().toPoint());
}

void TClickLabel::enterEvent(QEvent* /*event*/) { emit labelEnterSignal(); }

void TClickLabel::leaveEvent(QEvent* /*event*/) { emit labelLeaveSignal(); }

void TClickLabel::resizeEvent(QResizeEvent* event) {
  const QPixmap copy = pixmap(Qt::ReturnByValue);
  if (!copy.isNull()) {
    if (width() < copy.width() || height() < copy.height())
      setPixmap(copy.scaled(width(), height(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  repaint();
  if (event != nullptr) event->accept();
}

void TClickLabel::showEvent(QShowEvent* event) {
  resizeEvent(nullptr);
  event->ignore();
}
