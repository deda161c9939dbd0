#include "TCreateTrayWidget.h"

#include <QToolButton>
#include <QVBoxLayout>

TCreateTrayWidget::TCreateTrayWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("TCreateTrayWidget");
  auto* layout = new QVBoxLayout(this);
  const auto make = [this, layout](const char* name) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
  };
  drawButton = make("drawTrayBtn");
  drawButton->setCheckable(true);
  drawHandleButton = make("drawTrayHandleBtn");
  drawHandleButton->setCheckable(true);
  resetButton = make("resetTrayBtn");
}

bool TCreateTrayWidget::IsDrawing() const { return drawButton->isChecked() || drawHandleButton->isChecked(); }
