/*
 * Reports presses, double clicks and the leaving pointer as signals; on mouse events QLineEdit
 * acts first, so slots see the updated cursor and selection.
 */
#include "TLineEdit.h"

TLineEdit::TLineEdit(QWidget* parent) : QLineEdit(parent) {}

TLineEdit::~TLineEdit() = default;

void TLineEdit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  emit lineEditPressed();
}

void TLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  emit lineEditDoubleClicked();
}

void TLineEdit::leaveEvent(QEvent* /*event*/) { emit lineEditLeftSignal(); }
