/*
 * Runs the bridge connectors tool as a two-state machine over one reconstruction. The constructor
 * reads the stored mode, makes the check boxes and calls SetUpMode, which creates the helpers of
 * the current mode: one editor per connector, or a single contour editor. ModifyConnectors and
 * DefineConnectors drop the helpers of the mode being left, store the new flag and call SetUpMode
 * again. Pointer and view events go to whichever helpers exist, so the handlers need no mode test
 * of their own. The pressed flags set by the button handlers decide whether a mouse move may pick
 * a new hover target.
 */
#include "xCrownBridgeConnectorsWidget.h"

#include "xCADRuntime.h"
#include "xCrownBridgeConnectorWidget.h"
#include "xCrownBridgeConnectorsModifyWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xCrownConnector.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xReconstructionParam.h"
#include "xRunWithProgress.h"

#include <utility>

namespace {

// A missing crown gives an empty name, so a box label can read "left-" or "-right" instead of the
// code dereferencing null.
QString CrownName(const xMeshLabel* crown) { return crown ? crown->GetName() : QString(); }

}  // namespace

// The cast gives null when the parameter names another kind of reconstruction. The button hooks
// are installed even then, but the tool has no check boxes and no editors.
xCrownBridgeConnectorsWidget::xCrownBridgeConnectorsWidget(xObject* params)
    : xWidget(true),
      reconstruction(dynamic_cast<xCrownBridgeReconstruction*>(
          vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"))) {
  crownBridgeConnectorsParams->ApplyCrossSection.OnInvoke = [this] { ApplyCrossSection(); };
  crownBridgeConnectorsParams->ModifyConnectors.OnInvoke = [this] { ModifyConnectors(); };
  crownBridgeConnectorsModifyParams->DefineConnectors.OnInvoke = [this] { DefineConnectors(); };
  if (!reconstruction) return;
  mode = reconstruction->IsConnectorsModify() ? 1 : 0;
  const std::vector<xCrownConnector*> connectors = reconstruction->GetConnectors();
  // The sliders show what the connectors were made with, not the factory defaults.
  if (!connectors.empty() && connectors.front()) {
    // Only the first connector is consulted: with an empty list, or a null first entry, the
    // sliders keep the values they were constructed with.
    crownBridgeConnectorsParams->Width.Set(connectors.front()->MajorAxis);
    crownBridgeConnectorsParams->Height.Set(connectors.front()->MinorAxis);
  }
  for (xCrownConnector* connector : connectors) {
    if (!connector) continue;
    AddConnector(CrownName(connector->GetLeftCrown()), CrownName(connector->GetRightCrown()), connector->IsEnabled(),
                 [this, connector](bool on) { SetConnectorEnabled(connector, on); });
  }
  // Comes last because it depends on the mode read above; false keeps the tool from announcing a
  // state change while it is still being constructed.
  SetUpMode(false);
}

xCrownBridgeConnectorsWidget::~xCrownBridgeConnectorsWidget() {
  // The editors of both modes were given raw pointers to the parameter objects, so they are
  // released while those objects still exist.
  editors.clear();
  modifyEditor.reset();
}

xWidget::ParameterList xCrownBridgeConnectorsWidget::GetParameterObjects() const {
  if (mode == 1) return {{GetTitle(), crownBridgeConnectorsModifyParams.get()}};
  ParameterList list{{GetTitle(), crownBridgeConnectorsParams.get()}};
  // With three connectors the list reads "Connectors", "Enabled", "Append", "Append"; without
  // connectors only the cross-section group remains.
  for (const auto& box : connectorSwitches)
    list.emplace_back(box == connectorSwitches.front() ? QObject::tr("Enabled") : QStringLiteral("Append"), box.get());
  return list;
}

xCheckboxParam* xCrownBridgeConnectorsWidget::AddConnector(const QString& left, const QString& right, bool enabled,
                                                           std::function<void(bool)> apply) {
  auto box = std::make_shared<xCheckboxParam>();
  box->Value.Set(enabled);
  box->Value.label = left + QStringLiteral("-") + right;
  // Without `apply` no hook is installed, and the box changes nothing but its own value. The
  // second argument of the change signal is dropped.
  if (apply) box->Value.OnChanged = [apply = std::move(apply)](bool value, bool) { apply(value); };
  connectorSwitches.push_back(box);
  return box.get();
}

// The pointer serves only as a lookup key and is not dereferenced. Null finds nothing, because
// SetUpMode stores no editor under a null connector.
xCrownBridgeConnectorWidget* xCrownBridgeConnectorsWidget::GetEditor(const xCrownConnector* connector) const {
  const auto found = editors.find(connector);
  return found == editors.end() ? nullptr : found->second.get();
}

// Walks the reconstruction's connector list rather than the hash map, so the editors come out in
// connector order instead of an unspecified one. In the modify mode the map is empty and so is the
// result.
std::vector<xCrownBridgeConnectorWidget*> xCrownBridgeConnectorsWidget::Editors() const {
  std::vector<xCrownBridgeConnectorWidget*> list;
  if (!reconstruction) return list;
  for (xCrownConnector* connector : reconstruction->GetConnectors())
    if (xCrownBridgeConnectorWidget* editor = GetEditor(connector)) list.push_back(editor);
  return list;
}

template <class Call>
bool xCrownBridgeConnectorsWidget::ForEachEditor(Call&& call) const {
  bool consumed = false;
  // The call stands to the left of ||, so an editor that consumes the event does not short-circuit
  // the ones after it. Swapping the operands would leave later editors without their press or
  // release.
  for (xCrownBridgeConnectorWidget* editor : Editors()) consumed = call(*editor) || consumed;
  return consumed;
}

// Builds the helpers for the current `mode`; callers set `mode` and drop the old helpers first.
// `notify` is true only for a mode switch by the user.
void xCrownBridgeConnectorsWidget::SetUpMode(bool notify) {
  if (!reconstruction) return;
  if (mode == 0) {
    for (xCrownConnector* connector : reconstruction->GetConnectors()) {
      if (!connector) continue;
      auto editor = std::make_shared<xCrownBridgeConnectorWidget>(crownBridgeConnectorsParams.get(), connector);
      // The enabled flag lives in the connector, so a new editor takes it over from there; this is
      // how a switched-off connector stays off after a round trip through the modify mode.
      editor->SetEnabled(connector->IsEnabled());
      editors[connector] = std::move(editor);
    }
    // Each connector keeps its own cross-section: the sliders only apply on request.
    RunTaskWithProgressDialog(
        [this] {
          // Runs after the loop above has filled the map, since Editors() returns only connectors
          // that already have an editor.
          for (xCrownBridgeConnectorWidget* editor : Editors()) editor->RebuildOwn();
        },
        QObject::tr("Initialize Connectors"));
  } else {
    modifyEditor = std::make_unique<xCrownBridgeConnectorsModifyWidget>(reconstruction,
                                                                         crownBridgeConnectorsModifyParams.get());
  }
  if (!notify) return;
  // GetParameterObjects returns a different list after a mode switch, so the tool state is
  // announced as changed before the views are updated.
  if (xInputMode* input = GetInputMode()) input->FireToolStateChanged(nullptr);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

void xCrownBridgeConnectorsWidget::ApplyCrossSection() {
  // Both sliders are read once, before the task starts, so every connector is rebuilt with the
  // same pair. The task borrows these locals by reference and so has to finish before this method
  // returns.
  const float width = crownBridgeConnectorsParams->Width.GetValue();
  const float height = crownBridgeConnectorsParams->Height.GetValue();
  RunTaskWithProgressDialog(
      [&] {
        for (xCrownBridgeConnectorWidget* editor : Editors()) editor->Rebuild(width, height, false);
      },
      QObject::tr("Update Connectors"));
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void xCrownBridgeConnectorsWidget::ModifyConnectors() {
  // Makes a repeated invocation harmless: once the mode is 1, the existing contour editor is not
  // replaced.
  if (mode != 0 || !reconstruction) return;
  mode = 1;
  // From here GetEditor returns null for every connector and ForEachEditor has nothing to visit,
  // so only the contour editor created by SetUpMode receives the pointer.
  editors.clear();
  reconstruction->SetConnectorsModify(true);
  SetUpMode(true);
}

void xCrownBridgeConnectorsWidget::DefineConnectors() {
  // Outside the modify mode there is nothing to leave, so the action only redraws and keeps the
  // current editors.
  if (mode != 1 || !reconstruction) {
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
    return;
  }
  mode = 0;
  reconstruction->SetConnectorsModify(false);
  modifyEditor.reset();
  SetUpMode(true);
}

void xCrownBridgeConnectorsWidget::SetConnectorEnabled(xCrownConnector* connector, bool on) {
  connector->SetEnabled(on);
  // There is no editor in the modify mode; the flag stored in the connector is then picked up when
  // SetUpMode next creates the editors.
  if (xCrownBridgeConnectorWidget* editor = GetEditor(connector)) editor->SetEnabled(on);
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

bool xCrownBridgeConnectorsWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers,
                                               xViewWidget* view, xWidgetHit*) {
  xWidgetHit& record = GetHitRecord();
  // Hover is picked afresh only while no button is held. During a drag the record keeps the last
  // hit, so the pointer passing over another handle does not change it. Reset has to come first,
  // because all editors compete through this one record.
  if (!leftPressed && !rightPressed && !middlePressed) {
    record.Reset();
    ForEachEditor([&](xCrownBridgeConnectorWidget& e) { return e.HitTest(x, y, modifiers, view, &record); });
  }
  // A second pass, because the winner is known only once every editor has been hit-tested.
  bool consumed = ForEachEditor([&](xCrownBridgeConnectorWidget& e) {
    return e.OnMouseMove(x, y, previousX, previousY, modifiers, view, &record);
  });
  // The contour editor gets no hit record. It is called before || so that it sees the move even if
  // `consumed` is already true.
  if (modifyEditor) consumed = modifyEditor->OnMouseMove(x, y, previousX, previousY, modifiers, view, nullptr) || consumed;
  return consumed;
}

bool xCrownBridgeConnectorsWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set before the event is passed on and whether or not a handle was hit, so hover picking also
  // pauses during a camera drag.
  leftPressed = true;
  // A press on a handle starts its drag: the camera must not move with it.
  bool consumed =
      ForEachEditor([&](xCrownBridgeConnectorWidget& e) { return e.OnLeftButtonDown(x, y, modifiers, view); });
  if (modifyEditor) consumed = modifyEditor->OnLeftButtonDown(x, y, modifiers, view) || consumed;
  return consumed;
}

bool xCrownBridgeConnectorsWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  ForEachEditor([&](xCrownBridgeConnectorWidget& e) { return e.OnLeftButtonUp(x, y, modifiers, view); });
  if (modifyEditor) modifyEditor->OnLeftButtonUp(x, y, modifiers, view);
  // The release goes to all helpers but is reported as not consumed, whatever they answer; the
  // right and middle button handlers do the same for press and release.
  return false;
}

bool xCrownBridgeConnectorsWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = true;
  ForEachEditor([&](xCrownBridgeConnectorWidget& e) { return e.OnRightButtonDown(x, y, modifiers, view); });
  if (modifyEditor) modifyEditor->OnRightButtonDown(x, y, modifiers, view);
  return false;
}

bool xCrownBridgeConnectorsWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = false;
  ForEachEditor([&](xCrownBridgeConnectorWidget& e) { return e.OnRightButtonUp(x, y, modifiers, view); });
  if (modifyEditor) modifyEditor->OnRightButtonUp(x, y, modifiers, view);
  return false;
}

bool xCrownBridgeConnectorsWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = true;
  ForEachEditor([&](xCrownBridgeConnectorWidget& e) { return e.OnMiddleButtonDown(x, y, modifiers, view); });
  if (modifyEditor) modifyEditor->OnMiddleButtonDown(x, y, modifiers, view);
  return false;
}

bool xCrownBridgeConnectorsWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = false;
  ForEachEditor([&](xCrownBridgeConnectorWidget& e) { return e.OnMiddleButtonUp(x, y, modifiers, view); });
  if (modifyEditor) modifyEditor->OnMiddleButtonUp(x, y, modifiers, view);
  return false;
}

bool xCrownBridgeConnectorsWidget::OnCameraInteraction(xViewWidget* view) {
  return modifyEditor && modifyEditor->OnCameraInteraction(view);
}

void xCrownBridgeConnectorsWidget::OnViewEvent(xViewWidget* view, int code) {
  for (xCrownBridgeConnectorWidget* editor : Editors()) editor->OnViewEvent(view, code);
  if (modifyEditor) modifyEditor->OnViewEvent(view, code);
}
