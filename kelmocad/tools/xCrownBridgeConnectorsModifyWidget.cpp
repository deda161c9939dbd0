/*
 * Builds a set of editing tools for each usable connector and switches between them by mode.
 * AddConnector appends to parallel lists: entry k of the transform tools, planes and previews
 * belongs to the curve editors 3k, 3k+1 and 3k+2. SetMode enables the tools of the mode, and
 * GetSubTools names those that take pointer input. A changed curve is copied into its connector's
 * contour, which is then rebuilt; a dragged plane passes its transform on to the middle curve
 * editor.
 */
#include "xCrownBridgeConnectorsModifyWidget.h"

#include "x3DMeshRepresentation.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xCrownBridgeConnectorsModifyParams.h"
#include "xCrownBridgeReconstruction.h"
#include "xCrownConnector.h"
#include "xCurveUndo.h"
#include "xCurveWidget.h"
#include "xDocumentState.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xPicker.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QObject>

#include <utility>

namespace {

constexpr int kConnectorKind = 10;

void ChangeState(xActionParam& action, bool on, xCrownBridgeConnectorsModifyParams* params,
                 void (xCrownBridgeConnectorsModifyParams::*signal)()) {
  // The signal goes out only when ChangeState reports true.
  if (action.ChangeState(on)) emit(params->*signal)();
}

}  // namespace

xCrownBridgeConnectorsModifyWidget::xCrownBridgeConnectorsModifyWidget(xCrownBridgeReconstruction* reconstruction,
                                                                       xCrownBridgeConnectorsModifyParams* params)
    : xWidget(true), params(params), planePicker(std::make_unique<xPicker>()) {
  // Without a reconstruction the tool stays empty, but the two actions are still hooked up.
  if (reconstruction)
    for (xCrownConnector* connector : reconstruction->GetConnectors())
      if (connector && connector->IsEnabled() && connector->GetMiddlePlane()) AddConnector(connector);
  params->EditMiddleContours.OnInvoke = [this] { SetMode(2); };
  params->TransfromMiddleContours.OnInvoke = [this] { SetMode(1); };
}

xCrownBridgeConnectorsModifyWidget::~xCrownBridgeConnectorsModifyWidget() {
  xViewLayout* layout = GetViewLayout();
  xUndoManager* undo = GetUndoManager();
  for (xMeshLabel* plane : planes) {
    // The plane is no document object: it leaves the views here, while they still exist.
    plane->LeaveViews();
    plane->SetVisible(false, false);
    // The undo records filed for a plane go away together with its editing tools.
    if (undo) undo->RemoveUndoOf(plane);
  }
  if (layout)
    for (const auto& preview : previews) layout->RemovePropFromAllViews(preview->GetActor());
  for (const auto& editor : curveEditors) editor->SetCurveChanged(nullptr);
  for (const auto& tool : transformTools) tool->onTransformed = nullptr;
  // The parameter object is borrowed and the hooks capture this widget, so they are removed here.
  // Clearing the states keeps the actions from staying pressed without a tool behind them.
  params->EditMiddleContours.OnInvoke = nullptr;
  params->TransfromMiddleContours.OnInvoke = nullptr;
  params->EditMiddleContours.state = false;
  params->TransfromMiddleContours.state = false;
}

xPicker* xCrownBridgeConnectorsModifyWidget::CrownPicker(xMeshLabel* crown) {
  // One picker per crown, made at first use. In a bridge A-B-C crown B belongs to two connectors,
  // and both get the same picker. The map holds pointers, so those handed to the editors stay
  // valid as it grows.
  std::unique_ptr<xPicker>& picker = crownPickers[crown];
  if (!picker) {
    picker = std::make_unique<xPicker>();
    picker->AddActor(crown->GetActor(), crown);
  }
  return picker.get();
}

void xCrownBridgeConnectorsModifyWidget::AddConnector(xCrownConnector* connector) {
  xMeshLabel* first = connector->GetLeftCrown();
  xMeshLabel* second = connector->GetRightCrown();
  // Leaves before anything is appended; a partly added connector would shift the indices that tie
  // the lists together.
  if (!first || !second) return;
  shown.push_back(connector);
  const xColor c = GetDefaultObjectColor(kConnectorKind);
  const float colour[4] = {c.r, c.g, c.b, 1.0f};
  previews.push_back(std::make_unique<x3DMeshRepresentation>(
      static_cast<vtkDataObject*>(connector->ConnectionMesh.Get()), colour, 0.5f, nullptr, false, 0.0f));
  xMeshLabel* plane = connector->GetMiddlePlane().get();
  planes.push_back(plane);
  planePicker->AddActor(plane->GetActor());

  // Captures connector and contour by value, because the callback runs long after this function
  // has returned. The curve has to be copied in first, as BuildConnection works from the
  // connector's contours.
  const auto rebuildOn = [connector](vtkPolyData* contour) {
    return [connector, contour](vtkPolyData* curve) {
      CopyMesh(curve, contour, false, false);
      connector->BuildConnection();
      if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
    };
  };
  const struct {
    xMeshLabel* target;
    vtkPolyData* contour;
    xPicker* picker;
  } contours[] = {{first, connector->LeftContour, CrownPicker(first)},
                  {second, connector->RightContour, CrownPicker(second)},
                  {plane, connector->MiddleContour, planePicker.get()}};
  // The order first, second, middle is relied on: the transform tool takes the last editor as the
  // middle one, and SetMode finds it by index. With two connectors the middle editors are 2 and 5.
  for (const auto& entry : contours) {
    auto editor = std::make_shared<xCurveWidget>(entry.target->GetActor(), entry.target, entry.contour, nullptr,
                                                 GetTitle(), entry.target == plane, false, false);
    editor->SetExternalPicker(entry.picker);
    editor->SetCurveChanged(rebuildOn(entry.contour));
    // The tool starts in mode 0, where only the crown contours are edited.
    if (entry.target == plane) editor->SetEnabled(false);
    curveEditors.push_back(std::move(editor));
  }

  auto transform = std::make_shared<xMeshLabelTransformWidget>(plane, 2, 1);
  xCurveWidget* middle = curveEditors.back().get();
  // The callbacks keep an index and not an address, because contourRecords may reallocate when
  // further connectors are added.
  const size_t index = transformTools.size();
  contourRecords.push_back(nullptr);
  // Only the pointer is forgotten; the earlier drag's record stays in the history.
  transform->onDragStarted = [this, index] { contourRecords[index] = nullptr; };
  transform->onDragCancelled = [this, index] {
    // Given up for the camera: the contour goes back first, then the plane, and the drag's
    // group empties and leaves the history.
    if (xCurveUndo* record = std::exchange(contourRecords[index], nullptr))
      if (xUndoManager* undo = GetUndoManager()) undo->RemoveRecord(record, true);
  };
  transform->onTransformed = [this, index, middle](vtkTransform* t) {
    // The plane's drag filed its own group: the contour's state before the drag joins it once,
    // so one undo takes both back.
    if (!contourRecords[index])
      if (xUndoManager* undo = GetUndoManager())
        if (undo->ReopenLastGroup()) {
          // Has to be made before TransformCurve below, or it would hold the contour already
          // moved. Later steps of the same drag find the entry set and add no second record.
          contourRecords[index] = new xCurveUndo(middle);
          undo->AddUndo(middle->GetUndoOwner(), contourRecords[index]);
          undo->EndGroup();
        }
    middle->TransformCurve(t);
  };
  transform->SetEnabled(false);
  transformTools.push_back(std::move(transform));
}

