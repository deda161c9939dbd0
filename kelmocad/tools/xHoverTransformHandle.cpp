/*
 * Keeps one transform widget, the address of its mesh label and that label's document position in
 * step, with a timer that decides when another mesh may take over. Hover sets all of them together
 * and Drop clears them together, so position -1 means no handle.
 */
#include "xHoverTransformHandle.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xPickWidget.h"

namespace {

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

}  // namespace

xMeshLabel* xHoverTransformHandle::PickedMeshLabel(int* position) {
  xInputMode* mode = GetInputMode();
  auto* pick = mode ? dynamic_cast<xPickWidget*>(mode->GetPickWidget()) : nullptr;
  return pick ? pick->GetEventPickMeshLabel(position) : nullptr;
}

void xHoverTransformHandle::Hover(xMeshLabel* label, int position) {
  if (!label) return;
  if (position == currentIndex) {
    dwell.restart();
    return;
  }
  if (position == -1) return;
  // The time counts from the last move over the current mesh: a neighbour hovered 300 ms later is
  // ignored, one hovered at 501 ms takes the handle.
  if (dwell.elapsed() > DwellMs || currentIndex == -1) {
    currentIndex = position;
    handled = label;
    handles.clear();
    handles.push_back(std::make_shared<xMeshLabelTransformWidget>(label, 0, 0));
    UpdateViews();
    dwell.restart();
  }
}

bool xHoverTransformHandle::Drop() {
  if (handles.empty() && currentIndex == -1) return false;
  handles.clear();
  handled = nullptr;
  currentIndex = -1;
  UpdateViews();
  return true;
}

bool xHoverTransformHandle::DropIfGone() {
  if (!handled) return false;
  xDocument* document = GetDocument();
  if (document) {
    for (const auto& object : document->GetObjects()) {
      // Only addresses are compared, since the label may already be destroyed.
      if (object.get() == handled) return false;
    }
  }
  return Drop();
}

std::vector<std::shared_ptr<xWidget>> xHoverTransformHandle::AsSubTools() const {
  return {handles.begin(), handles.end()};
}
