/*
 * Runs one control-point cage for each suitable selected label and passes input on to them.
 * Rebuild is the one place that fills the list: the constructor and the document's change events
 * call it, and it throws away the old cages first. The button flags here are the tool's own; each
 * cage keeps its own left-button flag from the forwarded events.
 */
#include "xMeshGlobalReshapeCPSelectionWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xMeshLabel.h"
#include "xReshapeRestriction.h"
#include "xVisualObjectProperty.h"

xMeshGlobalReshapeCPSelectionWidget::xMeshGlobalReshapeCPSelectionWidget() : xWidget(true) {
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::AddListener(this);
  Rebuild();
}

// Stops listening before the cages go, so no event can start a Rebuild while the tool is being
// taken down.
xMeshGlobalReshapeCPSelectionWidget::~xMeshGlobalReshapeCPSelectionWidget() {
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::RemoveListener(this);
  cages.clear();
}

void xMeshGlobalReshapeCPSelectionWidget::Rebuild() {
  // A cage released here takes its actors out of the views and, if a drag was under way, ends
  // interactive editing on its label.
  cages.clear();
  xDocument* document = GetDocument();
  if (document)
    for (xVisualObject* object : document->GetSelection()) {
      auto* label = dynamic_cast<xMeshLabel*>(object);
      if (label && !label->IsLocked() && xReshapeRestriction::IsEditableKind(label->GetKind()))
        cages.push_back(std::make_shared<xMeshGlobalReshapeCPWidget>(label, 0));
    }
  // The new cages add their actors only when a view event reaches them, so the views are updated
  // even if the list is now empty.
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

void xMeshGlobalReshapeCPSelectionWidget::OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int property) {
  // Locking decides whether a label may have a cage; other properties leave the cages and their
  // undo records alone.
  if (property == kPropertyLocked) Rebuild();
}

bool xMeshGlobalReshapeCPSelectionWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers,
                                                      xViewWidget* view, xWidgetHit*) {
  return ForwardToSubTools([&](xWidget& t) { return t.OnMouseMove(x, y, previousX, previousY, modifiers, view, nullptr); });
}

bool xMeshGlobalReshapeCPSelectionWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  return ForwardToSubTools([&](xWidget& t) { return t.OnLeftButtonDown(x, y, modifiers, view); });
}

bool xMeshGlobalReshapeCPSelectionWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  return ForwardToSubTools([&](xWidget& t) { return t.OnLeftButtonUp(x, y, modifiers, view); });
}

bool xMeshGlobalReshapeCPSelectionWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = true;
  // The cages get a move on the spot rather than a middle press, and the false result leaves the
  // press unclaimed.
  OnMouseMove(x, y, x, y, modifiers, view, nullptr);
  return false;
}

bool xMeshGlobalReshapeCPSelectionWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) {
  middlePressed = false;
  return false;
}

bool xMeshGlobalReshapeCPSelectionWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any = ForwardToSubTools([&](xWidget& t) { return t.OnKeyPress(keySymbol, modifiers, view); });
  // Redraws only if a cage used the key.
  if (any)
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
  return any;
}

bool xMeshGlobalReshapeCPSelectionWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any = ForwardToSubTools([&](xWidget& t) { return t.OnKeyRelease(keySymbol, modifiers, view); });
  if (any)
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
  return any;
}

void xMeshGlobalReshapeCPSelectionWidget::OnViewEvent(xViewWidget* view, int code) {
  ForwardToSubTools([&](xWidget& t) {
    t.OnViewEvent(view, code);
    // A view event is not claimed by a cage.
    return false;
  });
}
