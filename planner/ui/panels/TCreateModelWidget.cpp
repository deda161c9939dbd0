#include "TCreateModelWidget.h"

#include <QToolButton>
#include <QVBoxLayout>

TCreateModelWidget::TCreateModelWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("TCreateModelWidget");
  auto* layout = new QVBoxLayout(this);
  firstToolButton = new QToolButton(this);
  firstToolButton->setObjectName("createModelToolBtn");
  firstToolButton->setCheckable(true);
  layout->addWidget(firstToolButton);
}
