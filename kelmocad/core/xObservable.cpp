#include "xObservable.h"

#include "xObject.h"

xObservable::xObservable() {
  // The enum arguments travel through QVariant in signal spies and queued connections.
  qRegisterMetaType<TVisualObjectEvent>("TVisualObjectEvent");
  qRegisterMetaType<TVisualObjectProperty>("TVisualObjectProperty");
  qRegisterMetaType<Qt::CursorShape>("Qt::CursorShape");
  qRegisterMetaType<xObject*>("xObject*");
}

xObservable::~xObservable() {
  // Still connected here: the observer hears one restore for every busy cursor left pending.
  while (pendingWaitCursors > 0) EndWaitCursor();
}

void xObservable::BeginWaitCursor() {
  ++pendingWaitCursors;
  emit NotifySetOverrideCursor(Qt::WaitCursor);
}

void xObservable::EndWaitCursor() {
  if (pendingWaitCursors <= 0) return;
  --pendingWaitCursors;
  emit NotifyRestoreOverrideCursor();
}
