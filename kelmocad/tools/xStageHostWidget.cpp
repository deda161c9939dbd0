/*
 * Relays parameter queries, pointer moves and view events to one replaceable stage. Without a
 * stage it answers with an empty list or false. The button state decides whether a move hit-tests
 * afresh, and the stage then acts on the host's own hit record, not the caller's.
 */
#include "xStageHostWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xInputMode.h"

#include <QMetaObject>

#include <utility>

xStageHostWidget::xStageHostWidget() : xWidget(true) {}

xStageHostWidget::~xStageHostWidget() = default;

void xStageHostWidget::ReplaceStage(std::shared_ptr<xWidget> stage, bool notify) {
  // The local reference keeps the old stage alive through both notifications below; without notify
  // it is released at the early return.
  const std::shared_ptr<xWidget> old = std::move(subTool);
  subTool = std::move(stage);
  if (!notify) return;
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

void xStageHostWidget::RebuildLater(std::function<void()> rebuild) {
  // Queued delivery waits for the event loop even on the same thread; a direct call would run
  // rebuild inside the running action.
  QMetaObject::invokeMethod(deferred.get(), std::move(rebuild), Qt::QueuedConnection);
}

xWidget::ParameterList xStageHostWidget::GetParameterObjects() const {
  return subTool ? subTool->GetParameterObjects() : ParameterList{};
}

bool xStageHostWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                   xWidgetHit* hit) {
  (void)hit;
  if (!subTool) return false;
  xWidgetHit& record = GetHitRecord();
  // While a button is held the record keeps its earlier hit, so a drag stays on what it started
  // on.
  if (!leftPressed && !rightPressed && !middlePressed) {
    record.Reset();
    subTool->HitTest(x, y, modifiers, view, &record);
  }
  return subTool->OnMouseMove(x, y, previousX, previousY, modifiers, view, &record);
}

bool xStageHostWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = true;
  return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
}

bool xStageHostWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = false;
  return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
}

void xStageHostWidget::OnViewEvent(xViewWidget* view, int code) {
  if (subTool) subTool->OnViewEvent(view, code);
}

std::vector<std::shared_ptr<xWidget>> xStageHostWidget::GetSubTools() const {
  if (!subTool) return {};
  return {subTool};
}
