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
};

}  // namespace

xWidget::xWidget(bool undo) {
  if (undo)
    if (xUndoManager* undoManager = GetUndoManager())
      undoManager->AddUndoGroup(this, new xWidgetUndo, "Widget", 0);
  if (xInputMode* mode = GetInputMode()) static_cast<xInteractorSource*>(mode)->AddListener(this);
}

xWidget::~xWidget() {
  if (xInputMode* mode = GetInputMode()) static_cast<xInteractorSource*>(mode)->RemoveListener(this);
  if (xUndoManager* undoManager = GetUndoManager()) undoManager->RemoveUndoOf(this);
}

bool xWidget::OnMouseMove(int, int, int, int, int, xViewWidget*, bool) { return false; }
bool xWidget::OnButtonHeld(int, int, int, xViewWidget*) { return false; }
bool xWidget::OnLeftButtonDown(int, int, int, xViewWidget*) { return false; }
bool xWidget::OnLeftButtonUp(int, int, int, xViewWidget*) { return false; }
bool xWidget::OnRightButtonDown(int, int, int, xViewWidget*) { return false; }
bool xWidget::OnRightButtonUp(int, int, int, xViewWidget*) { return false; }
bool xWidget::OnMiddleButtonDown(int, int, int, xViewWidget*) { return false; }
bool xWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) { return false; }
bool xWidget::OnMouseWheel(int, int, xViewWidget*) { return false; }
bool xWidget::OnKeyPress(const char*, int, xViewWidget*) { return false; }
bool xWidget::OnKeyRelease(const char*, int, xViewWidget*) { return false; }
void xWidget::OnCameraInteraction(xViewWidget*) {}

void xWidget::OnInteractorStart(xViewWidget* view) {
  cameraInteraction = true;
  OnCameraInteraction(view);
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
  if (leftPressed || rightPressed) return record.owner;
  record.Reset();
  for (xWidget* tool : subTools)
    if (tool) tool->HitTest(x, y, modifiers, view, &record);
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
