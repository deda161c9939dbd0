#include "TVLButton.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QSizePolicy>

#include <cmath>

namespace {

// Kit sizes are designed for this screen.
constexpr int kDesignWidth = 1920;
constexpr int kDesignHeight = 1080;

QSize FirstScreenSize() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty() || screens.first() == nullptr) return {kDesignWidth, kDesignHeight};
  return screens.first()->geometry().size();
}

}  // namespace

TVLButton::TVLButton(QWidget* parent) : TButton(parent) { ApplyStyle(); }

TVLButton::~TVLButton() = default;

void TVLButton::ApplyStyle() { ApplyStyle(this); }

QSize TVLButton::KitIconSize() {
  const QSize screen = FirstScreenSize();
  // 45 / 1920 of the width and 25 / 1080 (1 / 43.2) of the height, halves rounded up.
  return {static_cast<int>(std::floor(screen.width() * 0.0234375 + 0.5)),
          static_cast<int>(std::floor(screen.height() * 0.023148148148148147 + 0.5))};
}

QString TVLButton::KitStyleSheet() {
  return QStringLiteral(
      "TVLButton {color: white; background-color: transparent; border: 1px solid #646464; "
      "padding-left: 3px; }TVLButton::icon{subcontrol-origin: content;subcontrol-position: "
      "right;spacing: 3px;}TVLButton:hover{color: white; background-color: transparent; border: "
      "1px solid #a0a0a0; }TVLButton:pressed{color: white; background-color: transparent; "
      "border: 1px solid #a0a0a0; }TVLButton:checked {color: white; background-color: "
      "transparent; border: 1px solid #FF8C3C; }TVLButton:disabled {color: white; "
      "background-color: transparent; border: 1px solid rgba(100, 100, 100, 50%); "
      "}TVLButton:!enabled {color: white; background-color: transparent; border: 1px solid "
      "rgba(100, 100, 100, 50%); }TVLButton::menu-indicator {image: url(); }TVLButton QToolTip "
      "{color: black; }");
}

void TVLButton::ApplyStyle(QAbstractButton* button) {
  if (button == nullptr) return;
  button->setIconSize(KitIconSize());
  button->setStyleSheet(KitStyleSheet());
  button->setContentsMargins(0, 0, 0, 0);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TVLButton::SetText(const QString& text, Qt::ToolButtonStyle style) {
  TButton::SetText(text, style);
  caption = text;
}
