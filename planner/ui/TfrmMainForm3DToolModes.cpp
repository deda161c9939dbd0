// The tool modes of the 3D view: which tool takes a press, a drag, a hover, a release, a right or
// a double click, and what they share (the panels' state, the tool marker, picks, undo steps).
// The tools themselves: TfrmMainForm3DToolModesVoxel.cpp (cylinder, slot and brushes on the
// shell volume), ...Brush.cpp (brush on meshes), ...Curve.cpp (the contour on a model),
// ...Placement.cpp (implants, pins, teeth, registration markers), ...Tray.cpp (tray handle),
// ...Slab.cpp (the thin slab's handles), ...Measure.cpp (the measurement toolbox's points).

#include "TfrmMainForm.h"

#include "PlannerViewMarker.h"
#include "T3DToolPanels.h"
#include "TCreateTrayWidget.h"
#include "TFreeModellation.h"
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
constexpr int kLayoutTrayDesign = 27;
constexpr int kLayoutGuide = 28;
constexpr int kLayoutCreateTray = 33;
constexpr int kLayoutFreeformTray = 34;

// The cylinder's smoothing: max(1.3 t, d / 1.8) at strength 50; the slot's: max(3 d / 3.5,
// 1.1 t) at strength 100.
constexpr double kCylinderDepthFactor = 1.3;
constexpr double kCylinderDiameterDivisor = 1.8;
constexpr int kCylinderStrength = 50;
constexpr double kSlotDiameterFactor = 3.0 / 3.5;
constexpr double kSlotDepthFactor = 1.1;
constexpr int kSlotStrength = 100;

}  // namespace

// ---- panels and modes ----------------------------------------------------------------------------

T3DToolPanels& TfrmMainForm::Get3DToolPanels() {
  if (!toolPanels3D_) toolPanels3D_ = new T3DToolPanels(this);
  return *toolPanels3D_;
}

