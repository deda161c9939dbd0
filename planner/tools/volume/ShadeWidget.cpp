/*
 * Turns coloured handles on a strip into a transfer function or a two-ended value window, and
 * back. Handle positions are pixels held by the handle editor, so each value is worked out from
 * the current width, and the value range has to be set before handles are placed. Functions come
 * in through setTransferFunction and go out through transferFunction; storedFunction keeps the
 * last one, from which a resize lays the handles out again. Changes of the handles end in
 * colorsChanged, on which an owner can read the function or call applyWindow to send it to the 3D
 * views.
 */
#include "ShadeWidget.h"

#include "ColourChooser.h"
#include "HoverPoints.h"
#include "MessageSink.h"
#include "TRenderWindow.h"
#include "TVolumeOptionsHost.h"

#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

ShadeWidget::ShadeWidget(int /*shadeType: 0 for every owner*/, QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  // Qt then skips clearing the background, so paintEvent has to cover the whole widget, which its
  // widget-sized shade image does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  points = new HoverPoints(this, HoverPoints::CircleShape);
  points->setSortOrder(1);
  connect(points, &HoverPoints::pointsChanged, this, &ShadeWidget::updateControlAfterColorChange);
  menu = new QMenu(this);
  connect(menu->addAction(tr("Change color")), &QAction::triggered, this, &ShadeWidget::changeColor);
  connect(menu->addAction(tr("Delete point")), &QAction::triggered, this, &ShadeWidget::deletePoint);
}

ShadeWidget::~ShadeWidget() = default;

// ---- value mapping -----------------------------------------------------------------------------

int ShadeWidget::ValueAt(double x, double width, int min, int max) {
  if (width <= 0) return min;
  // Adding 0.5 before the floor sends halves upward for negative values too, where a plain cast
  // would cut toward zero. With the range -1024 to 3071, x = 100 of 200 gives 1023.5, which
  // becomes 1024.
  return static_cast<int>(std::floor(x / width * (max - min) + min + 0.5));
}

double ShadeWidget::XOfValue(int value, double width, int min, int max) {
  // An empty range puts every value at the left edge instead of dividing by zero.
  if (max == min) return 0.0;
  return width * (value - min) / double(max - min);
}

double ShadeWidget::OpacityOfHeight(double t) { return t * t * t * t; }

// Inverse of OpacityOfHeight: opacity 0.0625 sits at height 0.5. Negative opacities count as 0,
// because their fourth root would be NaN.
double ShadeWidget::HeightOfOpacity(double opacity) { return std::pow(std::max(0.0, opacity), 0.25); }

// ---- set-up ------------------------------------------------------------------------------------

void ShadeWidget::setValueRange(int min, int max) {
  // Handles already placed keep their pixels and so read as other values afterwards.
  valueMin = min;
  valueMax = max;
}

void ShadeWidget::setWindowMode() {
  windowMode = true;
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Stays 0 in the curve form; windowLabels takes the height and the top of its boxes from it.
  labelStripHeight = fontMetrics().height() + 2;
  setMinimumHeight(labelStripHeight + 20);
  setMaximumHeight(labelStripHeight + 20);
  points->setWindowMode(true);
}

void ShadeWidget::placeHandle(int index, int value, double opacity) {
  // A width of 1.0 makes XOfValue return the fraction of the range, so the placement does not
  // depend on the widget's size.
  points->setNormalizedX(index, XOfValue(value, 1.0, valueMin, valueMax));
  points->setNormalizedY(index, HeightOfOpacity(opacity));
}

void ShadeWidget::setWindow(int low, int high) {
  // Swapped before the colours are assigned, so the black handle marks the lower value.
  if (high < low) std::swap(low, high);
  windowLow = low;
  windowHigh = high;
  points->setPoints(QPolygonF(QVector<QPointF>(2, QPointF(0, 0))), {QColor(Qt::black), QColor(Qt::white)});
  placeHandle(0, low, 1.0);
  placeHandle(1, high, 1.0);
  update();
}

void ShadeWidget::setTransferFunction(const std::vector<TransferFunctionPoint>& function) {
  if (function.empty()) return;
  storedFunction = function;
  const auto colour = [](const TransferFunctionPoint& p) {
    return QColor(int(p.red * 255), int(p.green * 255), int(p.blue * 255));
  };
  const int n = static_cast<int>(function.size());
  if (windowMode) {
    // Points 1 and n - 2 are the two ends of the window. With three points they would be the same
    // one, and with fewer they would be outer points or not exist, so no handles are shown.
    if (n < 4) {
      points->setPoints({}, {});
    } else {
      const TransferFunctionPoint& low = function[1];
      const TransferFunctionPoint& high = function[static_cast<size_t>(n - 2)];
      points->setPoints(QPolygonF(QVector<QPointF>(2, QPointF(0, 0))), {colour(low), colour(high)});
      placeHandle(0, low.intensity, low.alpha);
      placeHandle(1, high.intensity, high.alpha);
    }
  } else {
    QVector<QColor> colours;
    for (const TransferFunctionPoint& p : function) colours << colour(p);
    points->setPoints(QPolygonF(QVector<QPointF>(n, QPointF(0, 0))), colours);
    points->lockPoint(0, HoverPoints::LockToLeft);
    points->lockPoint(n - 1, HoverPoints::LockToRight);
    for (int i = 0; i < n; ++i)
      placeHandle(i, function[static_cast<size_t>(i)].intensity, function[static_cast<size_t>(i)].alpha);
  }
  update();
}

