// TfrmMainForm: the tools of the guide and tray wizard steps behind the surgical-guide and
// undercut panels, and what every tool change does to those panels' buttons and rows.
//
// The CAD module that owns these tools does not run yet, so the window stands in for them with
// what it has: the scan pick (42) is a left click on a scan in the 3D view, the outline-drawing
// tools (35, 36) are the 3D view's selection curve with the guide or tray made from it by the
// region commands, the block-out tools (31, 32) take the insertion direction from the 3D camera,
// and their computation says that it is not available yet (the chosen scan then stands in for the
// blocked-out one, so the wizard can go on).  Once the module runs the guide tools, the outline is
// the module's drawing tool's contour: Apply, the double click on the undercut and "Clear region"
// reach it.
#include "TfrmMainForm.h"

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "PlanScans.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TSelectionCurve.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TWidget3D.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "Ui_modelUndercutFrm.h"
#include "xKelmoCAD.h"
#include "xSelectUndercutSourceWidget.h"

#include <QMouseEvent>
#include <QTimer>

#include <vtkActor.h>

namespace {

using vl::scans::IsScanType;

bool IsGuideWizardStep(int layout) {
  return layout == _WIZARD_CREATE_UNDERCUT || layout == _WIZARD_CREATE_GUIDE ||
         layout == _WIZARD_DESIGN_TRAY || layout == _WIZARD_CREATE_TRAY;
}

// The CAD object kinds of the two wizards: block-out 25 / 26, guide 27 / tray 28.
constexpr int kGuideUndercutKind = 25;
constexpr int kTrayUndercutKind = 26;
constexpr int kSurgicalGuideKind = 27;
constexpr int kTrayKind = 28;

// Whether the CAD module's guide tools do the guide steps' work.  While they do not, the module
// runs beside the window's own tools and the window leaves its objects alone: their changes
// would come back to the planner's items.
bool CadGuideTools() { return xKelmoCAD::Instance().RunsGuideTools(); }

// The tool now current: the CAD module's while its guide tools do the work, else the window's
// own.
int CurrentGuideTool(TfrmMainForm* form) {
  const xKelmoCAD& cad = xKelmoCAD::Instance();
  return cad.RunsGuideTools() ? cad.GetCurrentToolId() : form->GetActiveGuideTool();
}

// Selects a tool: the CAD module's while its guide tools do the work, else the window's own.
void SelectGuideTool(TfrmMainForm* form, int toolId) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (cad.RunsGuideTools()) {
    cad.SetTool(toolId);
    return;
  }
  form->StartGuideTool(toolId);
}

// The guide (or tray) goes, the block-out under it is selected and shown again and the drawing
// of a new region starts; the modelling tools have nothing to work on then.
void DeleteWizardGuide(TfrmMainForm* form) {
  const bool tray = form->tLayoutManager && form->tLayoutManager->trayMode;
  form->OffsetCancelSlot();
  SelectGuideTool(form, tray ? TfrmMainForm::kTrayDrawTool : TfrmMainForm::kGuideDrawTool);
  if (form->tLayoutManager) form->tLayoutManager->SetModellingToolsEnabled(false);
}

// The drawing tool's outline starts again empty.
void ResetGuideContour(TfrmMainForm* form) {
  if (CadGuideTools()) {
    xKelmoCAD::Instance().ResetContour();
    return;
  }
  const int tool = CurrentGuideTool(form);
  TWidget3D* view = form->Get3DView();
  if ((tool != TfrmMainForm::kGuideDrawTool && tool != TfrmMainForm::kTrayDrawTool) || !view) return;
  view->SetSelectionCurve(true);
  if (TPresenter3D* presenter = form->Get3DPresenter()) presenter->RequestRender(1);
}

}  // namespace

void TfrmMainForm::OnCADToolChanged(IxKelmoCADToolChangeEvent*, int tool) { OnCADToolChanged(tool); }

