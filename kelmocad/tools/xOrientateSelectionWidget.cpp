/*
 * Gives each eligible selected mesh a handle of its own and passes view input on to all of them.
 * The widget listens to the document state from construction to destruction. A change of the
 * objects, the selection or a lock ends in Rebuild, which drops every handle and makes new ones,
 * so no pointer to a handle should be kept across such an event. Input handlers go through
 * ForwardToHandles and report an event as handled when at least one handle took it.
 */
#include "xOrientateSelectionWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xMeshLabel.h"
#include "xMeshLabelOrientateWidget.h"
#include "xVisualObjectProperty.h"

#include <QObject>

// Registering alone would show nothing for a selection made before the tool opened, so the first
// Rebuild is called directly.
xOrientateSelectionWidget::xOrientateSelectionWidget() : xWidget(true) {
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::AddListener(this);
  Rebuild();
}

xOrientateSelectionWidget::~xOrientateSelectionWidget() {
  handles.clear();
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::RemoveListener(this);
}

QString xOrientateSelectionWidget::GetTitle() const { return QObject::tr("Orientate"); }

// Starts from an empty list, so a missing document leaves no handles. A selection of one free
// mesh, one locked mesh and one pin gives a single handle.
void xOrientateSelectionWidget::Rebuild() {
  handles.clear();
  if (xDocument* document = GetDocument())
    for (xVisualObject* object : document->GetSelection())
      if (auto* label = dynamic_cast<xMeshLabel*>(object); label && !label->IsLocked())
        handles.push_back(std::make_shared<xMeshLabelOrientateWidget>(label));
  // Runs even when no handle was made, so that the views also follow the removal of the last one.
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

template <class Call>
bool xOrientateSelectionWidget::ForwardToHandles(Call&& call) const {
  // A handle's call may rebuild the list (its release changes an object): hold them all.
  const auto held = handles;
  bool any = false;
  // The call stands left of the ||, so short-circuiting can't skip a handle: answers of false,
  // true, false still take three calls and give true.
  for (const auto& handle : held) any = call(*handle) || any;
  return any;
}

bool xOrientateSelectionWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers,
                                            xViewWidget* view, xWidgetHit*) {
  // The handles get a null hit in place of the one passed in, so they can't rely on it.
  const bool any = ForwardToHandles(
      [&](xMeshLabelOrientateWidget& h) { return h.OnMouseMove(x, y, previousX, previousY, modifiers, view, nullptr); });
  // Renders after every move, whatever the handles answered; the key handlers below render only
  // when one of them took the key.
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
  return any;
}

bool xOrientateSelectionWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // No selection change: the handles are the selection's.
  leftPressed = true;
  return ForwardToHandles([&](xMeshLabelOrientateWidget& h) { return h.OnLeftButtonDown(x, y, modifiers, view); });
}

bool xOrientateSelectionWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  return ForwardToHandles([&](xMeshLabelOrientateWidget& h) { return h.OnLeftButtonUp(x, y, modifiers, view); });
}

bool xOrientateSelectionWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = true;
  return ForwardToHandles([&](xMeshLabelOrientateWidget& h) { return h.OnRightButtonDown(x, y, modifiers, view); });
}

bool xOrientateSelectionWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = false;
  return ForwardToHandles([&](xMeshLabelOrientateWidget& h) { return h.OnRightButtonUp(x, y, modifiers, view); });
}

// Unlike the left and right buttons, the middle one sets no pressed flag here.
bool xOrientateSelectionWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  return ForwardToHandles([&](xMeshLabelOrientateWidget& h) { return h.OnMiddleButtonDown(x, y, modifiers, view); });
}

bool xOrientateSelectionWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  return ForwardToHandles([&](xMeshLabelOrientateWidget& h) { return h.OnMiddleButtonUp(x, y, modifiers, view); });
}

bool xOrientateSelectionWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any =
      ForwardToHandles([&](xMeshLabelOrientateWidget& h) { return h.OnKeyPress(keySymbol, modifiers, view); });
  if (any)
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
  return any;
}

bool xOrientateSelectionWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any =
      ForwardToHandles([&](xMeshLabelOrientateWidget& h) { return h.OnKeyRelease(keySymbol, modifiers, view); });
  if (any)
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
  return any;
}

bool xOrientateSelectionWidget::OnCameraInteraction(xViewWidget* view) {
  return ForwardToHandles([&](xMeshLabelOrientateWidget& h) { return h.OnCameraInteraction(view); });
}

void xOrientateSelectionWidget::OnViewEvent(xViewWidget* view, int code) {
  // ForwardToHandles needs a bool from each call; the false is a filler and the combined answer is
  // dropped.
  ForwardToHandles([&](xMeshLabelOrientateWidget& h) {
    h.OnViewEvent(view, code);
    return false;
  });
}

void xOrientateSelectionWidget::OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) { Rebuild(); }

void xOrientateSelectionWidget::OnSelectionChanged(IxObjectsChangeEvent*) { Rebuild(); }

// Other properties leave the handles in place, so changing one of them doesn't replace a handle in
// the middle of a drag.
void xOrientateSelectionWidget::OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int property) {
  if (property == kPropertyLocked) Rebuild();
}
