#include "TVLSelectToothWidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TVLSelectToothWidget::TVLSelectToothWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("TVLSelectToothWidget");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  innerWidget = new QWidget(this);
  innerWidget->setObjectName("selectToothInner");
  layout->addWidget(innerWidget);
  buttonBar = new QWidget(this);
  buttonBar->setObjectName("selectToothButtons");
  auto* bar = new QHBoxLayout(buttonBar);
  bar->setContentsMargins(0, 0, 0, 0);
  removeButton = new QPushButton(tr("Remove"), buttonBar);
  removeButton->setObjectName("selectToothRemoveBtn");
  bar->addWidget(removeButton);
  layout->addWidget(buttonBar);
}
