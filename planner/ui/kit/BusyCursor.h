#pragma once
// BusyCursor: an override cursor (the wait cursor unless told otherwise) while it lives, for long
// commands; Restore() gives the cursor back early (before a message box).  Without a GUI
// application (command-line and some tests) it does nothing.

#include <QApplication>
#include <QCursor>

class BusyCursor {
 public:
  explicit BusyCursor(Qt::CursorShape shape = Qt::WaitCursor)
      : active(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    if (active) QApplication::setOverrideCursor(QCursor(shape));
  }
  ~BusyCursor() { Restore(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

  void Restore() {
    if (active) QApplication::restoreOverrideCursor();
    active = false;
  }

 private:
  bool active;
};