bool TfrmMainForm::HasWizardUndercut() {
  const bool tray = tLayoutManager && tLayoutManager->trayMode;
  return (CadGuideTools() && xKelmoCAD::Instance().HasObjectOfKind(tray ? kTrayUndercutKind : kGuideUndercutKind)) ||
         GetUndercutItemMesh() != nullptr;
}

bool TfrmMainForm::HasWizardGuide() {
  const bool tray = tLayoutManager && tLayoutManager->trayMode;
  return (CadGuideTools() && xKelmoCAD::Instance().HasObjectOfKind(tray ? kTrayKind : kSurgicalGuideKind)) ||
         FindObjectMesh(tray ? QStringLiteral("Tray") : QStringLiteral("Surgical Guide")) != nullptr;
}

void TfrmMainForm::StartGuideTool(int toolId) {
  const int previous = activeGuideTool_;
  GlobalLog(QStringLiteral("StartGuideTool %1 -> %2").arg(previous).arg(toolId));
  // The outline belongs to its drawing tool: it goes when the tool ends, and a new tool starts
  // with an empty one.
  const bool drawing = toolId == kGuideDrawTool || toolId == kTrayDrawTool;
  const bool wasDrawing = previous == kGuideDrawTool || previous == kTrayDrawTool;
  if (view3D_ && (wasDrawing || drawing) && previous != toolId) view3D_->SetSelectionCurve(drawing);
  activeGuideTool_ = toolId;
  if (view3D_ && toolId != kSourcePickTool) view3D_->unsetCursor();
  OnCADToolChanged(toolId);
  if (presenter3D_) presenter3D_->RequestRender(1);
}

