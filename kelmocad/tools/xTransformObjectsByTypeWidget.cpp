#include "xTransformObjectsByTypeWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xObject.h"
#include "xViewWidget.h"

#include <QObject>

namespace {

void RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

xTransformObjectsByTypeWidget::xTransformObjectsByTypeWidget(xObject* params)
    : xWidget(true), title(QObject::tr("Manipulate Objects")) {
  if (params) {
    objectKind = params->GetProperty("ObjectType").toInt();
    QVariant label;
    if (params->TryGetProperty("Label", label)) title = label.toString();
  }
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::AddListener(this);
  transformSelectionParams->ResetPivot.OnInvoke = [this] {
    if (auto* h = dynamic_cast<xMeshLabelTransformWidget*>(GetHandle())) h->ResetPivot();
  };
}

xTransformObjectsByTypeWidget::~xTransformObjectsByTypeWidget() {
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::RemoveListener(this);
  transformSelectionParams->ResetPivot.OnInvoke = nullptr;
}

bool xTransformObjectsByTypeWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers,
                                                xViewWidget* view, xWidgetHit* hit) {
  const bool handled = xWidget::OnMouseMove(x, y, previousX, previousY, modifiers, view, hit);
  if (!view || view->GetKind() != 0) return handled;
  if (handled) {
    RenderViews();
    return true;
  }
  int position = -1;
  xMeshLabel* label = xHoverTransformHandle::PickedMeshLabel(&position);
  if (!label || label->GetKind() != objectKind) return false;
  handle.Hover(label, position);
  return false;
}

bool xTransformObjectsByTypeWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any = xWidget::OnKeyPress(keySymbol, modifiers, view);
  if (any) RenderViews();
  return any;
}

bool xTransformObjectsByTypeWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  const bool any = xWidget::OnKeyRelease(keySymbol, modifiers, view);
  if (any) RenderViews();
  return any;
}

void xTransformObjectsByTypeWidget::OnViewEvent(xViewWidget* view, int code) {
  ForwardToSubTools([&](xWidget& h) {
    h.OnViewEvent(view, code);
    return false;
  });
}
