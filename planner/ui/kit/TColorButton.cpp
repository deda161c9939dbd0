/*
 * Opens the colour question from the mouse and key handlers, after QPushButton has handled the
 * event, and keeps the answer as both icon and value.
 */
#include "TColorButton.h"

#include "ColourChooser.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

TColorButton::TColorButton(QWidget* parent) : QPushButton(parent) {}

TColorButton::~TColorButton() = default;

void TColorButton::SetColor(const QColor& colour) {
  // An invalid colour leaves swatch and value as they are; until the first valid one, GetColor
  // returns an invalid QColor.
  if (!colour.isValid()) return;
  QPixmap swatch(16, 16);
  swatch.fill(colour);
  setIcon(QIcon(swatch));
  color = colour;
}

void TColorButton::AskForColour() {
  // The dialog always opens on white, not on the current colour.
  SetColor(vl::kit::ChooseColour(Qt::white));
  emit clicked(false);
}

void TColorButton::mousePressEvent(QMouseEvent* event) {
  QPushButton::mousePressEvent(event);
  AskForColour();
}

void TColorButton::keyPressEvent(QKeyEvent* event) {
  QPushButton::keyPressEvent(event);
  AskForColour();
}
