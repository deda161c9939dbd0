#include "TToolbar.h"

#include "TButton.h"
#include "TViewServices.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVariant>

TToolbar::TToolbar(QWidget* parent, Qt::WindowFlags flags, Qt::Orientation orientation)
    : QWidget(parent, flags) {
  box = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                          this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(1);
  box->setAlignment(orientation == Qt::Horizontal ? Qt::AlignLeft : Qt::AlignTop);
  // The black ground covers the whole bar, so what lies beneath never shows through: Qt then
  // leaves the bar out of a repaint of the view below instead of painting every button again.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TToolbar::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // A style sheet that reaches the bar may clear the flag when it polishes the bar.
  if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
    setAttribute(Qt::WA_OpaquePaintEvent);
  return handled;
}

TToolbar::~TToolbar() = default;

QToolButton* TToolbar::AddButton(const QString& text, bool checkable) {
  auto* button = new QToolButton(this);
  button->setText(text);
  button->setToolTip(text);
  button->setCheckable(checkable);
  button->setMinimumSize(kButtonSize, kButtonSize);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  box->addWidget(button);
  adjustSize();
  return button;
}

QToolButton* TToolbar::FindButton(const QString& text) const {
  for (QToolButton* button : findChildren<QToolButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

void TToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
}

void TToolbar::mousePressEvent(QMouseEvent* event) { event->accept(); }

TButton* TToolbar::AppendButton(TButton* button) {
  if (!button) return nullptr;
  if (button->parentWidget() != this) button->setParent(this);
  buttons.append(button);
  return button;
}

void TToolbar::LayoutButtons() {
  for (TButton* button : buttons) {
    AddToRowEnd(button);
    button->setIconSize(QSize(kButtonSize, kButtonSize));
    button->setFixedSize(kButtonSize, kButtonSize);
    HookButtonInfo(button);
  }
}

void TToolbar::HookButtonInfo(TButton* button) {
  // Hooked once however often the bar lays its buttons out.
  if (!button || button->property("infoHooked").toBool()) return;
  button->setProperty("infoHooked", true);
  connect(button, &TButton::buttonEnterSignal, this, [button] { ViewServices().ShowButtonInfo(button); });
}

void TToolbar::AddToRowEnd(QWidget* widget) {
  if (!widget) return;
  box->removeWidget(widget);
  box->addWidget(widget, 0);
}

void TToolbar::RemoveFromRow(QWidget* widget) {
  if (widget) box->removeWidget(widget);
}
