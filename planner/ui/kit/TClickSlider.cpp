/*
 * Makes a slider follow the pointer from a grabbed handle. GrabHandle notes the current value and
 * puts the pointer on the handle's centre; moves with the left button held then set the value from
 * the pointer's position and delta from the noted value. Presses, releases, double-clicks and the
 * wheel leave the value alone.
 */
#include "TClickSlider.h"

#include "TSimpleLogger.h"

#include <QCursor>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace {

TClickSlider::PointerMover& Mover() {
  static TClickSlider::PointerMover mover;
  return mover;
}

}  // namespace

TClickSlider::TClickSlider(QWidget* parent) : QSlider(parent) { setMouseTracking(true); }

TClickSlider::~TClickSlider() = default;

// One mover serves all sliders of the process. The previous one is returned so that a caller can
// put it back; an empty one restores QCursor::setPos.
TClickSlider::PointerMover TClickSlider::SetPointerMover(PointerMover mover) {
  PointerMover previous = std::move(Mover());
  Mover() = std::move(mover);
  return previous;
}

void TClickSlider::GrabHandle() {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  // Set before the pointer jumps, because the jump causes a mouse move of its own that must not
  // change the value.
  skipNextMove = true;
  const QPoint centre((handle.left() + handle.right()) / 2, (handle.top() + handle.bottom()) / 2);
  const QPoint global = mapToGlobal(centre);
  grabValue = value();
  GlobalLog(QStringLiteral("originalvalue in mousePressEvent is ") + QString::number(grabValue));
  if (Mover())
    Mover()(global);
  else
    QCursor::setPos(global);
}

void TClickSlider::mousePressEvent(QMouseEvent* event) {
  // Neither moves nor pages the slider: the owner grabs the handle.
  QWidget::mousePressEvent(event);
}

void TClickSlider::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }

void TClickSlider::wheelEvent(QWheelEvent* event) { event->ignore(); }

void TClickSlider::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void TClickSlider::mouseMoveEvent(QMouseEvent* event) {
  if (skipNextMove) {
    skipNextMove = false;
    event->ignore();
    return;
  }
  if (!(event->buttons() & Qt::LeftButton)) {
    event->ignore();
    return;
  }
  const QPoint p = event->localPos().toPoint();
  const int lo = minimum();
  const int hi = maximum();
  int followed = 0;
  if (orientation() == Qt::Vertical) {
    const int h = height();
    // For a range of 0 to 100 and a height of 200, y = 50 gives 100 * 150 / 200 = 75: the top is
    // the maximum.
    followed = h > 0 ? (hi - lo) * (h - p.y()) / h + lo : lo;
  } else {
    const int w = width();
    followed = w > 0 ? static_cast<int>(lo + (hi - lo) * (p.x() * 1.1) / w) : lo;
  }
  setValue(invertedAppearance() ? hi - followed : followed);
  delta = followed - grabValue;
  event->accept();
}
