#include "TSculptingWidget.h"

TSculptingWidget::TSculptingWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TSculptingWidget"));
}

TSculptingWidget::~TSculptingWidget() = default;
