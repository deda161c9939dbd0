#pragma once
// xWaitCursor: a scope object that shows the busy cursor while a long CAD operation runs.
// Constructing it announces the busy cursor on the document's notifier; destroying it takes it
// back.  It remembers the notifier it announced on: when that notifier went in the meantime (the
// CAD runtime was torn down), the notifier already took the cursor back as it went, and the
// destructor emits nothing on a newer one.  Nested objects nest: the cursor stays busy until the
// outermost one goes.
//
// @warning GUI thread only.

#include <QPointer>

class xObservable;

class xWaitCursor {
 public:
  xWaitCursor();
  ~xWaitCursor();
  xWaitCursor(const xWaitCursor&) = delete;
  xWaitCursor& operator=(const xWaitCursor&) = delete;

 private:
  QPointer<xObservable> notifier;
};
