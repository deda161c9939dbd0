#include "xWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xUndoData.h"
#include "xUndoManager.h"
#include "xVisualObject.h"

namespace {

// The record of a tool's first group: it changes nothing; it only marks the group as the tool's.
class xWidgetUndo : public xUndoData {
 public:
  void Undo() override {}
  void Redo() override {}
  bool ChangesDocument() const override { return false; }
};

}  // namespace

xWidget::xWidget(bool undo) {
  if (undo) AddToolUndoMark();
  if (xInputMode* mode = GetInputMode()) static_cast<xInteractorSource*>(mode)->AddListener(this);
}

void xWidget::AddToolUndoMark() {
  if (xUndoManager* undoManager = GetUndoManager()) undoManager->AddUndoGroup(this, new xWidgetUndo, "Widget", 0);
}

xWidget::~xWidget() {
  if (xInputMode* mode = GetInputMode()) static_cast<xInteractorSource*>(mode)->RemoveListener(this);
  if (xUndoManager* undoManager = GetUndoManager()) undoManager->RemoveUndoOf(this);
}

namespace {

// The entry of `tools` that is `tool`; none when it is not (or no longer) in the list.
std::shared_ptr<xWidget> Find(const std::vector<std::shared_ptr<xWidget>>& tools, const xWidget* tool) {
  for (const std::shared_ptr<xWidget>& t : tools)
    if (tool && t.get() == tool) return t;
  return nullptr;
}

}  // namespace

bool xWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view, xWidgetHit* hit) {
  const std::vector<std::shared_ptr<xWidget>> tools = GetSubTools();
  if (tools.size() <= 1)
    return Forward(tools, [&](xWidget& t) { return t.OnMouseMove(x, y, previousX, previousY, modifiers, view, hit); });
  std::vector<xWidget*> candidates;
  candidates.reserve(tools.size());
  for (const std::shared_ptr<xWidget>& t : tools) candidates.push_back(t.get());
  // Held by `owner` for the call, so a sub-tool dropped inside its own handler finishes it.
  const std::shared_ptr<xWidget> owner = Find(tools, ElectUnderPointer(candidates, x, y, modifiers, view, hitRecord));
  return owner && owner->OnMouseMove(x, y, previousX, previousY, modifiers, view, &hitRecord);
}

std::vector<std::shared_ptr<xWidget>> xWidget::GetCurrentSubTools() const {
  std::vector<std::shared_ptr<xWidget>> tools = GetSubTools();
  if (tools.size() <= 1) return tools;
  if (std::shared_ptr<xWidget> owner = Find(tools, hitRecord.owner)) return {owner};
  return {};
}

bool xWidget::OnMouseHold(int, int, int, xViewWidget*) { return false; }

bool xWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  return ForwardToCurrentSubTools([&](xWidget& t) { return t.OnLeftButtonDown(x, y, modifiers, view); });
}

bool xWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  return ForwardToCurrentSubTools([&](xWidget& t) { return t.OnLeftButtonUp(x, y, modifiers, view); });
}

bool xWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = true;
  return ForwardToCurrentSubTools([&](xWidget& t) { return t.OnRightButtonDown(x, y, modifiers, view); });
}

bool xWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = false;
  return ForwardToCurrentSubTools([&](xWidget& t) { return t.OnRightButtonUp(x, y, modifiers, view); });
}

bool xWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middleHeld = true;
  return ForwardToCurrentSubTools([&](xWidget& t) { return t.OnMiddleButtonDown(x, y, modifiers, view); });
}

bool xWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middleHeld = false;
  return ForwardToCurrentSubTools([&](xWidget& t) { return t.OnMiddleButtonUp(x, y, modifiers, view); });
}

bool xWidget::OnMouseWheel(double delta, int modifiers, xViewWidget* view) {
  return ForwardToCurrentSubTools([&](xWidget& t) { return t.OnMouseWheel(delta, modifiers, view); });
}

bool xWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  return ForwardToCurrentSubTools([&](xWidget& t) { return t.OnKeyPress(keySymbol, modifiers, view); });
}

bool xWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  return ForwardToCurrentSubTools([&](xWidget& t) { return t.OnKeyRelease(keySymbol, modifiers, view); });
}

bool xWidget::OnCameraInteraction(xViewWidget* view) {
  return ForwardToSubTools([&](xWidget& t) { return t.OnCameraInteraction(view); });
}

void xWidget::OnReserved1(void* argument) {
  ForwardToCurrentSubTools([&](xWidget& t) {
    t.OnReserved1(argument);
    return false;
  });
}

void xWidget::OnReserved2(void* argument) {
  ForwardToCurrentSubTools([&](xWidget& t) {
    t.OnReserved2(argument);
    return false;
  });
}

void xWidget::OnInteractorStart(xViewWidget* view) {
  cameraInteraction = true;
  // Whether a drag was cancelled changes nothing here: the camera moves either way.
  (void)OnCameraInteraction(view);
}

void xWidget::OnInteractorEnd(xViewWidget*) { cameraInteraction = false; }

void xWidget::SetEnabled(bool on) {
  if (on == enabled) return;
  enabled = on;
  if (on)
    Show();
  else
    Hide();
}

xWidget* xWidget::ElectUnderPointer(const std::vector<xWidget*>& subTools, int x, int y, int modifiers,
                                    xViewWidget* view, xWidgetHit& record) const {
  if (leftPressed || rightPressed || middleHeld) return record.owner;
  record.Reset();
  for (xWidget* tool : subTools)
    if (tool) tool->HitTest(x, y, modifiers, view, &record);
  // Only the owner hears of the motion: a loser's earlier highlight would else stay lit.
  for (xWidget* tool : subTools)
    if (tool && tool != record.owner) tool->ClearHover();
  return record.owner;
}

void xWidget::SetObjectOpacity(xVisualObject* object, double opacity) {
  if (!object) return;
  object->SetOpacity(opacity, false, nullptr);
  if (xDocumentState* state = GetDocumentState()) state->FireObjectPropertyChanged(nullptr, object, 3);
}

void xWidget::SetObjectVisible(xVisualObject* object, bool visible) {
  if (!object) return;
  object->SetVisible(visible, false, nullptr);
  if (xDocumentState* state = GetDocumentState()) state->FireObjectPropertyChanged(nullptr, object, 2);
}

void xWidget::SetObjectPickable(xVisualObject* object, bool pickable) {
  if (object) object->SetPickable(pickable, false);
}

void xWidget::SetObjectRenderOverlay(xVisualObject* object, bool overlay) {
  if (object) object->SetRenderOverlay(overlay);
}
