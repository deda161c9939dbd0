#include "xVisualObjectUndo.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xColor.h"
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

vl_visual_object_traits::KindValue xVisualObjectKindUndo::KindWithDefaultColor(const xVisualObject& object, int kind,
                                                                               bool maxilla) {
  std::array<float, 4> color = GetDefaultObjectColor(kind).ToArray();
  color[3] = object.GetColor()[3];
  return {kind, color, maxilla};
}
