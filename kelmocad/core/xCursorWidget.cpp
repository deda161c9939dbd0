/*
 * Turns mouse events into highlight, press and drag calls on the slice indicators of the view
 * under the pointer. Hovering records the indicators and the hotspot; while the button is down the
 * hotspot is no longer searched for, so a drag stays with the one hovered before the press.
 * Releasing ends the drag.
 */
#include "xCursorWidget.h"

#include "x2DSliceIndicators.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xViewWidget.h"

#include <algorithm>

namespace {

void RenderAll() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

bool xCursorWidget::OnMouseMove(int x, int y, int, int, int, xViewWidget* view, xWidgetHit*) {
  // Views without slice indicators fail the cast. Reaching one during a drag drops the indicators,
  // and the drag does not resume before a release and a new hover.
  auto* viewIndicators = dynamic_cast<x2DSliceIndicators*>(view);
  if (!viewIndicators) {
    if (indicators) {
      indicators->ResetHighlight();
      indicators = nullptr;
      RenderAll();
    }
    return false;
  }
  if (leftPressed) {
    xInputMode* mode = GetInputMode();
    xWidget* pick = mode ? mode->GetPickWidget() : nullptr;
    if (hotspot == -1 || !pick || !indicators) return false;
    double point[3];
    pick->GetPickPosition(point);
    if (dragStarted) {
      indicators->OnHotspotDrag(hotspot, lastPoint, point);
      std::copy(point, point + 3, lastPoint);
      RenderAll();
      return true;
    }
    // The first picked point becomes the base that the next move is measured from.
    std::copy(point, point + 3, lastPoint);
    indicators->OnHotspotPress(hotspot, lastPoint);
    dragStarted = true;
    return true;
  }
  hotspot = -1;
  if (viewIndicators->HitTest(x, y, hotspot)) {
    if (indicators) indicators->ResetHighlight();
    indicators = viewIndicators;
    indicators->Highlight(hotspot);
    RenderAll();
    return true;
  }
  if (indicators) {
    indicators->ResetHighlight();
    indicators = nullptr;
    RenderAll();
  }
  return false;
}

bool xCursorWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  // Runs the move code at once, so a press on a highlighted hotspot reaches OnHotspotPress without
  // waiting for a move.
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xCursorWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  dragStarted = false;
  hotspot = -1;
  return false;
}

// Another view's indicators are ignored, so closing one view leaves a hover elsewhere alone.
void xCursorWidget::ForgetIndicators(const x2DSliceIndicators* gone) {
  if (!gone || indicators != gone) return;
  indicators = nullptr;
  hotspot = -1;
  dragStarted = false;
}

void xCursorWidget::ForgetIndicatorsEverywhere(const x2DSliceIndicators* gone) {
  xInputMode* mode = GetInputMode();
  if (auto* cursor = mode ? dynamic_cast<xCursorWidget*>(mode->GetCursorWidget()) : nullptr) cursor->ForgetIndicators(gone);
}
