// TfrmMainForm: the undercut and guide panels' rows bound both ways to the parameters of the
// active CAD tool, and the guide panel's Apply under the drawing tool.
#include "TfrmMainForm.h"

#include "MessageSink.h"
#include "TLayoutManager.h"
#include "TSelectionCurve.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TWidget3D.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "Ui_modelUndercutFrm.h"
#include "xToolParams.h"

#include <QPointer>

namespace {

// One row bound to one parameter: the row takes the parameter's range and value, a change of
// the parameter moves the row, and a move of the row sets the parameter (which notifies the tool
// only when the float differs) and writes the defaults.  Every connection has the window as
// context, so the next tool change removes them with the window's other row connections.
template <class Params>
void BindRow(TfrmMainForm* form, TVLSettingsSlider* row, Params* params, xFloatRange Params::*range,
             void (Params::*setter)(float), void (Params::*changed)(float, float)) {
  if (!row || !params) return;
  QObject::disconnect(row, nullptr, form, nullptr);
  const xFloatRange& r = params->*range;
  row->setMinimum(r.minimum);
  row->setMaximum(r.maximum);
  row->setValue(r.value);
  row->setSingleStep(r.step);
  QPointer<Params> guard(params);
  QObject::connect(params, changed, form, [row, guard, range](float, float) {
    if (guard) row->setValue((guard.data()->*range).value);
  });
  // The row's value as it shows it: the float signal of a whole-number row carries hundredths.
  QObject::connect(row, &TVLSettingsSlider::valueChangedF, form, [form, row, guard, setter](double) {
    if (guard) (guard.data()->*setter)(static_cast<float>(row->value()));
    form->SaveDefaultValues();
  });
}

}  // namespace

void TfrmMainForm::BindUndercutParams(xVolumeUndercutParams* params) {
  if (!params || !modelUndercutForm) return;
  using P = xVolumeUndercutParams;
  BindRow(this, blockOutOffsetSlider, params, &P::blockoutOffset, &P::SetBlockoutOffset, &P::NotifyBlockoutOffsetChanged);
  BindRow(this, blockOutAngleSlider, params, &P::blockoutAngle, &P::SetBlockoutAngle, &P::NotifyBlockoutAngleChanged);
  BindRow(this, undercutsUpToSlider, params, &P::retention, &P::SetRetention, &P::NotifyRetentionChanged);
  BindRow(this, smoothDiameterSlider, params, &P::smoothDiameter, &P::SetSmoothDiameter, &P::NotifySmoothDiameterChanged);
  BindRow(this, repairMeshFilterSlider, params, &P::repairMeshFilter, &P::SetRepairMeshFilter,
          &P::NotifyRepairMeshFilterChanged);
  QPointer<P> guard(params);
  TVLButton* apply = modelUndercutForm->modelUndercutApplyBtn;
  disconnect(apply, nullptr, this, nullptr);
  connect(apply, &QAbstractButton::clicked, this, [this, guard](bool) {
    if (!guard) return;
    guard->InvokeUndercut();
    if (tLayoutManager) tLayoutManager->EnableModellingTools();
  });
  TVLButton* direction = modelUndercutForm->insertDirectionFromViewBtn;
  disconnect(direction, nullptr, this, nullptr);
  connect(direction, &QAbstractButton::clicked, this, [guard](bool) {
    if (guard) guard->InvokeSetInsertDirectionFromView();
  });
}

void TfrmMainForm::BindDrawGuideParams(xDrawSurgicalGuideParams* params) {
  if (!params) return;
  using P = xDrawSurgicalGuideParams;
  BindRow(this, mainOffsetSlider, params, &P::mainOffset, &P::SetMainOffset, &P::NotifyMainOffsetChanged);
  BindRow(this, perimeterThicknessSlider, params, &P::perimeterThickness, &P::SetPerimeterThickness,
          &P::NotifyPerimeterThicknessChanged);
  BindRow(this, occlusionThicknessSlider, params, &P::occlusionThickness, &P::SetOcclusionThickness,
          &P::NotifyOcclusionThicknessChanged);
}

void TfrmMainForm::FinishGuideContour() {
  if (activeGuideTool_ != kGuideDrawTool && activeGuideTool_ != kTrayDrawTool) return;
  const TSelectionCurve* curve = view3D_ ? view3D_->GetSelectionCurve() : nullptr;
  if (!curve || curve->PointCount() < 3) {
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Warning"), tr("At least 3 contour points have to be defined!"));
    return;
  }
  const bool made = activeGuideTool_ == kTrayDrawTool ? GenerateTrayFromRegion() : GenerateGuideFromRegion();
  if (!made) return;
  // The guide is made: the drawing ends, Delete can take the guide away again, and the
  // modelling tools work on it.
  StartGuideTool(0);
  if (tLayoutManager) tLayoutManager->SetModellingToolsEnabled(true);
  if (ui && ui->nextVLBtn) ui->nextVLBtn->setEnabled(true);
  OnChangeItemCount(0);
}
