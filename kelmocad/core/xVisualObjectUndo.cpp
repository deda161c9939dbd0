#include "xVisualObjectUndo.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xObservable.h"

void NotifyVisualObjectPropertyChanged(xVisualObject* object, TVisualObjectProperty property) {
  if (xDocumentState* state = GetDocumentState()) state->FireObjectPropertyChanged(nullptr, object, int(property));
  xDocument* document = GetDocument();
  if (xObservable* notifier = document ? document->GetObservable() : nullptr)
    emit notifier->NotifyObjectPropertyChanged(property, object, nullptr);
}

void FireVisualObjectPropertyEvent(xVisualObject* object, TVisualObjectProperty property) {
  if (xDocumentState* state = GetDocumentState()) state->FireObjectPropertyChanged(nullptr, object, int(property));
}
