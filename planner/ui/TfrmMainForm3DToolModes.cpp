// The tool modes of the 3D view: which tool takes a press, a drag, a hover, a release or a right
// click, and what they share (the panels' state, the tool marker, picks, undo steps).  The tools
// themselves: TfrmMainForm3DToolModesBrush.cpp (the sculpting panel's brush on meshes),
// ...Curve.cpp (the contour on a model), ...Placement.cpp (implants, pins, teeth, registration
// markers), ...Slab.cpp (the thin slab's handles), ...Measure.cpp (the measurement toolbox's
// points).  The guide and tray steps' tools (block-out brushes, holes, tray marks and handle,
// the scan pick and the outline) are the CAD module's, which every one of those steps runs in
// its own view.

#include "TfrmMainForm.h"

#include "PlannerViewMarker.h"
#include "T3DToolPanels.h"
#include "TCreateTrayWidget.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TPolyObjectVTK.h"
#include "TPresenter3D.h"
#include "TRawData.h"
#include "TSculptingWidget.h"
#include "TVLSettingsSlider.h"
#include "TWidget3D.h"
#include "xMarker.h"

#include <QMouseEvent>

#include <vtkActor.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLayoutMatching = 19;

// An implant, pin or library tooth waits for its click: the placement happens on the release.
bool IsPlacementArmed(const TItem3DCollection* items) {
  if (!items) return false;
  const int mode = items->GetMode();
  return mode == TItem3DCollection::kModeImplant || mode == TItem3DCollection::kModePin ||
         mode == TItem3DCollection::kModeTooth;
}

}  // namespace

// ---- panels and modes ----------------------------------------------------------------------------

T3DToolPanels& TfrmMainForm::Get3DToolPanels() {
  if (!toolPanels3D_) toolPanels3D_ = new T3DToolPanels(this);
  return *toolPanels3D_;
}

int TfrmMainForm::GetSculptingState() {
  if (IsObjectBrushCutting()) return 2;
  // The panel's volume brush shows its circle cursor: the objects' arrow must not replace it.
  const TSculptingWidget* panel = GetSculptingWidget();
  const bool volumeBrush = panel && panel->IsBrushMode() && !panel->IsObjectCutting();
  return IsSculpting() || volumeBrush ? 1 : 0;
}

bool TfrmMainForm::IsObjectBrushCutting() { return IsScanBrushMode(); }

bool TfrmMainForm::IsScanBrushMode() const {
  const TSculptingWidget* panel = GetSculptingWidget();
  return panel && panel->IsObjectCutting() && panel->IsBrushMode();
}

bool TfrmMainForm::IsSculptingByClick() const {
  const TSculptingWidget* panel = GetSculptingWidget();
  if (!panel) return false;
  if (panel->IsPointMode()) return true;
  if (panel->IsObjectCutting() && panel->IsBrushMode()) return false;
  return panel->IsBrushMode();
}

namespace {

// The panel row that holds a tool size; null without the panel (or for the sculpting brush).
TVLSettingsSlider* SizeRow(const TLayoutManager* manager, TViewServices::T3DToolSize size) {
  using Size = TViewServices::T3DToolSize;
  switch (size) {
    case Size::TrayToolSize: return manager && manager->createTrayWidget ? manager->createTrayWidget->GetBrushRow() : nullptr;
    case Size::SculptBrush: return nullptr;
  }
  return nullptr;
}

}  // namespace

bool TfrmMainForm::Get3DToolSize(T3DToolSize size, double& value) {
  if (size == T3DToolSize::SculptBrush) {
    if (!GetSculptingWidget()) return false;
    value = GetSculptingWidget()->GetBrushSize();
    return true;
  }
  const TVLSettingsSlider* row = SizeRow(tLayoutManager, size);
  if (!row) return false;
  value = row->value();
  return true;
}

void TfrmMainForm::Set3DToolSize(T3DToolSize size, double value) {
  if (size == T3DToolSize::SculptBrush) {
    SetBrushSize(int(std::lround(value)));
    return;
  }
  if (TVLSettingsSlider* row = SizeRow(tLayoutManager, size)) row->setValue(value);
}

