#pragma once
// ResizeFollower: calls a function whenever a widget changes its size, so that what is placed
// by that widget's size (the CAD panels at the right edge of the views) follows every
// re-arrangement, not only the one that placed it first.  It is a child of the object that owns
// the placement, and stops with it.
//
// @warning GUI thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace vl::cad {

class ResizeFollower : public QObject {
 public:
  ResizeFollower(QObject* owner, QWidget* watched, std::function<void()> onResize);
  ~ResizeFollower() override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QPointer<QWidget> watched;
  std::function<void()> onResize;
};

}  // namespace vl::cad
