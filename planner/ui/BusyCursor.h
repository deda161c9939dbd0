#pragma once
// BusyCursor: the wait cursor while it lives, for the planner's long commands.  Without a GUI
// application (command-line and some tests) it does nothing.

#include <QApplication>
#include <QCursor>

class BusyCursor {
 public:
  BusyCursor() : active(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    if (active) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~BusyCursor() {
    if (active) QApplication::restoreOverrideCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool active;
};