bool TfrmMainForm::IsPlacementPreviewShown() const {
  return presenter3D_ && presenter3D_->IsMarkerVisible() && !placementText3D_.isNull();
}

// ---- shared helpers ------------------------------------------------------------------------------

int TfrmMainForm::StartToolUndo3D(TUndoObject* object, const QString& text, int flag) {
  toolUndoTexts3D_.append(text);
  return StartUndoOperation(object, text, flag);
}

double TfrmMainForm::ModelUnits3D(double millimetres) {
  return rawData_ ? rawData_->MmToModel(millimetres) : MmToModel(millimetres);
}

int TfrmMainForm::Pick3DAt(const QPoint& position, int kind, double point[3], vtkProp** prop) {
  if (prop) *prop = nullptr;
  if (!view3D_ || !view3D_->GetPresenter()) return kind == 0 ? 0 : -1;
  int x = 0, y = 0;
  view3D_->WidgetToDisplay(position, x, y);
  return view3D_->GetPresenter()->Pick(x, y, point, prop, kind);
}

TPolyObjectVTK* TfrmMainForm::MeshOfProp3D(vtkProp* prop) {
  auto* actor = vtkActor::SafeDownCast(prop);
  if (!actor) return nullptr;
  for (TPolyObjectVTK* shell : {GetUndercutItemMesh(), GetShellVolumeObject()}) {
    if (shell && shell->GetActor() == actor) return shell;
  }
  if (!tItem3DCollection) return nullptr;
  int part = 0;
  TImplant* object = tItem3DCollection->FindImplantByPart(actor, &part);
  if (!object || object->IsDeleted()) return nullptr;
  TPolyObjectVTK* body = object->GetImplantMesh();
  return body && body->GetActor() == actor ? body : nullptr;
}

void TfrmMainForm::ShowToolMarker3D(const double* point, double outerRadius) {
  if (!point) {
    if (toolMarker3D_ && toolMarker3D_->GetVisible()) toolMarker3D_->SetVisible(0);
    return;
  }
  if (!presenter3D_) return;
  if (!toolMarker3D_) {
    toolMarker3D_ = CreateRegistrationMarker(presenter3D_, point, QString(), QColor(Qt::green), 0.0);
    if (!toolMarker3D_) return;
  }
  toolMarker3D_->SetPosition(point);
  toolMarker3D_->SetColor(QColor(Qt::green));
  toolMarker3D_->SetRadius(0.0);
  if (xMarker* marker = RegistrationMarkerOf(toolMarker3D_.get())) marker->SetShadowRadius(outerRadius);
  toolMarkerRadius3D_ = outerRadius;
  toolMarker3D_->SetVisible(1);
}

bool TfrmMainForm::Is3DToolMarkerShown() const {
  return toolMarker3D_ && toolMarker3D_->GetVisible();
}

bool TfrmMainForm::PickRequestPress(const TWidget3DPress& press) {
  return PickRequestTake(press) || UseTransformationFromPress(press);
}

// ---- dispatch ------------------------------------------------------------------------------------

bool TfrmMainForm::ToolMode3DPress(const TWidget3DPress& press) {
  if (!view3D_ || !view3D_->GetPresenter()) return false;
  contourPoint3D_ = -1;
  const int layout = GetLayoutType();
  const bool left = press.buttons == Qt::LeftButton;
  if (press.button == Qt::LeftButton && PickRequestPress(press)) return true;
  if (left && layout == kLayoutMatching && RegistrationMarkerPress(press)) return true;
  if (left && SlabHandlePress(press)) return true;
  if (MeasurementPress(press)) return true;
  if (left && IsObjectBrushCutting() && press.picked && press.prop &&
      MeshBrushStep(press.position, press.modifiers, true)) {
    initSculpting(nullptr, true);
    return true;
  }
  if (left && view3D_->HasSelectionCurve()) return CurvePress(press);
  return false;
}

