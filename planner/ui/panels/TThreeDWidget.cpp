#include "TThreeDWidget.h"

#include "ScaleToScreen.h"

#include <QHBoxLayout>

#include <algorithm>

TThreeDWidget::TThreeDWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("TThreeDWidget");
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  buttonRow = new QWidget(this);
  buttonRow->setObjectName("threeDButtonRow");
  auto* row = new QHBoxLayout(buttonRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  outer->addWidget(buttonRow);
}

void TThreeDWidget::AddButton(QWidget* button) {
  if (!button) return;
  button->setParent(buttonRow);
  buttonRow->layout()->addWidget(button);
  button->show();
}

void TThreeDWidget::PlaceFor(double width, double height) {
  const int rowHeight = ScaleToScreen(40, "H");
  const int rowWidth = std::max(1, buttonRow->layout()->sizeHint().width());
  const int right = static_cast<int>(width) - ScaleToScreen(250, "W") - ScaleToScreen(10, "W");
  setGeometry(right - rowWidth, static_cast<int>(height) - rowHeight, rowWidth, rowHeight);
}
