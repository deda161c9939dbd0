/*
 * Mouse and key events run through the base class first and are followed by a redraw, so the frame
 * shows what the handle has just moved. Hide and view events go to the handle directly. A widget
 * without a proxy has no handle, and each method tolerates that.
 */
#include "xProxyHandleWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

namespace {

void RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

xProxyHandleWidget::~xProxyHandleWidget() {
  // The handle was built on the proxy's raw pointer, so it is released first; the undo records go
  // while the proxy still exists.
  handle.reset();
  if (proxy) {
    if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(proxy.get());
    proxy->LeaveViews();
  }
}

void xProxyHandleWidget::SetProxy(std::shared_ptr<xMeshLabel> stand) {
  // Same order on replacement: the old handle is let go before the assignment can free its proxy.
  handle.reset();
  proxy = std::move(stand);
  if (proxy) handle = std::make_shared<xMeshLabelTransformWidget>(proxy.get(), 0, 0);
}

std::vector<std::shared_ptr<xWidget>> xProxyHandleWidget::GetSubTools() const {
  if (!handle) return {};
  return {handle};
}

bool xProxyHandleWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                     xWidgetHit*) {
  const bool handled = xWidget::OnMouseMove(x, y, previousX, previousY, modifiers, view, nullptr);
  // Redraws even when the move was not handled, unlike the key events.
  RenderViews();
  return handled;
}

bool xProxyHandleWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any = xWidget::OnKeyPress(keySymbol, modifiers, view);
  if (any) RenderViews();
  return any;
}

bool xProxyHandleWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any = xWidget::OnKeyRelease(keySymbol, modifiers, view);
  if (any) RenderViews();
  return any;
}

void xProxyHandleWidget::Hide() {
  if (proxy)
    if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(proxy->GetActor());
  if (handle) handle->Hide();
}

void xProxyHandleWidget::OnViewEvent(xViewWidget* view, int code) {
  if (proxy && code == 2 && view && view->GetKind() == 0) view->AddPropPlain(proxy->GetActor(), 0);
  if (handle) handle->OnViewEvent(view, code);
}