void TfrmMainForm::OnCADToolChanged(int toolId) {
  if (!surgicalGuideForm || !modelUndercutForm) return;
  const int t = toolId;
  lastGuideTool_ = t;
  const bool wizard = IsGuideWizardStep(GetLayoutType());
  const bool tray = tLayoutManager && tLayoutManager->trayMode;
  const bool undercutTool = t == kUndercutTool || t == kTrayUndercutTool;
  const bool drawTool = t == kGuideDrawTool || t == kTrayDrawTool;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  Ui_modelUndercutFrm& undercut = *modelUndercutForm;
  Ui_createSurgicalGuideFrm& guide = *surgicalGuideForm;

  // Every value row of both panels stores the wizard values when it moves; the bindings of the
  // previous tool's parameters go with this.
  for (TVLSettingsSlider* row : {mainOffsetSlider, perimeterThicknessSlider, occlusionThicknessSlider,
                                 blockOutOffsetSlider, blockOutAngleSlider, undercutsUpToSlider,
                                 smoothDiameterSlider, repairMeshFilterSlider}) {
    if (!row) continue;
    disconnect(row, nullptr, this, nullptr);
    connect(row, &TVLSettingsSlider::valueChangedF, this, [this](double) { SaveDefaultValues(); });
  }
  for (TVLButton* button : {undercut.btnSelectGuideSource, undercut.insertDirectionFromViewBtn,
                            undercut.modelUndercutApplyBtn, undercut.modelUndercutCancelBtn,
                            guide.modelBiteSelectBiteMargin, guide.modelBiteCancelBiteMargin,
                            guide.modelBitesplintApplyBtn, guide.modelBitesplintCancelBtn}) {
    disconnect(button, nullptr, this, nullptr);
  }

  // The block-out works on the scan alone: the model objects go while it runs.
  if (undercutTool && CadGuideTools()) cad.SetKindVisibility(0, false, true);

  // The undercut panel.
  undercut.insertDirectionFromViewBtn->setEnabled(undercutTool);
  undercut.modelUndercutApplyBtn->setEnabled(undercutTool);
  undercut.btnSelectGuideSource->setEnabled(undercutTool || t == kSourcePickTool);
  undercut.btnSelectGuideSource->setChecked(t == kSourcePickTool);
  connect(undercut.btnSelectGuideSource, &QAbstractButton::clicked, this, [this](bool) {
    const bool trayNow = tLayoutManager && tLayoutManager->trayMode;
    if (CurrentGuideTool(this) == kSourcePickTool) {
      SelectGuideTool(this, trayNow ? kTrayUndercutTool : kUndercutTool);
    } else {
      if (CadGuideTools()) xKelmoCAD::Instance().ShowObjectsOfKind(0);
      SelectGuideTool(this, kSourcePickTool);
    }
  });
  const bool undercutExists = HasWizardUndercut();
  undercut.modelUndercutCancelBtn->setEnabled(undercutExists && t != (tray ? kTrayUndercutTool : kUndercutTool));
  connect(undercut.modelUndercutCancelBtn, &QAbstractButton::clicked, this, [this](bool) { UndercutCancelSlot(); });
  connect(undercut.insertDirectionFromViewBtn, &QAbstractButton::clicked, this, [this](bool) { UndercutDirectionSlot(); });
  connect(undercut.modelUndercutApplyBtn, &QAbstractButton::clicked, this, [this](bool) { UndercutApplySlot(); });

  // The colour distance compares the scan with the guide: not while the block-out runs.
  if (HasGeneratedForm() && ui->btnShowColorDifference) {
    TVLButton* colour = ui->btnShowColorDifference;
    colour->setEnabled(!undercutTool);
    if (undercutTool) colour->setChecked(false);
    // Only this handler's own link goes: the surface pages' colouring hangs on the toggle.
    disconnect(colour, &QAbstractButton::clicked, this, nullptr);
    connect(colour, &QAbstractButton::clicked, this, [this](bool checked) { ShowColourDifference(checked); });
  }

  // The surgical-guide panel.
  guide.modelBiteCancelBiteMargin->setEnabled(drawTool);
  guide.modelBitesplintApplyBtn->setEnabled(drawTool);
  const bool guideExists = HasWizardGuide();
  guide.modelBitesplintCancelBtn->setEnabled(guideExists && t != (tray ? kTrayDrawTool : kGuideDrawTool));
  connect(guide.modelBitesplintCancelBtn, &QAbstractButton::clicked, this, [this](bool) {
    SelectGuideTool(this, 0);
    DeleteWizardGuide(this);
  });
  // Drawing a region is a step of the guide and tray wizards only.
  guide.modelBiteSelectBiteMargin->setEnabled(wizard);
  if (guide.modelBiteSelectBiteMargin->isChecked() != drawTool) guide.modelBiteSelectBiteMargin->setChecked(drawTool);
  // The toggle acts on the tool of this change, not on the one current at the click.
  connect(guide.modelBiteSelectBiteMargin, &QAbstractButton::clicked, this, [this, drawTool](bool checked) {
    if (surgicalGuideForm) surgicalGuideForm->modelBiteSelectBiteMargin->setChecked(checked);
    if (drawTool) {
      SelectGuideTool(this, 0);
    } else {
      DeleteWizardGuide(this);
    }
  });
  connect(guide.modelBiteCancelBiteMargin, &QAbstractButton::clicked, this, [this](bool) { ResetGuideContour(this); });
  connect(guide.modelBitesplintApplyBtn, &QAbstractButton::clicked, this, [this](bool) { FinishGuideContour(); });

  // The tool's parameters drive the rows while it is active.
  xToolParameterList parameters;
  cad.GetToolParameters(parameters);
  xToolParams* first = parameters.empty() ? nullptr : parameters.front().second;
  if (undercutTool) {
    if (auto* params = qobject_cast<xVolumeUndercutParams*>(first)) BindUndercutParams(params);
  } else if (drawTool) {
    if (auto* params = qobject_cast<xDrawSurgicalGuideParams*>(first)) BindDrawGuideParams(params);
    // A double click on the undercut makes the guide as Apply does.  It runs after the click's
    // handling: making the guide ends the tool that reports the click.
    if (CadGuideTools())
      cad.SetContourFinishedCallback([this] { QTimer::singleShot(0, this, [this] { FinishGuideContour(); }); });
  } else if (t == kSourcePickTool && CadGuideTools()) {
    // The picked scan is the selection now; the block-out tool starts on it once the pick's
    // release has been handled (switching inside it would free the picking tool there).
    if (auto* picker = dynamic_cast<xSelectUndercutSourceWidget*>(cad.GetActiveToolWidget()))
      picker->onSourceSelected = [this] {
        QTimer::singleShot(0, this, [this] {
          const bool trayNow = tLayoutManager && tLayoutManager->trayMode;
          SelectGuideTool(this, trayNow ? kTrayUndercutTool : kUndercutTool);
        });
      };
  }
}

