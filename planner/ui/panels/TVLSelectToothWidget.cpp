#include "TVLSelectToothWidget.h"

#include <QVBoxLayout>

TVLSelectToothWidget::TVLSelectToothWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("TVLSelectToothWidget");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  innerWidget = new QWidget(this);
  innerWidget->setObjectName("selectToothInner");
  layout->addWidget(innerWidget);
}
