/*
 * Hosts one of two shrinking sub-tools over a shared list of crown shrinks and swaps them on
 * request. The list is read once from the reconstruction, and both sub-tools work on it through a
 * pointer, so it must outlive them and keep its order. A swap ends the old sub-tool, empties the
 * shrinks and only then builds the new one, telling the input mode before and after. Mouse moves
 * and view events are passed down to the current sub-tool.
 */
#include "xCrownBridgeShrinkingWidget.h"

#include "xCADRuntime.h"
#include "xCrownBridgeFullShrinkingWidget.h"
#include "xCrownBridgePartialShrinkingWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xCrownShrink.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"

xCrownBridgeShrinkingWidget::xCrownBridgeShrinkingWidget(xObject* params)
    : xWidget(true),
      reconstruction(dynamic_cast<xCrownBridgeReconstruction*>(
          params ? vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction") : nullptr)) {
  // Without a crown-and-bridge reconstruction the list stays empty, and the tool opens on the full
  // way.
  if (reconstruction) shrinks = reconstruction->GetCrownShrinkList();
  crownBridgeShrinkingParams->FullShrink.OnInvoke = [this] { SetShrinkMode(false); };
  crownBridgeShrinkingParams->PartialShrink.OnInvoke = [this] { SetShrinkMode(true); };
  // Partial parts are made and dropped for all shrinks at once: the last stands for all.
  MakeSubTool(!shrinks.empty() && shrinks.back()->Secondary != nullptr);
}

// The sub-tool holds a pointer to shrinks, so it is ended while that list still exists.
xCrownBridgeShrinkingWidget::~xCrownBridgeShrinkingWidget() { subTool.reset(); }

void xCrownBridgeShrinkingWidget::MakeSubTool(bool partialMode) {
  partial = partialMode;
  if (partial)
    subTool = std::make_shared<xCrownBridgePartialShrinkingWidget>(&shrinks, ToothNames(), Refusals());
  else
    subTool = std::make_shared<xCrownBridgeFullShrinkingWidget>(&shrinks, ToothNames(), Refusals());
  crownBridgeShrinkingParams->FullShrink.state = !partial;
  crownBridgeShrinkingParams->PartialShrink.state = partial;
}

// Adds one entry per shrink even when no tooth is found, so that index i here, in Refusals and in
// shrinks means the same crown.
std::vector<QString> xCrownBridgeShrinkingWidget::ToothNames() const {
  std::vector<QString> names;
  for (const xCrownShrink* shrink : shrinks) {
    const xToothInfo* tooth = reconstruction ? reconstruction->FindToothOfShrink(shrink) : nullptr;
    names.push_back(tooth ? tooth->GetFDIName() : QString());
  }
  return names;
}

std::vector<QString> xCrownBridgeShrinkingWidget::Refusals() const {
  std::vector<QString> refusals;
  for (const xCrownShrink* shrink : shrinks) {
    const xToothInfo* tooth = reconstruction ? reconstruction->FindToothOfShrink(shrink) : nullptr;
    refusals.push_back(tooth ? reconstruction->UnclosedCrownRefusal(tooth->GetId()) : QString());
  }
  return refusals;
}

void xCrownBridgeShrinkingWidget::SetShrinkMode(bool partialMode) {
  const bool existed = subTool != nullptr;
  // Moving the pointer out first makes GetParameterObjects list only this tool's own controls
  // during the notification.
  if (existed) {
    // The panel lets go of the way's controls while their parameter objects still live.
    const std::shared_ptr<xWidget> old = std::move(subTool);
    if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
  }
  // The former way has been let go by now, so results and partial parts are not taken from under
  // it.
  for (xCrownShrink* shrink : shrinks) {
    shrink->ResetShrinkResult();
    shrink->RemovePartialShrink();
  }
  MakeSubTool(partialMode);
  if (!existed) return;
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

xWidget::ParameterList xCrownBridgeShrinkingWidget::GetParameterObjects() const {
  ParameterList list{{GetTitle(), crownBridgeShrinkingParams.get()}};
  if (subTool)
    for (const auto& entry : subTool->GetParameterObjects()) list.push_back(entry);
  return list;
}

bool xCrownBridgeShrinkingWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers,
                                              xViewWidget* view, xWidgetHit* hit) {
  // A new hover: the way's editors compete afresh.
  if (!leftPressed && !rightPressed) GetHitRecord().Reset();
  (void)hit;
  // The caller's hit is ignored and this tool's own record goes down instead; while the left or
  // right button is held it keeps its earlier content.
  return xWidget::OnMouseMove(x, y, previousX, previousY, modifiers, view, &GetHitRecord());
}

std::vector<std::shared_ptr<xWidget>> xCrownBridgeShrinkingWidget::GetSubTools() const {
  if (!subTool) return {};
  return {subTool};
}

void xCrownBridgeShrinkingWidget::OnViewEvent(xViewWidget* view, int code) {
  if (subTool) subTool->OnViewEvent(view, code);
}