bool TfrmMainForm::GuideSourcePickPress(const TWidget3DPress& press) {
  if (activeGuideTool_ != kSourcePickTool || !tItem3DCollection || !press.prop) return false;
  TImplant* object = tItem3DCollection->FindImplantByPart(vtkActor::SafeDownCast(press.prop), nullptr);
  if (!object || object->IsDeleted() || !IsScanType(object->GetType())) return true;  // taken: not a scan
  guideSourceObject = object;
  SelectGuideSource(false);
  return true;
}

bool TfrmMainForm::GuideSourcePickHover(QMouseEvent* event) {
  if (activeGuideTool_ != kSourcePickTool || !view3D_ || !tItem3DCollection) return false;
  double point[3];
  vtkProp* prop = nullptr;
  TImplant* object = Pick3DAt(event->pos(), 0, point, &prop) > 0
                         ? tItem3DCollection->FindImplantByPart(vtkActor::SafeDownCast(prop), nullptr)
                         : nullptr;
  if (object && !object->IsDeleted() && IsScanType(object->GetType())) {
    view3D_->setCursor(Qt::ArrowCursor);
  } else {
    view3D_->unsetCursor();
  }
  return true;
}

void TfrmMainForm::SelectGuideSource(bool checked) {
  if (checked) {
    if (presenter3D_) presenter3D_->RequestRender(1);
    return;
  }
  if (modelUndercutForm) modelUndercutForm->btnSelectGuideSource->setChecked(false);
  auto* source = qobject_cast<TObject3D*>(guideSourceObject.data());
  if (!source || !tItem3DCollection || !tLayoutManager) return;
  tItem3DCollection->SetImplantsAndNervesVisible(false);
  source->SetVisible(1);
  // The block-out step starts afresh on the new scan, even while it shows.
  activeGuideTool_ = 0;
  tLayoutManager->currentLayoutType = _LAYOUT_3D;
  tLayoutManager->SetLayoutType(_WIZARD_CREATE_UNDERCUT);
}

void TfrmMainForm::UndercutDirectionSlot() {
  if (!presenter3D_) return;
  // The view's normal points from the scan toward the viewer: the side the guide comes from,
  // which is how the shell and region code read the block-out and insertion directions.
  double direction[3];
  presenter3D_->GetViewPlaneNormal(direction);
  SetUndercutOrientationStandIn(direction);
  SetInsertionDirectionStandIn(direction);
  if (tLayoutManager) std::copy(direction, direction + 3, tLayoutManager->undercutDirection);
  GlobalLog(QStringLiteral("UndercutOrientation %1 %2 %3").arg(direction[0]).arg(direction[1]).arg(direction[2]));
  presenter3D_->RequestRender(1);
}

