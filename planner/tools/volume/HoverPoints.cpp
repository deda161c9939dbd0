#include "HoverPoints.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Equal within a relative tolerance of 1e-12, or an absolute one when either value is 0.
bool SameCoordinate(double a, double b) {
  constexpr double kTolerance = 1e-12;
  if (a == 0.0 || b == 0.0) return std::abs(a - b) <= kTolerance;
  return std::abs(a - b) <= kTolerance * std::min(std::abs(a), std::abs(b));
}

bool SamePoint(const QPointF& a, const QPointF& b) {
  return SameCoordinate(a.x(), b.x()) && SameCoordinate(a.y(), b.y());
}

}  // namespace

HoverPoints::HoverPoints(QWidget* widget, int /*shape: circles only*/)
    : QObject(widget),
      widget_(widget),
      pointPen_(QColor(255, 255, 255, 255), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      connectionPen_(QColor(255, 255, 255, 127), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin) {
  widget_->installEventFilter(this);
  widget_->setAttribute(Qt::WA_AcceptTouchEvents);
  connect(this, &HoverPoints::pointsChanged, widget_, qOverload<>(&QWidget::update));
}

void HoverPoints::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  widget_->update();
}

QPointF HoverPoints::clamped(const QPointF& point) const {
  return QPointF(std::clamp(point.x(), 0.0, double(widget_->width())),
                 std::clamp(point.y(), 0.0, double(widget_->height())));
}

void HoverPoints::setPoints(const QPolygonF& points, const QVector<QColor>& colors) {
  if (points.size() != points_.size()) touchPoints_.clear();
  points_.clear();
  colors_.clear();
  for (int i = 0; i < points.size(); ++i) {
    QPointF p = clamped(points.at(i));
    if (windowMode_) p.setY(pointSize_.height() - 1);
    points_ << p;
    colors_ << (i < colors.size() ? colors.at(i) : QColor(Qt::white));
  }
  locks_ = QVector<unsigned>(points_.size(), 0u);
}

void HoverPoints::setPointColor(int index, const QColor& color) {
  if (index >= 0 && index < colors_.size()) colors_[index] = color;
}

void HoverPoints::lockPoint(int index, unsigned lock) {
  if (index >= 0 && index < locks_.size()) locks_[index] = lock;
}

void HoverPoints::removePoint(int index) {
  if (index < 0 || index >= points_.size() || locks_.at(index) != 0) return;
  points_.remove(index);
  colors_.remove(index);
  locks_.remove(index);
}

double HoverPoints::normalizedX(int index) const { return points_.at(index).x() / widget_->width(); }

double HoverPoints::normalizedY(int index) const {
  return 1.0 - points_.at(index).y() / widget_->height();
}

void HoverPoints::setNormalizedX(int index, double value) {
  movePoint(index, QPointF(widget_->width() * value, points_.at(index).y()), false);
}

void HoverPoints::setNormalizedY(int index, double value) {
  const double h = widget_->height();
  movePoint(index, QPointF(points_.at(index).x(), h - h * value), false);
}

void HoverPoints::setWindowMode(bool on) {
  windowMode_ = on;
  connection_ = 0;
}

void HoverPoints::movePoint(int index, const QPointF& point, bool emitChange) {
  if (index < 0 || index >= points_.size()) return;
  const unsigned lock = locks_.at(index);
  const double w = widget_->width();
  const double h = widget_->height();
  double x = point.x();
  double y = point.y();
  if (x < 0 || (lock & LockToLeft))
    x = 0;
  else if (x > w || (lock & LockToRight))
    x = w;
  if (y < 0)
    y = 0;
  else if (y > h)
    y = h;
  if (windowMode_) y = pointSize_.height() - 1;
  points_[index] = QPointF(x, y);
  if (emitChange) emitPointsChanged(false);
}