std::vector<TransferFunctionPoint> ShadeWidget::transferFunction(
    const std::vector<TransferFunctionPoint>& base) {
  const QPolygonF& positions = points->points();
  const QVector<QColor> colours = points->pointColors();
  std::vector<TransferFunctionPoint> result;
  if (windowMode && positions.size() >= 2 && base.size() >= 4) {
    // The base keeps its intensities and opacities; the handles' positions reach a view as the
    // width and level that applyWindow sends.
    result = base;
    const auto paint = [](TransferFunctionPoint& p, const QColor& c) {
      p.red = c.red() / 255.0;
      p.green = c.green() / 255.0;
      p.blue = c.blue() / 255.0;
    };
    paint(result[1], colours.at(0));
    paint(result[result.size() - 2], colours.at(1));
  } else {
    for (int i = 0; i < positions.size(); ++i) {
      TransferFunctionPoint p;
      p.intensity = pointValue(i);
      p.alpha = OpacityOfHeight(points->normalizedY(i));
      p.red = colours.at(i).red() / 255.0;
      p.green = colours.at(i).green() / 255.0;
      p.blue = colours.at(i).blue() / 255.0;
      result.push_back(p);
    }
  }
  storedFunction = result;
  return result;
}

int ShadeWidget::pointValue(int index) const {
  if (index < 0 || index >= points->points().size()) return 0;
  return ValueAt(points->points().at(index).x(), width(), valueMin, valueMax);
}

int ShadeWidget::pointCount() const { return points->points().size(); }

bool ShadeWidget::isReleased() const { return points->isReleased(); }

int ShadeWidget::pointAt(const QPointF& position) const { return points->hitTest(position); }

void ShadeWidget::invalidateShade() {
  // A null image fails the reuse test in rebuildShade, so the repaint requested here draws a new
  // one.
  shadeImage = QImage();
  update();
}

// ---- applying the window to the 3D views -------------------------------------------------------

void ShadeWidget::applyWindow(TRenderWindow* window) {
  TRenderWindow* main = window ? window : VolumeOptionsHost().GetMainRenderWindow();
  if (!main || pointCount() < 2) return;
  const int low = pointValue(0);
  const int high = pointValue(1);
  // Handles at 100 and 301 give width 201 and level 200, as the integer division drops the half.
  const int width = high - low;
  const int level = (high + low) / 2;
  const std::vector<TransferFunctionPoint> function = transferFunction(main->GetTransferPoints());
  const bool released = isReleased();
  const auto apply = [&](TRenderWindow* target) {
    target->SetTransferFunction(function);
    target->ApplyTransferWindow(width, level);
    if (released)
      target->RenderHighQuality();
    else
      target->RenderInteractive();
  };
  apply(main);
  TRenderWindow* second = VolumeOptionsHost().GetSecondRenderWindow();
  // The window passed in may itself be the second view; the comparison keeps it from being updated
  // twice.
  if (second && second != main) apply(second);
}

// ---- handles' menu -----------------------------------------------------------------------------

void ShadeWidget::updateControlAfterColorChange() { emit colorsChanged(); }

void ShadeWidget::changeColor() {
  const QColor chosen = vl::kit::ChooseColour(QColor(Qt::white));
  // The index comes from an earlier click or from setSelectedIndex, so it is checked against the
  // present number of handles.
  if (chosen.isValid() && selected >= 0 && selected < pointCount()) points->setPointColor(selected, chosen);
  points->emitPointsChanged(false);
}

void ShadeWidget::deletePoint() {
  // Five handles can lose one; four is the fewest from which the window form can take two distinct
  // inner points.
  if (pointCount() > 4) {
    points->removePoint(selected);
    points->emitPointsChanged(false);
    return;
  }
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Warning;
  request.title = tr("Warning");
  request.text = tr("Can not delete point: you need to have at least 4 points.");
  request.buttons = QMessageBox::Ok;
  vl::ShowMessage(request);
}

// ---- mouse and size ----------------------------------------------------------------------------

void ShadeWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return;
  selected = pointAt(QPointF(event->pos()));
  if (selected == -1) return;
  // The end handles are pinned and never deleted: they only take a colour.
  if (windowMode || selected == 0 || selected == pointCount() - 1) {
    changeColor();
    return;
  }
  // popup returns at once, so the menu's actions run later and find their handle through selected.
  menu->popup(event->globalPos());
}

void ShadeWidget::mouseMoveEvent(QMouseEvent* /*event*/) { setCursor(Qt::ArrowCursor); }

// Pixels from the old width would stand for other values: x = 100 is the middle of a width of 200
// but a quarter of 400. The layout therefore starts from stored values.
void ShadeWidget::resizeEvent(QResizeEvent* /*event*/) {
  // The handles are laid out again for the new size (a plain range only once one was set).
  if (storedFunction.empty()) {
    if (pointCount() == 2) setWindow(windowLow, windowHigh);
  } else
    setTransferFunction(storedFunction);
}
