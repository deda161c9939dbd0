// TfrmMainForm: the tools of the guide and tray wizard steps behind the surgical-guide and
// undercut panels, and what every tool change does to those panels' buttons and rows.
//
// The CAD module runs these tools in the guide and tray steps, every one of which starts it: the
// scan pick (42), the block-out (31, 32: "Direction from view" and Apply bound to its parameters)
// and the outline drawing (35, 36: Apply, the double click on the undercut and "Clear region"
// reach its contour).  Outside those steps the module is stopped and the buttons only follow the
// tool id they are given.
#include "TfrmMainForm.h"

#include "TImplant.h"
#include "TImplantVTK.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TPresenter3D.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TWidget3D.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "Ui_modelUndercutFrm.h"
#include "xKelmoCAD.h"
#include "xSelectUndercutSourceWidget.h"

#include <QTimer>

namespace {

bool IsGuideWizardStep(int layout) {
  return layout == _WIZARD_CREATE_UNDERCUT || layout == _WIZARD_CREATE_GUIDE ||
         layout == _WIZARD_DESIGN_TRAY || layout == _WIZARD_CREATE_TRAY;
}

// The CAD object kinds of the two wizards: block-out 25 / 26, guide 27 / tray 28.
constexpr int kGuideUndercutKind = 25;
constexpr int kTrayUndercutKind = 26;
constexpr int kSurgicalGuideKind = 27;
constexpr int kTrayKind = 28;

// Whether the CAD module runs, and with it the guide steps' tools; the panels' buttons reach
// its objects only then.
bool CadGuideTools() { return xKelmoCAD::Instance().RunsGuideTools(); }

// The module's current tool; 0 while it is stopped.
int CurrentGuideTool() {
  const xKelmoCAD& cad = xKelmoCAD::Instance();
  return cad.RunsGuideTools() ? cad.GetCurrentToolId() : 0;
}

// Selects one of the module's tools; nothing while it is stopped.
void SelectGuideTool(int toolId) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (cad.RunsGuideTools()) cad.SetTool(toolId);
}

// The guide (or tray) goes, the block-out under it is selected and shown again and the drawing
// of a new region starts; the modelling tools have nothing to work on then.
void DeleteWizardGuide(TfrmMainForm* form) {
  const bool tray = form->tLayoutManager && form->tLayoutManager->trayMode;
  form->OffsetCancelSlot();
  SelectGuideTool(tray ? TfrmMainForm::kTrayDrawTool : TfrmMainForm::kGuideDrawTool);
  if (form->tLayoutManager) form->tLayoutManager->SetModellingToolsEnabled(false);
}

// The drawing tool's outline starts again empty.
void ResetGuideContour() {
  if (CadGuideTools()) xKelmoCAD::Instance().ResetContour();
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
    if (CurrentGuideTool() == kSourcePickTool) {
      SelectGuideTool(trayNow ? kTrayUndercutTool : kUndercutTool);
    } else {
      if (CadGuideTools()) xKelmoCAD::Instance().ShowObjectsOfKind(0);
      SelectGuideTool(kSourcePickTool);
    }
  });
  const bool undercutExists = HasWizardUndercut();
  undercut.modelUndercutCancelBtn->setEnabled(undercutExists && t != (tray ? kTrayUndercutTool : kUndercutTool));
  connect(undercut.modelUndercutCancelBtn, &QAbstractButton::clicked, this, [this](bool) { UndercutCancelSlot(); });
  // "Direction from view" and Apply are the block-out tool's own: its parameters bind them below.

  // The colour distance compares the scan with the guide: not while the block-out runs.
  if (HasGeneratedForm() && ui->btnShowColorDifference) {
    TVLButton* colour = ui->btnShowColorDifference;
    colour->setEnabled(!undercutTool);
    if (undercutTool) colour->setChecked(false);
    // Only this handler's own link goes: the surface pages' colouring hangs on the toggle.
    disconnect(colour, &QAbstractButton::clicked, this, nullptr);
    connect(colour, &QAbstractButton::clicked, this, [this](bool checked) { ShowColourDifference(checked); });
  }

  // The surgical-guide panel.  Without the CAD module the guide step draws its region as the 3D
  // view's selection curve and Apply makes the planner's own guide from it.
  const bool plannerRegion = t == 0 && !CadGuideTools() && !tray && GetLayoutType() == _WIZARD_CREATE_GUIDE;
  const bool regionDrawn = plannerRegion && view3D_ && view3D_->HasSelectionCurve();
  const bool drawing = drawTool || regionDrawn;
  guide.modelBiteCancelBiteMargin->setEnabled(drawing);
  guide.modelBitesplintApplyBtn->setEnabled(drawing);
  const bool guideExists = HasWizardGuide();
  guide.modelBitesplintCancelBtn->setEnabled(guideExists && t != (tray ? kTrayDrawTool : kGuideDrawTool));
  connect(guide.modelBitesplintCancelBtn, &QAbstractButton::clicked, this, [this, plannerRegion](bool) {
    SelectGuideTool(0);
    DeleteWizardGuide(this);
    if (plannerRegion) DrawPlannerGuideRegion(true);
  });
  // Drawing a region is a step of the guide and tray wizards only.
  guide.modelBiteSelectBiteMargin->setEnabled(wizard);
  if (guide.modelBiteSelectBiteMargin->isChecked() != drawing) guide.modelBiteSelectBiteMargin->setChecked(drawing);
  // The toggle acts on the tool of this change, not on the one current at the click.
  connect(guide.modelBiteSelectBiteMargin, &QAbstractButton::clicked, this, [this, drawTool, plannerRegion](bool checked) {
    if (surgicalGuideForm) surgicalGuideForm->modelBiteSelectBiteMargin->setChecked(checked);
    if (plannerRegion) {
      DrawPlannerGuideRegion(checked);
    } else if (drawTool) {
      SelectGuideTool(0);
    } else {
      DeleteWizardGuide(this);
    }
  });
  connect(guide.modelBiteCancelBiteMargin, &QAbstractButton::clicked, this, [this, plannerRegion](bool) {
    if (!plannerRegion) {
      ResetGuideContour();
      return;
    }
    CancelBiteMarginClick();
    DrawPlannerGuideRegion(true);
  });
  connect(guide.modelBitesplintApplyBtn, &QAbstractButton::clicked, this, [this, plannerRegion](bool) {
    if (!plannerRegion) {
      FinishGuideContour();
      return;
    }
    GenerateGuide();
    // The buttons follow what the generation left: the region used up, perhaps a guide.
    OnCADToolChanged(0);
  });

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
          SelectGuideTool(trayNow ? kTrayUndercutTool : kUndercutTool);
        });
      };
  }
}

void TfrmMainForm::UndercutCancelSlot() {
  const bool tray = tLayoutManager && tLayoutManager->trayMode;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (CadGuideTools()) {
    cad.DeleteObjectsOfKind(tray ? kTrayUndercutKind : kGuideUndercutKind);
    cad.SelectObjectsOfKind(0);
    cad.ShowObjectsOfKind(0);
  }
  // The planner's link to its undercut goes, never the scan it was made on.
  SetUndercutItem(nullptr);
  SelectGuideTool(tray ? kTrayUndercutTool : kUndercutTool);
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

void TfrmMainForm::DrawPlannerGuideRegion(bool on) {
  if (!view3D_) return;
  // A new, empty curve (an old one goes); the first click on the scan starts it.
  view3D_->SetSelectionCurve(on);
  if (presenter3D_) presenter3D_->RequestRender(1);
  OnCADToolChanged(0);
}
