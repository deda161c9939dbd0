#include "ShadeWidget.h"

#include <QPainter>

#include <algorithm>

// A least window form: the handles are plain values until the editor grows its handle editor.

ShadeWidget::ShadeWidget(int /*shadeType*/, QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

ShadeWidget::~ShadeWidget() = default;

void ShadeWidget::setValueRange(int min, int max) {
  valueMin = min;
  valueMax = max;
}

void ShadeWidget::setWindowMode() {
  windowMode = true;
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  const int strip = fontMetrics().height() + 2;
  setMinimumHeight(strip + 20);
  setMaximumHeight(strip + 20);
}

void ShadeWidget::setWindow(int low, int high) {
  if (high < low) std::swap(low, high);
  windowLow = low;
  windowHigh = high;
  values = {low, high};
  update();
}

void ShadeWidget::setTransferFunction(const std::vector<TransferFunctionPoint>& function) {
  if (function.empty()) return;
  storedFunction = function;
  values.clear();
  if (windowMode) {
    if (function.size() >= 4)
      values = {function[1].intensity, function[function.size() - 2].intensity};
  } else {
    for (const auto& p : function) values.push_back(p.intensity);
  }
  update();
}

std::vector<TransferFunctionPoint> ShadeWidget::transferFunction(
    const std::vector<TransferFunctionPoint>& base) {
  if (windowMode && values.size() >= 2 && base.size() >= 4) {
    storedFunction = base;
  }
  return storedFunction;
}

int ShadeWidget::pointValue(int index) const {
  if (index < 0 || index >= static_cast<int>(values.size())) return 0;
  return values[static_cast<size_t>(index)];
}

int ShadeWidget::pointCount() const { return static_cast<int>(values.size()); }

void ShadeWidget::applyWindow(TRenderWindow* /*window*/) {}

void ShadeWidget::invalidateShade() {
  shadeImage = QImage();
  update();
}

int ShadeWidget::pointAt(const QPointF& /*position*/) const { return -1; }

void ShadeWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(60, 60, 60));
  painter.setPen(QColor(146, 146, 146));
  painter.drawRect(0, 0, width() - 1, height() - 1);
}