void xCrownBridgeConnectorsModifyWidget::SetMode(int m) {
  // From mode 2, SetMode(2) gives 0 and SetMode(1) gives 1.
  mode = m == mode ? 0 : m;
  // Both actions are updated on each change, so going straight from one mode to the other releases
  // the first.
  ChangeState(params->EditMiddleContours, mode == 2, params,
              &xCrownBridgeConnectorsModifyParams::NotifyEditMiddleContoursStateChanged);
  ChangeState(params->TransfromMiddleContours, mode == 1, params,
              &xCrownBridgeConnectorsModifyParams::NotifyTransfromMiddleContoursStateChanged);
  const bool middle = mode != 0;
  // Every third editor is a middle one: it is on in modes 1 and 2, the crown editors in mode 0. In
  // mode 1 the middle editors are enabled, yet GetSubTools lists the transform tools alone.
  for (size_t i = 0; i < curveEditors.size(); ++i) curveEditors[i]->SetEnabled((i % 3 == 2) == middle);
  for (xMeshLabel* plane : planes) plane->SetVisible(middle, false);
  // Over the scene while the planes show; the next view update puts each preview in its layer.
  for (const auto& preview : previews) preview->SetOverlay(middle);
  for (const auto& tool : transformTools) tool->SetEnabled(mode == 1);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

std::vector<std::shared_ptr<xWidget>> xCrownBridgeConnectorsModifyWidget::GetSubTools() const {
  std::vector<std::shared_ptr<xWidget>> tools;
  if (mode == 1) {
    for (const auto& tool : transformTools) tools.push_back(tool);
  } else {
    for (const auto& editor : curveEditors)
      if (editor->IsEnabled()) tools.push_back(editor);
  }
  return tools;
}

QString xCrownBridgeConnectorsModifyWidget::GetTitle() const { return QObject::tr("Connectors Modify"); }

bool xCrownBridgeConnectorsModifyWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers,
                                                     xViewWidget* view, xWidgetHit* hit) {
  if (!view || view->GetKind() != 0) return false;
  // While a button is held nothing is elected anew, so a drag stays with the tool that took the
  // press.
  if (mode != 1 || leftPressed || rightPressed)
    return xWidget::OnMouseMove(x, y, previousX, previousY, modifiers, view, hit);
  // The plane nearest to the camera under the pointer wins; the others hear of it and put out
  // their hover, so no ring stays lit that a press would not drag.
  xWidgetHit& record = GetHitRecord();
  std::vector<xWidget*> candidates;
  for (const auto& tool : transformTools) candidates.push_back(tool.get());
  ElectUnderPointer(candidates, x, y, modifiers, view, record);
  // All transform tools get the move along with the elected record, not just the winner.
  return ForwardToSubTools(
      [&](xWidget& t) { return t.OnMouseMove(x, y, previousX, previousY, modifiers, view, &record); });
}

bool xCrownBridgeConnectorsModifyWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  if (!view || view->GetKind() != 0) return false;
  return xWidget::OnLeftButtonDown(x, y, modifiers, view);
}

bool xCrownBridgeConnectorsModifyWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  // Unlike the press, the release is passed on from any kind of view, so a drag that ends over
  // another view is still finished.
  xWidget::OnLeftButtonUp(x, y, modifiers, view);
  return false;
}

void xCrownBridgeConnectorsModifyWidget::OnViewEvent(xViewWidget* view, int code) {
  // Goes to all parts directly and not through GetSubTools, which leaves out those inactive in the
  // current mode; they have to follow the views as well.
  for (const auto& editor : curveEditors) editor->OnViewEvent(view, code);
  for (const auto& tool : transformTools) tool->OnViewEvent(view, code);
  for (xMeshLabel* plane : planes) plane->OnViewEvent(view, code);
  for (const auto& preview : previews) preview->OnViewEvent(view, code);
}
