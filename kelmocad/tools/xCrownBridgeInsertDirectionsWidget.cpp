/*
 * Gathers the insertion direction arrows of a reconstruction into one tool, with one
 * xInsertDirectionWidget per direction object. Input events, visibility changes and view events
 * are passed on to these widgets, which do the actual work. What this class adds is shared state:
 * the button flags and a single hit record decide which arrow the pointer is on, and one undo
 * group spans a change made to all arrows. Without a reconstruction the list stays empty and the
 * forwarding does nothing.
 */
#include "xCrownBridgeInsertDirectionsWidget.h"

#include "xCADRuntime.h"
#include "xInsertDirectionWidget.h"
#include "xObject.h"
#include "xReconstruction.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xViewLayout.h"

#include <QObject>

xCrownBridgeInsertDirectionsWidget::xCrownBridgeInsertDirectionsWidget(xObject* bag)
    : xWidget(true), params(std::make_unique<xCrownBridgeInsertDirectionsParams>()) {
  params->SetInsertDirectionFromView.OnInvoke = [this] { SetAllDirectionsFromView(); };
  // The reconstruction is borrowed through the parameter bag, and the optional entries after it
  // keep their defaults when absent; the bone type then goes out as -1.
  reconstruction = vl::cad::AddressFromParam<xReconstruction>(bag, "Reconstruction");
  int boneType = -1;
  if (bag && bag->HasProperty("BoneType")) boneType = bag->GetProperty("BoneType").toInt();
  if (bag && bag->HasProperty("EnableSubParams")) subParams = bag->GetProperty("EnableSubParams").toBool();
  if (!reconstruction) return;
  showPreview = reconstruction->ShowUndercutPreview();
  // Null entries are skipped, so positions in widgets need not match those in the returned list.
  for (xVisualObject* object : reconstruction->GetInsertDirectionObjects(boneType))
    if (object)
      widgets.push_back(std::make_unique<xInsertDirectionWidget>(object, showPreview, false, true, true, 10.0f, 1.0f));
}

xCrownBridgeInsertDirectionsWidget::~xCrownBridgeInsertDirectionsWidget() {
  // In order, before the base withdraws the tool's own records.
  for (auto& widget : widgets) widget.reset();
}

// Sets every arrow from the current 3D view inside one undo group, so a single undo brings all of
// them back. Without an undo manager nothing is changed at all.
void xCrownBridgeInsertDirectionsWidget::SetAllDirectionsFromView() {
  xViewLayout* layout = GetViewLayout();
  xUndoManager* undo = GetUndoManager();
  // Without a 3D view no arrow changes, so no empty step is left in the history.
  if (!layout || !layout->Get3DView() || !undo) return;
  undo->BeginGroup(xInsertDirectionWidget::kUndoName, xUndoStack::kRefreshRender);
  for (const auto& widget : widgets) widget->SetDirectionFromView(true);
  undo->EndGroup();
}

QString xCrownBridgeInsertDirectionsWidget::GetTitle() const { return QObject::tr("Append"); }

// The arrows' own parameters are listed only if the caller enabled them and there are at least two
// arrows. With one arrow the panel shows just this tool's group.
xWidget::ParameterList xCrownBridgeInsertDirectionsWidget::GetParameterObjects() const {
  ParameterList list{{GetTitle(), params.get()}};
  if (subParams && widgets.size() >= 2)
    for (const auto& widget : widgets)
      for (const auto& entry : widget->GetParameterObjects()) list.push_back(entry);
  return list;
}

// The hit passed in is ignored; the arrows share this tool's own record instead.
bool xCrownBridgeInsertDirectionsWidget::OnMouseMove(int x, int y, int px, int py, int modifiers, xViewWidget* view,
                                                     xWidgetHit*) {
  xWidgetHit& record = GetHitRecord();
  // The hit is looked for again only while no button is held. During a drag the record keeps what
  // was under the pointer at the press, so an arrow does not lose its grip when the pointer passes
  // over another one. The reset comes first so that a move into empty space leaves no old hit.
  if (!leftPressed && !rightPressed && !middleDown) {
    record.Reset();
    for (const auto& widget : widgets) widget->HoverTest(x, y, modifiers, view, &record);
  }
  return ToAll([&](xInsertDirectionWidget& w) { return w.OnMouseMove(x, y, px, py, modifiers, view, &record); });
}

// The flag goes up before the arrows see the press and down again in OnLeftButtonUp. A release
// that never arrived would leave hover testing switched off. The right and middle buttons work the
// same way with their own flags.
bool xCrownBridgeInsertDirectionsWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  return ToAll([&](xInsertDirectionWidget& w) { return w.OnLeftButtonDown(x, y, modifiers, view); });
}

bool xCrownBridgeInsertDirectionsWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  return ToAll([&](xInsertDirectionWidget& w) { return w.OnLeftButtonUp(x, y, modifiers, view); });
}

bool xCrownBridgeInsertDirectionsWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = true;
  return ToAll([&](xInsertDirectionWidget& w) { return w.OnRightButtonDown(x, y, modifiers, view); });
}

bool xCrownBridgeInsertDirectionsWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = false;
  return ToAll([&](xInsertDirectionWidget& w) { return w.OnRightButtonUp(x, y, modifiers, view); });
}

bool xCrownBridgeInsertDirectionsWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = true;
  return ToAll([&](xInsertDirectionWidget& w) { return w.OnMiddleButtonDown(x, y, modifiers, view); });
}

bool xCrownBridgeInsertDirectionsWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = false;
  return ToAll([&](xInsertDirectionWidget& w) { return w.OnMiddleButtonUp(x, y, modifiers, view); });
}

// Wheel, key and camera events leave the button flags and the hit record untouched.
bool xCrownBridgeInsertDirectionsWidget::OnMouseWheel(double delta, int modifiers, xViewWidget* view) {
  return ToAll([&](xInsertDirectionWidget& w) { return w.OnMouseWheel(delta, modifiers, view); });
}

bool xCrownBridgeInsertDirectionsWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  return ToAll([&](xInsertDirectionWidget& w) { return w.OnKeyPress(keySymbol, modifiers, view); });
}

bool xCrownBridgeInsertDirectionsWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  return ToAll([&](xInsertDirectionWidget& w) { return w.OnKeyRelease(keySymbol, modifiers, view); });
}

bool xCrownBridgeInsertDirectionsWidget::OnCameraInteraction(xViewWidget* view) {
  return ToAll([&](xInsertDirectionWidget& w) { return w.OnCameraInteraction(view); });
}

void xCrownBridgeInsertDirectionsWidget::OnReserved1(void* argument) {
  for (const auto& widget : widgets) widget->OnReserved1(argument);
}

void xCrownBridgeInsertDirectionsWidget::OnReserved2(void* argument) {
  for (const auto& widget : widgets) widget->OnReserved2(argument);
}

// Hides the arrows only; the widgets stay alive and keep their place in the list, so Show can
// bring the same ones back.
void xCrownBridgeInsertDirectionsWidget::Hide() {
  for (const auto& widget : widgets) widget->Hide();
}

void xCrownBridgeInsertDirectionsWidget::Show() {
  for (const auto& widget : widgets) widget->Show();
}

// View events go to the arrows whatever the button state, unlike the hover test.
void xCrownBridgeInsertDirectionsWidget::OnViewEvent(xViewWidget* view, int code) {
  for (const auto& widget : widgets) widget->OnViewEvent(view, code);
}