bool TfrmMainForm::SculptingPanel3DPress(const TWidget3DPress& press) {
  if (press.buttons != Qt::LeftButton || IsObjectBrushCutting() || !CanStartPanelSelection() || IsSculpting())
    return false;
  // An armed placement tool's click is the placement alone: a cut outline started by the same
  // press would lay its still picture of the view over the object placed on the release.
  if (IsPlacementArmed(tItem3DCollection.get())) return false;
  // The press opens the drawing page and is the selection's first point there.
  QMouseEvent mouse(QEvent::MouseButtonPress, QPointF(press.position), press.button, press.buttons,
                    press.modifiers);
  initSculpting(&mouse, true);
  return true;
}

bool TfrmMainForm::ToolMode3DMiddle(const TWidget3DPress& press) {
  if (tItem3DCollection) {
    const int kind = tItem3DCollection->GetMode();
    if ((kind == TItem3DCollection::kModeImplant || kind == TItem3DCollection::kModePin) &&
        presenter3D_) {
      presenter3D_->ShowMarker(nullptr, QString(), QColor(), 0.0);
      placementText3D_ = QString();
    }
  }
  if (IsObjectBrushCutting() && !(press.modifiers & Qt::ControlModifier)) {
    ShowToolMarker3D(nullptr, 0.0);
    finishSculpting();
    return true;
  }
  return false;
}

bool TfrmMainForm::ToolMode3DDrag(QMouseEvent* event) {
  if (!view3D_ || !view3D_->GetPresenter() || event->buttons() != Qt::LeftButton) return false;
  if (SlabHandleDrag(event)) return true;
  if (MeasurementDrag(event)) return true;
  if (IsObjectBrushCutting()) {
    MeshBrushStep(event->pos(), event->modifiers(), true);
    return true;
  }
  if (contourPoint3D_ >= 0) return CurveDrag(event);
  return false;
}

void TfrmMainForm::ToolMode3DHover(QMouseEvent* event) {
  if (!view3D_ || !view3D_->GetPresenter()) return;
  if (PlacementHover(event)) return;
  if (SlabHandleHover(event)) return;
  if (MeasurementHover(event)) return;
  if (Get3DToolPanels().pickRequestState == 2) {
    // The arrow says a click here answers the export's question.
    double point[3];
    vtkProp* prop = nullptr;
    const bool onObject = Pick3DAt(event->pos(), 0, point, &prop) > 0 && tItem3DCollection &&
                          tItem3DCollection->FindImplantByPart(vtkActor::SafeDownCast(prop), nullptr);
    if (onObject) {
      view3D_->setCursor(Qt::ArrowCursor);
    } else {
      view3D_->unsetCursor();
    }
    return;
  }
  if (IsObjectBrushCutting()) {
    MeshBrushStep(event->pos(), event->modifiers(), false);
    return;
  }
  if (GetLayoutType() == kLayoutMatching && !Get3DToolPanels().matchingCheckBox) {
    // The arrow says a click here places a registration marker.
    double point[3];
    vtkProp* prop = nullptr;
    if (Pick3DAt(event->pos(), 0, point, &prop) > 0) {
      view3D_->setCursor(Qt::ArrowCursor);
    } else {
      view3D_->unsetCursor();
    }
  }
  if (view3D_->HasSelectionCurve()) CurveHover(event);
}

bool TfrmMainForm::ToolMode3DRelease(QMouseEvent* event) {
  contourPoint3D_ = -1;
  measurementPoint3D_ = -1;
  activeMeasurement3D_ = -1;
  if (contourUndo3D_ >= 0) {
    EndUndoOperation(contourUndo3D_, 0);
    contourUndo3D_ = -1;
  }
  if (!view3D_ || !view3D_->GetPresenter()) return false;
  if (SlabHandleRelease(event)) return true;
  if (event->button() == Qt::LeftButton) return PlacementRelease(event);
  return false;
}

bool TfrmMainForm::ToolMode3DRightClick(const TWidget3DPress& press) {
  if (!view3D_ || !view3D_->HasSelectionCurve()) return false;
  CurveRightClick(press);
  return true;
}
