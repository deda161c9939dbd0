#include "TButton.h"

#include <QMouseEvent>

TButton::TButton(QWidget* parent) : QToolButton(parent) {}

TButton::~TButton() = default;

void TButton::SetText(const QString& text, Qt::ToolButtonStyle style) {
  setText(text);
  setToolButtonStyle(style);
}

bool TButton::ContainsPoint(const QPointF& point) {
  // QRect::contains includes the right and bottom edges of the frame.
  return frameGeometry().contains(point.toPoint());
}

QString TButton::DefaultStyleSheet() {
  return QStringLiteral(
      "TButton {color: white; background-color: rgba(0, 0, 0, 10%); border: none ; text-align: "
      "bottom center; }TButton:pressed { background-color: rgba(255, 255, 255, 0%); color: "
      "white; }TButton::menu { color: black; }TButton QToolTip { color: black; background-color: "
      "white; }QToolTip { color: black; background-color: white; }TButton::menu-indicator { "
      "image: url(); }");
}

void TButton::ApplyDefaultStyle() { setStyleSheet(DefaultStyleSheet()); }

void TButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) emit rightButtonSignal();
  QToolButton::mousePressEvent(event);
}

void TButton::enterEvent(QEvent* event) {
  emit buttonEnterSignal();
  QToolButton::enterEvent(event);
}

void TButton::leaveEvent(QEvent* event) {
  emit buttonLeftSignal();
  QToolButton::leaveEvent(event);
}
