#include "TVLToolBoxWidget.h"

#include "TVLButton.h"
#include "TVLStyleDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A press or move over the content is not the frame's border: its cursor goes back to normal and
// the event travels on to the parents.
void ResetFrameCursor(TVLStyleDialog* frame, QEvent* event) {
  if (frame) frame->unsetCursor();
  event->ignore();
}

}  // namespace

TVLToolBoxWidget::TVLToolBoxWidget(QWidget* parent) : QWidget(parent), placementParent(parent) {
  frame = new TVLStyleDialog(this, parent);
  frame->GetContentLayout()->addWidget(this);
  setAttribute(Qt::WA_MouseTracking, true);
}

TVLToolBoxWidget::~TVLToolBoxWidget() = default;

void TVLToolBoxWidget::SetTitle(const QString& text) {
  title = text;
  if (frame) frame->SetTitle(text);
}

int TVLToolBoxWidget::CentredCoordinate(int parentExtent, int extent) { return parentExtent / 2 - extent / 2; }

QRect TVLToolBoxWidget::ChangedGeometry(const QRect& current, int width, int height, int x, int y) {
  QRect r = current;
  if (width != -1) r.setRight(r.left() + width - 1);
  if (height != -1) r.setBottom(r.top() + height - 1);
  if (x != -1) r.moveLeft(x);
  if (y != -1) r.moveTop(y);
  return r;
}

void TVLToolBoxWidget::ShowToolBox(int width, int height, int x, int y) {
  if (!frame) return;
  QSize reference;
  if (placementParent) {
    reference = placementParent->geometry().size();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    reference = screen->geometry().size();
  }
  if (x == -1) x = CentredCoordinate(reference.width(), width);
  if (y == -1) y = CentredCoordinate(reference.height(), height);
  frame->setGeometry(x, y, width, height);
  if (frame->windowModality() != Qt::NonModal) {
    frame->setWindowModality(Qt::WindowModal);
    // The frame, and with it this tool box, may be deleted when exec returns.
    frame->exec();
    return;
  }
  frame->show();
}

void TVLToolBoxWidget::GetFrameGeometry(int& width, int& height, int& x, int& y) const {
  if (!frame) return;
  const QRect g = frame->geometry();
  width = g.width();
  height = g.height();
  x = frame->x();
  y = frame->y();
}

void TVLToolBoxWidget::GetFrameSize(int& width, int& height) const {
  if (!frame) return;
  width = frame->geometry().width();
  height = frame->geometry().height();
}

void TVLToolBoxWidget::SetFrameGeometry(int width, int height, int x, int y) {
  if (frame) frame->setGeometry(ChangedGeometry(frame->geometry(), width, height, x, y));
}

void TVLToolBoxWidget::SetFrameResizable(bool resizable) {
  if (frame) frame->resizable = resizable;
}

void TVLToolBoxWidget::SetKeepContent(bool keep) {
  if (!frame) return;
  frame->setAttribute(Qt::WA_DeleteOnClose, false);
  frame->keepContent = keep;
}

void TVLToolBoxWidget::SetMinimizeButtonVisible(bool visible) {
  if (frame) frame->GetMinimizeButton()->setVisible(visible);
}

void TVLToolBoxWidget::closeWidget() { accepted = false; }

void TVLToolBoxWidget::acceptDialog() {
  accepted = true;
  if (frame) frame->accept();
}

void TVLToolBoxWidget::rejectDialog() {
  accepted = false;
  if (frame) frame->reject();
}

void TVLToolBoxWidget::mousePressEvent(QMouseEvent* event) { ResetFrameCursor(frame, event); }

void TVLToolBoxWidget::mouseMoveEvent(QMouseEvent* event) { ResetFrameCursor(frame, event); }

void TVLToolBoxWidget::closeEvent(QCloseEvent* event) {
  if (frame) frame->close();
  // The frame's close hides or deletes both; the tool box itself stays shown inside its frame,
  // so a kept frame shows it again with ShowToolBox.
  event->ignore();
}

void TVLToolBoxWidget::hideEvent(QHideEvent* event) { event->ignore(); }