void TfrmMainForm::UndercutApplySlot() {
  const int undercutTool = tLayoutManager && tLayoutManager->trayMode ? kTrayUndercutTool : kUndercutTool;
  if (activeGuideTool_ != undercutTool) return;
  auto* source = dynamic_cast<TImplant*>(qobject_cast<TObject3D*>(guideSourceObject.data()));
  if (!source || source->IsDeleted() || !source->GetImplantMesh()) {
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Warning"), tr("Please import some scan data."));
    return;
  }
  vl::ShowOkMessage(vl::MessageKind::Information, tr("Information"),
                    tr("The block-out computation is not available yet: the guide is built on the chosen "
                       "scan as it is."));
  SetUndercutItem(source->GetImplantMesh());
  if (tLayoutManager) tLayoutManager->SetModellingToolsEnabled(true);
  if (undercutsUpToSlider) WriteSettingDouble("MainSettings", "Undercuts_Upto", undercutsUpToSlider->value());
  if (blockOutOffsetSlider) WriteSettingDouble("MainSettings", "Undercut_Offset", blockOutOffsetSlider->value());
  if (smoothDiameterSlider) WriteSettingDouble("MainSettings", "Undercut_Smoothing", smoothDiameterSlider->value());
  StartGuideTool(0);
  if (ui && ui->nextVLBtn) ui->nextVLBtn->setEnabled(true);
  OnChangeItemCount(0);
}

void TfrmMainForm::UndercutCancelSlot() {
  const bool tray = tLayoutManager && tLayoutManager->trayMode;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (CadGuideTools()) {
    cad.DeleteObjectsOfKind(tray ? kTrayUndercutKind : kGuideUndercutKind);
    cad.SelectObjectsOfKind(0);
    cad.ShowObjectsOfKind(0);
  }
  // The stand-in block-out is the scan itself: only the link goes, never the scan.
  SetUndercutItem(nullptr);
  SelectGuideTool(this, tray ? kTrayUndercutTool : kUndercutTool);
  // Without a block-out the modelling tools have nothing to work on.
  if (tLayoutManager) tLayoutManager->SetModellingToolsEnabled(false);
  if (presenter3D_) presenter3D_->RequestRender(1);
}

void TfrmMainForm::OffsetCancelSlot() {
  const bool tray = tLayoutManager && tLayoutManager->trayMode;
  const QString name = tray ? QStringLiteral("Tray") : QStringLiteral("Surgical Guide");
  if (CadGuideTools()) {
    xKelmoCAD::Instance().DeleteObjectsOfKind(tray ? kTrayKind : kSurgicalGuideKind);
    xKelmoCAD::Instance().SelectObjectsOfKind(tray ? kTrayUndercutKind : kGuideUndercutKind);
    xKelmoCAD::Instance().ShowObjectsOfKind(tray ? kTrayUndercutKind : kGuideUndercutKind);
  }
  if (FindObjectMesh(name)) {
    DeleteObjectsByName(name, -1);
    // Nothing is left for the modelling tools to work on.
    if (tLayoutManager) tLayoutManager->SetModellingToolsEnabled(false);
    // The scan the guide was made on is the block-out again, shown.
    auto* source = dynamic_cast<TImplant*>(qobject_cast<TObject3D*>(guideSourceObject.data()));
    if (!GetUndercutItemMesh() && source && !source->IsDeleted() && source->GetImplantMesh()) {
      SetUndercutItem(source->GetImplantMesh());
      source->SetVisible(1);
    }
    OnChangeItemCount(0);
  }
  if (surgicalGuideForm) {
    surgicalGuideForm->modelBitesplintApplyBtn->setEnabled(false);
    surgicalGuideForm->modelBitesplintCancelBtn->setEnabled(false);
  }
  RedrawAllViews();
}

void TfrmMainForm::CancelBiteMarginClick() {
  OffsetCancelSlot();
  if (view3D_ && view3D_->HasSelectionCurve()) view3D_->SetSelectionCurve(true);
  if (surgicalGuideForm) {
    surgicalGuideForm->modelBitesplintApplyBtn->setEnabled(false);
    surgicalGuideForm->modelBitesplintCancelBtn->setEnabled(false);
  }
}