void HoverPoints::emitPointsChanged(bool released) {
  released_ = released;
  if (sortOrder_ == 1) {
    const bool tracking = currentIndex_ >= 0 && currentIndex_ < points_.size();
    const QPointF current = tracking ? points_.at(currentIndex_) : QPointF();
    std::sort(points_.begin(), points_.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    if (tracking) {
      for (int i = 0; i < points_.size(); ++i)
        if (SamePoint(points_.at(i), current)) {
          currentIndex_ = i;
          break;
        }
    }
  }
  emit pointsChanged(points_);
}

int HoverPoints::hitTest(const QPointF& position) const {
  const double rx = pointSize_.width() / 2.0;
  const double ry = pointSize_.height() / 2.0;
  for (int i = 0; i < points_.size(); ++i) {
    const double dx = (position.x() - points_.at(i).x()) / rx;
    const double dy = (position.y() - points_.at(i).y()) / ry;
    if (dx * dx + dy * dy <= 1.0) return i;
  }
  return -1;
}

QColor HoverPoints::outlineColor(const QColor& fill) {
  const int grey = (11 * fill.red() + 16 * fill.green() + 5 * fill.blue()) / 32;
  return grey <= 125 ? QColor(Qt::white) : QColor(Qt::black);
}

// ---- events ------------------------------------------------------------------------------------

bool HoverPoints::eventFilter(QObject* object, QEvent* event) {
  if (object != widget_ || !enabled_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return handleMousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      return handleMouseRelease(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
      return handleMouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::Resize:
      handleResize(static_cast<QResizeEvent*>(event));
      return false;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return handleTouch(static_cast<QTouchEvent*>(event));
    case QEvent::Paint: {
      // The widget paints itself first; the editor is detached for that delivery so it does not
      // see the event again, then draws its handles on top.
      widget_->removeEventFilter(this);
      QApplication::sendEvent(widget_, event);
      widget_->installEventFilter(this);
      paintPoints();
      return true;
    }
    default:
      return false;
  }
}

bool HoverPoints::handleMousePress(QMouseEvent* event) {
  if (!touchPoints_.isEmpty()) return true;
  const QPointF position = event->pos();
  const int hit = hitTest(position);
  if (event->button() != Qt::LeftButton) return false;
  if (hit != -1 || windowMode_) {
    currentIndex_ = hit;
    if (windowMode_ && points_.size() == 2) {
      pressX_ = event->pos().x();
      handle0PressX_ = static_cast<int>(points_.at(0).x());
      handle1PressX_ = static_cast<int>(points_.at(1).x());
    }
    return true;
  }
  insertPoint(position);
  return true;
}

void HoverPoints::insertPoint(const QPointF& position) {
  int index = 0;
  if (sortOrder_ == 1) {
    for (int i = 0; i < points_.size(); ++i)
      if (points_.at(i).x() > position.x()) {
        index = i;
        break;
      }
  }
  points_.insert(index, clamped(position));
  colors_.insert(index, QColor(255, 255, 255, 255));
  locks_.insert(index, 0u);
  currentIndex_ = index;
  emitPointsChanged(false);
}

bool HoverPoints::handleMouseRelease(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emitPointsChanged(true);
  if (!touchPoints_.isEmpty()) return true;
  currentIndex_ = -1;
  return false;
}

bool HoverPoints::handleMouseMove(QMouseEvent* event) {
  if (!touchPoints_.isEmpty()) return true;
  if (currentIndex_ >= 0) {
    movePoint(currentIndex_, event->pos(), true);
  } else if (windowMode_ && points_.size() == 2 && (event->buttons() & Qt::LeftButton)) {
    const int shift = event->pos().x() - pressX_;
    movePoint(0, QPointF(handle0PressX_ + shift, points_.at(0).y()), false);
    movePoint(1, QPointF(handle1PressX_ + shift, points_.at(1).y()), true);
  }
  return false;
}

void HoverPoints::handleResize(QResizeEvent* event) {
  const QSize old = event->oldSize();
  if (old.width() <= 0 || old.height() <= 0) return;
  const double sx = double(event->size().width()) / old.width();
  const double sy = double(event->size().height()) / old.height();
  for (int i = 0; i < points_.size(); ++i)
    movePoint(i, QPointF(points_.at(i).x() * sx, points_.at(i).y() * sy), false);
}

bool HoverPoints::handleTouch(QTouchEvent* event) {
  if (event->type() == QEvent::TouchEnd) {
    if (touchPoints_.isEmpty()) {
      event->ignore();
      return false;
    }
    return true;
  }
  const double reach = std::max(pointSize_.width(), pointSize_.height()) * 12;
  for (const QTouchEvent::TouchPoint& touch : event->touchPoints()) {
    const int id = touch.id();
    switch (touch.state()) {
      case Qt::TouchPointPressed: {
        QVector<int> held = touchPoints_.values().toVector();
        int taken = -1;
        if (points_.size() == 2 && held.size() == 1) {
          taken = held.first() == 0 ? 1 : 0;
        } else {
          double best = reach;
          for (int i = 0; i < points_.size(); ++i) {
            if (held.contains(i)) continue;
            const QPointF d = points_.at(i) - touch.pos();
            const double distance = std::hypot(d.x(), d.y());
            if (distance < best) {
              best = distance;
              taken = i;
            }
          }
        }
        if (taken != -1) {
          touchPoints_.insert(id, taken);
          movePoint(taken, touch.pos(), true);
        }
        break;
      }
      case Qt::TouchPointMoved:
        if (touchPoints_.contains(id)) movePoint(touchPoints_.value(id), touch.pos(), true);
        break;
      case Qt::TouchPointReleased:
        if (touchPoints_.contains(id)) {
          movePoint(touchPoints_.value(id), touch.pos(), true);
          touchPoints_.remove(id);
        }
        break;
      default:
        break;
    }
  }
  if (touchPoints_.isEmpty()) {
    event->ignore();
    return false;
  }
  return true;
}

// ---- drawing -----------------------------------------------------------------------------------

void HoverPoints::paintPoints() {
  QPainter painter(widget_);
  painter.setRenderHint(QPainter::Antialiasing);
  if (connection_ == 1 && connectionPen_.style() != Qt::NoPen && points_.size() > 1) {
    painter.setPen(connectionPen_);
    painter.drawPolyline(points_);
  }
  const double halfW = pointSize_.width() / 2.0;
  const double halfH = pointSize_.height() / 2.0;
  if (windowMode_ && points_.size() >= 2) {
    painter.setPen(pointPen_);
    painter.setBrush(Qt::NoBrush);
    const double y0 = points_.at(0).y();
    painter.drawRect(QRectF(QPointF(points_.at(0).x(), y0 - halfH + 2),
                            QPointF(points_.at(1).x(), y0 + halfH - 2)));
  }
  for (int i = 0; i < points_.size(); ++i) {
    const QColor fill = colors_.at(i);
    painter.setPen(QPen(outlineColor(fill), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(fill);
    const QPointF& p = points_.at(i);
    painter.drawEllipse(QRectF(p.x() - halfW, p.y() - halfH, pointSize_.width(), pointSize_.height()));
  }
}
