/*
 * Holds one parameter object for the tool panel and tracks the button state, answering false to
 * each press and release so that the event goes on.
 */
#include "xParamsWidget.h"

#include <utility>

// The object is deleted with the widget, so it must not have a QObject parent that could delete it
// first.
xParamsWidget::xParamsWidget(QString title, QObject* parameters)
    : xWidget(false), title(std::move(title)), parameters(parameters) {}

xParamsWidget::~xParamsWidget() = default;

xWidget::ParameterList xParamsWidget::GetParameterObjects() const {
  if (!parameters) return {};
  // The pair carries a plain pointer, valid only while this widget lives.
  return {{GetTitle(), parameters.get()}};
}

bool xParamsWidget::OnLeftButtonDown(int, int, int, xViewWidget*) {
  leftPressed = true;
  return false;
}

bool xParamsWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  return false;
}

bool xParamsWidget::OnRightButtonDown(int, int, int, xViewWidget*) {
  rightPressed = true;
  return false;
}

bool xParamsWidget::OnRightButtonUp(int, int, int, xViewWidget*) {
  rightPressed = false;
  return false;
}

bool xParamsWidget::OnMiddleButtonDown(int, int, int, xViewWidget*) {
  middlePressed = true;
  return false;
}

bool xParamsWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) {
  middlePressed = false;
  return false;
}
