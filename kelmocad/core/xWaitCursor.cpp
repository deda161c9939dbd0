#include "xWaitCursor.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xObservable.h"

xWaitCursor::xWaitCursor() {
  xDocument* document = GetDocument();
  notifier = document ? document->GetObservable() : nullptr;
  if (notifier) notifier->BeginWaitCursor();
}

xWaitCursor::~xWaitCursor() {
  if (notifier) notifier->EndWaitCursor();
}