int TfrmMainForm::GetVolumeToolMode() {
  const int layout = GetLayoutType();
  if (layout != kLayoutTrayDesign && layout != kLayoutGuide && layout != kLayoutFreeformTray) return 0;
  TPolyObjectVTK* shell = GetShellVolumeObject();
  if (!shell) return 0;
  // The free-modelling panel's checked tool, once its scan is chosen.
  if (const int tool = GetFreeModellingTool(); tool != 0) return tool;
  const int button = Get3DToolPanels().GetVolumeToolButton();
  if (button >= 2 && button <= 4) return button;
  if ((button == 1 || button == 5) && shell->HasWorkingDistances()) return button;
  return 0;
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

bool TfrmMainForm::IsTrayToolActive() {
  // The tray panel's drawing buttons, or the tool buttons the 3D tool modes keep for it.
  if (tLayoutManager && tLayoutManager->IsTrayDrawingActive()) return true;
  const T3DToolPanels& panels = Get3DToolPanels();
  return GetLayoutType() == kLayoutCreateTray &&
         (panels.trayToolButtons[0] || panels.trayToolButtons[1]);
}

namespace {

// The panel row that holds a tool size; null without the panel (or for the sculpting brush).
TVLSettingsSlider* SizeRow(const TLayoutManager* manager, TViewServices::T3DToolSize size) {
  using Size = TViewServices::T3DToolSize;
  const TFreeModellation* volume = manager ? manager->freeModellation : nullptr;
  switch (size) {
    case Size::VolumeToolDepth: return volume ? volume->GetHoleLengthRow() : nullptr;
    case Size::VolumeToolAngle: return volume ? volume->GetHoleRotationRow() : nullptr;
    case Size::VolumeToolDiameter: return volume ? volume->GetHoleSizeRow() : nullptr;
    case Size::VolumeToolBrush: return volume ? volume->GetBrushSizeRow() : nullptr;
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

double TfrmMainForm::Get3DToolSizeOr(T3DToolSize size, double fallback) {
  double value = fallback;
  return Get3DToolSize(size, value) ? value : fallback;
}

double TfrmMainForm::VolumeToolSmoothingRadius(int mode, double diameterMm, double depthMm,
                                               int* strength) {
  if (mode == 5) {
    if (strength) *strength = kSlotStrength;
    return std::max(kSlotDiameterFactor * diameterMm, kSlotDepthFactor * depthMm);
  }
  if (strength) *strength = kCylinderStrength;
  return std::max(kCylinderDepthFactor * depthMm, diameterMm / kCylinderDiameterDivisor);
}

void TfrmMainForm::GetVolumeToolPoint(double point[3]) const {
  for (int i = 0; i < 3; ++i) point[i] = toolPoint3D_[i];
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
  if (layout == kLayoutFreeformTray && press.button == Qt::LeftButton && TrayHandlePress(press))
    return true;
  if (press.button == Qt::LeftButton && PickRequestPress(press)) return true;
  if (press.button == Qt::LeftButton && GuideSourcePickPress(press)) return true;
  if (press.button == Qt::LeftButton && layout == kLayoutTrayDesign && UseAsModelPress(press))
    return true;
  if (left && layout == kLayoutMatching && RegistrationMarkerPress(press)) return true;
  if (left && SlabHandlePress(press)) return true;
  if (MeasurementPress(press)) return true;
  if (left && (IsObjectBrushCutting() || IsTrayToolActive()) && press.picked && press.prop &&
      MeshBrushStep(press.position, press.modifiers, true)) {
    if (IsObjectBrushCutting()) initSculpting(nullptr, true);
    return true;
  }
  const int tool = GetVolumeToolMode();
  if (left && tool >= 2 && tool <= 4) return VoxelToolPress(press, tool);
  if (left && view3D_->HasSelectionCurve()) return CurvePress(press);
  return false;
}

bool TfrmMainForm::SculptingPanel3DPress(const TWidget3DPress& press) {
  if (press.buttons != Qt::LeftButton || IsObjectBrushCutting() || !CanStartPanelSelection() || IsSculpting())
    return false;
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
  if (IsObjectBrushCutting() || IsTrayToolActive()) {
    MeshBrushStep(event->pos(), event->modifiers(), true);
    return true;
  }
  const int tool = GetVolumeToolMode();
  if (tool >= 2 && tool <= 4) {
    VoxelToolHover(event, tool);
    return true;
  }
  if (contourPoint3D_ >= 0) return CurveDrag(event);
  return false;
}

void TfrmMainForm::ToolMode3DHover(QMouseEvent* event) {
  if (!view3D_ || !view3D_->GetPresenter()) return;
  if (PlacementHover(event)) return;
  if (GuideSourcePickHover(event)) return;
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
  if (const int tool = GetVolumeToolMode(); tool > 0) {
    VoxelToolHover(event, tool);
    return;
  }
  if (IsObjectBrushCutting() || IsTrayToolActive()) {
    MeshBrushStep(event->pos(), event->modifiers(), false);
    return;
  }
  const int layout = GetLayoutType();
  if (layout == kLayoutFreeformTray) TrayHandleHover(event);
  if (layout == kLayoutMatching && !Get3DToolPanels().matchingCheckBox) {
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
  if (const int tool = GetVolumeToolMode(); tool > 0) {
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::NoButton) return false;
    VoxelToolRelease(tool);
    return true;
  }
  if (volumeToolUndo3D_ >= 0) {
    // The tool was switched off during the stroke: its step still closes.
    EndUndoOperation(volumeToolUndo3D_, 0);
    volumeToolUndo3D_ = -1;
  }
  if (event->button() == Qt::LeftButton) return PlacementRelease(event);
  return false;
}

bool TfrmMainForm::ToolMode3DRightClick(const TWidget3DPress& press) {
  if (!view3D_ || !view3D_->HasSelectionCurve()) return false;
  CurveRightClick(press);
  return true;
}

bool TfrmMainForm::ToolMode3DDoubleClick(const TWidget3DPress&) {
  if (!view3D_ || !view3D_->HasSelectionCurve()) return false;
  const int layout = GetLayoutType();
  if (layout != kLayoutGuide && layout != kLayoutCreateTray) return false;
  const std::vector<vtkIdType> points = view3D_->GetSelectionPointIds();
  if (points.size() < 3) return false;
  ++contourGuideRequests3D_;
  if (layout == kLayoutGuide) {
    GenerateGuideFromRegion();
  } else {
    GenerateTrayFromRegion();
  }
  return true;
}
