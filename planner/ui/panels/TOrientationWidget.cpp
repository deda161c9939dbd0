/*
 * Nests an inner panel and a button row without outer margins, then lets AddWidget fill that row.
 */
#include "TOrientationWidget.h"

TOrientationWidget::TOrientationWidget(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName("orientationWidgetForm");
  resize(394, 54);
  horizontalLayout_2 = new QHBoxLayout(this);
  horizontalLayout_2->setSpacing(0);
  horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
  orientationInnerPnl = new QWidget(this);
  orientationInnerPnl->setObjectName("orientationInnerPnl");
  orientationInnerPnl->setStyleSheet("background-color: black;");
  horizontalLayout_2->addWidget(orientationInnerPnl);
  horizontalLayout_3 = new QHBoxLayout(orientationInnerPnl);
  horizontalLayout_3->setSpacing(5);
  horizontalLayout_3->setContentsMargins(12, 0, 5, 0);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout_3->addLayout(horizontalLayout);
}

void TOrientationWidget::AddWidget(QWidget* widget) {
  if (!widget) return;
  // addWidget also makes the inner panel the widget's parent and so its owner. The show below is
  // needed for a widget that was hidden explicitly before, and a null widget is ignored.
  if (horizontalLayout->indexOf(widget) < 0) horizontalLayout->addWidget(widget);
  widget->show();
}
