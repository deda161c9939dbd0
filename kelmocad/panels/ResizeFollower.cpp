/*
 * Filters the watched widget's events and runs the callback at each resize, before the widget
 * handles the event itself; the event is then passed on, so the widget still gets it.
 */
#include "ResizeFollower.h"

#include <QEvent>

#include <utility>

namespace vl::cad {

ResizeFollower::ResizeFollower(QObject* owner, QWidget* watchedWidget, std::function<void()> resized)
    : QObject(owner), watched(watchedWidget), onResize(std::move(resized)) {
  if (watched) watched->installEventFilter(this);
}

ResizeFollower::~ResizeFollower() {
  if (watched) watched->removeEventFilter(this);
}

bool ResizeFollower::eventFilter(QObject* object, QEvent* event) {
  if (object == watched && event->type() == QEvent::Resize && onResize) onResize();
  return QObject::eventFilter(object, event);
}

}  // namespace vl::cad
