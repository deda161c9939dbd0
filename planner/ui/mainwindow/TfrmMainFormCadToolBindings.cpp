// TfrmMainForm: the undercut and guide panels' rows bound both ways to the parameters of the
// active CAD tool, and the guide panel's Apply under the drawing tool (the module's tool 35/36
// while the module runs the guide tools, else the window's own outline).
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
#include "xDrawSurgicalGuideParams.h"
#include "xKelmoCAD.h"
#include "xToolParams.h"

#include <QPointer>

namespace {

// The members of one numeric parameter X of a parameter object that a row reads and writes.
template <class Params>
struct RowParameter {
  float (Params::*value)() const;
  float (Params::*minimum)() const;
  float (Params::*maximum)() const;
  float (Params::*step)() const;
  void (Params::*set)(float);
  void (Params::*changed)();
};

#define VL_ROW_PARAMETER(Params, X)                                                              \
  RowParameter<Params> {                                                                         \
    &Params::Get##X##Value, &Params::Get##X##Min, &Params::Get##X##Max, &Params::Get##X##Step,  \
        &Params::Set##X, &Params::Notify##X##Changed                                             \
  }

// One row bound to one parameter: the row takes the parameter's range, step and value, the
// tool's change of the parameter moves the row, and a move of the row sets the parameter (which
// runs the tool's hook only when the float differs, and for a bound parameter writes its
// property-table entry, so the next tool starts from it) and writes the defaults.  Every
// connection has the window as context, so the next tool change removes them with the window's
// other row connections.
template <class Params>
void BindRow(TfrmMainForm* form, TVLSettingsSlider* row, Params* params, const RowParameter<Params>& p) {
  if (!row || !params) return;
  QObject::disconnect(row, nullptr, form, nullptr);
  row->setMinimum((params->*p.minimum)());
  row->setMaximum((params->*p.maximum)());
  row->setValue((params->*p.value)());
  row->setSingleStep((params->*p.step)());
  QPointer<Params> guard(params);
  const auto value = p.value;
  QObject::connect(params, p.changed, form, [row, guard, value] {
    if (guard) row->setValue((guard.data()->*value)());
  });
  // The row's value as it shows it: the float signal of a whole-number row carries hundredths.
  const auto set = p.set;
  QObject::connect(row, &TVLSettingsSlider::valueChangedF, form, [form, row, guard, set](double) {
    if (guard) (guard.data()->*set)(static_cast<float>(row->value()));
    form->SaveDefaultValues();
  });
}

}  // namespace

void TfrmMainForm::BindUndercutParams(xVolumeUndercutParams* params) {
  if (!params || !modelUndercutForm) return;
  using P = xVolumeUndercutParams;
  BindRow(this, blockOutOffsetSlider, params, VL_ROW_PARAMETER(P, BlockoutOffset));
  BindRow(this, blockOutAngleSlider, params, VL_ROW_PARAMETER(P, BlockoutAngle));
  BindRow(this, undercutsUpToSlider, params, VL_ROW_PARAMETER(P, Retention));
  BindRow(this, smoothDiameterSlider, params, VL_ROW_PARAMETER(P, SmoothDiameter));
  BindRow(this, repairMeshFilterSlider, params, VL_ROW_PARAMETER(P, RepairMeshFilter));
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
  BindRow(this, mainOffsetSlider, params, VL_ROW_PARAMETER(P, MainOffset));
  BindRow(this, perimeterThicknessSlider, params, VL_ROW_PARAMETER(P, PerimeterThickness));
  BindRow(this, occlusionThicknessSlider, params, VL_ROW_PARAMETER(P, OcclusionThickness));
}

#undef VL_ROW_PARAMETER

void TfrmMainForm::FinishGuideContour() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (cad.RunsGuideTools()) {
    // The module's contour tool holds the contour and refuses fewer than 3 points itself.
    if (!cad.GenerateContourGuide(tLayoutManager && tLayoutManager->trayMode)) return;
    cad.SetTool(0);
  } else {
    if (activeGuideTool_ != kGuideDrawTool && activeGuideTool_ != kTrayDrawTool) return;
    const TSelectionCurve* curve = view3D_ ? view3D_->GetSelectionCurve() : nullptr;
    if (!curve || curve->PointCount() < 3) {
      vl::ShowOkMessage(vl::MessageKind::Warning, tr("Warning"), tr("At least 3 contour points have to be defined!"));
      return;
    }
    const bool made = activeGuideTool_ == kTrayDrawTool ? GenerateTrayFromRegion() : GenerateGuideFromRegion();
    if (!made) return;
    StartGuideTool(0);
  }
  // The guide is made: the drawing ends, Delete can take the guide away again, and the
  // modelling tools work on it.
  if (tLayoutManager) tLayoutManager->SetModellingToolsEnabled(true);
  if (ui && ui->nextVLBtn) ui->nextVLBtn->setEnabled(true);
  OnChangeItemCount(0);
}
