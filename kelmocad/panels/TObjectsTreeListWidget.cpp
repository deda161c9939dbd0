#include "TObjectsTreeListWidget.h"

TObjectsTreeListWidget::TObjectsTreeListWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("objectsTreeListWidget"));
}
