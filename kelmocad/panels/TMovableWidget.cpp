/*
 * Lets the user drag a panel by the narrow band around its content frame. Moves without the left
 * button decide whether the pointer is on the band, a press notes its position, and moves with the
 * left button held shift the panel and push it back inside the parent. The event filter clears the
 * band state once the pointer enters the frame.
 */
#include "TMovableWidget.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Halves go up (towards positive infinity).
QPoint RoundUp(const QPointF& p) { return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5))); }

}  // namespace

TMovableWidget::TMovableWidget(QWidget* parent) : TToolWidget(parent, QStringLiteral("ToolWidget")) {
  contentFrame = new QFrame();
  contentFrame->setProperty("frameTransparent", true);
  contentFrame->installEventFilter(this);
  frameLayout = new QVBoxLayout(this);
  frameLayout->setAlignment(Qt::AlignTop);
  frameLayout->setContentsMargins(margin, margin, margin, margin);
  frameLayout->setSpacing(0);
  frameLayout->addWidget(contentFrame, 0);
  // Without tracking, Qt sends moves only while a button is held, and the band would go unnoticed
  // before a press.
  setMouseTracking(true);
}

TMovableWidget::~TMovableWidget() {
  OnCADModulEnd();
  delete contentFrame;
}

void TMovableWidget::SetContentHeight(int height) {
  const QRect g = geometry();
  // A content height of 120 with a margin of 5 gives a panel height of 130.
  resize(g.width(), int(double(height) + 2.0 * margin));
}

bool TMovableWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == contentFrame && event->type() == QEvent::Enter && onBorder) {
    setCursor(Qt::ArrowCursor);
    onBorder = false;
  }
  return TToolWidget::eventFilter(watched, event);
}

void TMovableWidget::mousePressEvent(QMouseEvent* event) {
  pressPoint = RoundUp(event->globalPos());
  TToolWidget::mousePressEvent(event);
}

void TMovableWidget::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    // onBorder is not recomputed during a drag, so the state found before the press holds
    // throughout.
    if (!onBorder) return;
    const QPoint position = RoundUp(event->globalPos());
    move(pos() + (position - pressPoint));
    if (QWidget* parent = parentWidget()) {
      const QPoint topLeft = mapToParent(QPoint(0, 0));
      const QPoint farCorner = mapToParent(QPoint(width(), height()));
      QPoint shift(0, 0);
      // In a parent 800 wide, a panel 300 wide moved to x 520 has its far corner at 820, so the
      // shift is -20 and it ends at 500.
      if (topLeft.x() < 0) shift.rx() = -topLeft.x();
      else if (parent->width() < farCorner.x()) shift.rx() = parent->width() - farCorner.x();
      if (topLeft.y() < 0) shift.ry() = -topLeft.y();
      else if (parent->height() < farCorner.y()) shift.ry() = parent->height() - farCorner.y();
      move(pos() + shift);
    }
    pressPoint = position;
    return;
  }
  const QPoint inFrame = contentFrame->mapFrom(this, event->pos());
  // The panel sees the pointer only outside the frame: inside the grown rectangle is the band.
  onBorder = contentFrame->rect().adjusted(-margin, -margin, margin, margin).contains(inFrame);
  setCursor(onBorder ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void TMovableWidget::leaveEvent(QEvent* event) {
  setCursor(Qt::ArrowCursor);
  TToolWidget::leaveEvent(event);
}

void TMovableWidget::hideEvent(QHideEvent* event) {
  OnCADModulEnd();
  TToolWidget::hideEvent(event);
}
