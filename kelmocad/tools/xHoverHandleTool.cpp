/*
 * Offers every input to the handle first, and lets a pointer move place it only when the handle
 * did not take that move. A move or key the handle takes ends in a scene render. Any other move in
 * a view of kind 0 picks the mesh under the pointer and passes it to the dwell logic. Construction
 * and destruction pair the listener registration with the document state.
 */
#include "xHoverHandleTool.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xMeshLabel.h"
#include "xViewWidget.h"

xHoverHandleTool::xHoverHandleTool() : xWidget(true) {
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::AddListener(this);
}

xHoverHandleTool::~xHoverHandleTool() {
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::RemoveListener(this);
}

void xHoverHandleTool::RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

bool xHoverHandleTool::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                   xWidgetHit* hit) {
  const bool handled = xWidget::OnMouseMove(x, y, previousX, previousY, modifiers, view, hit);
  if (!view || view->GetKind() != 0) return handled;
  if (handled) {
    RenderViews();
    return true;
  }
  int position = -1;
  xMeshLabel* label = xHoverTransformHandle::PickedMeshLabel(&position);
  // A mesh that is not accepted never reaches Hover, so it neither takes the handle nor restarts
  // the dwell timer.
  if (!label || !Accepts(*label)) return false;
  handle.Hover(label, position);
  return false;
}

bool xHoverHandleTool::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any = xWidget::OnKeyPress(keySymbol, modifiers, view);
  if (any) RenderViews();
  return any;
}

bool xHoverHandleTool::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any = xWidget::OnKeyRelease(keySymbol, modifiers, view);
  if (any) RenderViews();
  return any;
}

void xHoverHandleTool::OnViewEvent(xViewWidget* view, int code) {
  ForwardToSubTools([&](xWidget& h) {
    h.OnViewEvent(view, code);
    return false;
  });
}
