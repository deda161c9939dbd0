// TfrmMainForm: the undercut and guide panels' rows bound both ways to the parameters of the
// active CAD tool, and the guide panel's Apply under the module's drawing tool (35/36).
#include "TfrmMainForm.h"

#include "CadParameterRows.h"
#include "TLayoutManager.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "Ui_modelUndercutFrm.h"
#include "xDocument.h"
#include "xDrawSurgicalGuideParams.h"
#include "xKelmoCAD.h"
#include "xPropertyTable.h"
#include "xToolParams.h"
#include "xVolumeLabel.h"

#include <QPointer>

#include <vector>

namespace {

using vl::panels::BindRow;

template <class Params>
void BindFormRow(TfrmMainForm* form, TVLSettingsSlider* row, Params* params, const vl::panels::RowParameter<Params>& p) {
  BindRow(form, row, params, p, [form] { form->SaveDefaultValues(); });
}

// The module's volume objects of the kind (its block-outs: 25 guide, 26 tray).
std::vector<xVolumeLabel*> VolumesOfKind(int kind) {
  xDocument* document = xKelmoCAD::Instance().GetDocument();
  return document ? document->GetVolumeLabelsOfKind(kind) : std::vector<xVolumeLabel*>{};
}
size_t CountVolumesOfKind(int kind) { return VolumesOfKind(kind).size(); }

}  // namespace

void TfrmMainForm::BindUndercutParams(xVolumeUndercutParams* params) {
  if (!params || !modelUndercutForm) return;
  using P = xVolumeUndercutParams;
  BindFormRow(this, blockOutOffsetSlider, params, VL_ROW_PARAMETER(P, BlockoutOffset));
  BindFormRow(this, blockOutAngleSlider, params, VL_ROW_PARAMETER(P, BlockoutAngle));
  BindFormRow(this, undercutsUpToSlider, params, VL_ROW_PARAMETER(P, Retention));
  BindFormRow(this, smoothDiameterSlider, params, VL_ROW_PARAMETER(P, SmoothDiameter));
  BindFormRow(this, repairMeshFilterSlider, params, VL_ROW_PARAMETER(P, RepairMeshFilter));
  QPointer<P> guard(params);
  TVLButton* apply = modelUndercutForm->modelUndercutApplyBtn;
  disconnect(apply, nullptr, this, nullptr);
  connect(apply, &QAbstractButton::clicked, this, [this, guard](bool) {
    if (!guard) return;
    // A model without a blocked-out surface makes nothing (the tool says so): the modelling
    // tools stay off until an undercut is there.
    const int kind = tLayoutManager && tLayoutManager->trayMode ? 26 : 25;
    const size_t before = CountVolumesOfKind(kind);
    guard->InvokeUndercut();
    const std::vector<xVolumeLabel*> made = VolumesOfKind(kind);
    if (made.size() > before && made.back()) {
      blockOutRecord_.objectId = made.back()->GetId();
      const TVLSettingsSlider* rows[] = {blockOutOffsetSlider, blockOutAngleSlider, undercutsUpToSlider,
                                         smoothDiameterSlider, repairMeshFilterSlider};
      for (size_t i = 0; i < 5; ++i) blockOutRecord_.values[i] = rows[i] ? rows[i]->value() : 0.0;
    }
    if (tLayoutManager && made.size() > before) {
      // The step started with the panel off (no undercut yet): panel and buttons come on together.
      tLayoutManager->SetModellingToolsEnabled(true);
      tLayoutManager->EnableModellingTools();
    }
  });
  TVLButton* direction = modelUndercutForm->insertDirectionFromViewBtn;
  disconnect(direction, nullptr, this, nullptr);
  connect(direction, &QAbstractButton::clicked, this, [guard](bool) {
    if (guard) guard->InvokeSetInsertDirectionFromView();
  });
}

void TfrmMainForm::ShowBlockOutStartValues() {
  // The module's block-out entries: offset, angle, undercuts up to, smooth diameter, repair.
  const struct {
    TVLSettingsSlider* row;
    int property;
  } rows[] = {{blockOutOffsetSlider, 15}, {blockOutAngleSlider, 16}, {undercutsUpToSlider, 17},
              {smoothDiameterSlider, 18}, {repairMeshFilterSlider, 19}};
  const int kind = tLayoutManager && tLayoutManager->trayMode ? 26 : 25;
  bool recorded = false;
  for (const xVolumeLabel* label : VolumesOfKind(kind))
    recorded = recorded || (label && label->GetId() == blockOutRecord_.objectId);
  if (recorded) {
    for (size_t i = 0; i < 5; ++i)
      if (rows[i].row) rows[i].row->setValueSilently(blockOutRecord_.values[i]);
    return;
  }
  const xPropertyTable* table = GetPropertyTable();
  if (!table) return;
  for (const auto& r : rows)
    if (const xRangeProperty<float>* entry = table->FindRange(r.property); entry && r.row)
      r.row->setValueSilently(entry->GetValue());
}

void TfrmMainForm::BindDrawGuideParams(xDrawSurgicalGuideParams* params) {
  if (!params) return;
  using P = xDrawSurgicalGuideParams;
  BindFormRow(this, mainOffsetSlider, params, VL_ROW_PARAMETER(P, MainOffset));
  BindFormRow(this, perimeterThicknessSlider, params, VL_ROW_PARAMETER(P, PerimeterThickness));
  BindFormRow(this, occlusionThicknessSlider, params, VL_ROW_PARAMETER(P, OcclusionThickness));
}


void TfrmMainForm::FinishGuideContour() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  // Only the module's drawing tool holds an outline; it refuses fewer than 3 points itself.
  if (!cad.RunsGuideTools()) return;
  if (!cad.GenerateContourGuide(tLayoutManager && tLayoutManager->trayMode)) return;
  cad.SetTool(0);
  // The guide is made: the drawing ends, Delete can take the guide away again, and the
  // modelling tools work on it.
  if (tLayoutManager) tLayoutManager->SetModellingToolsEnabled(true);
  if (ui && ui->nextVLBtn) ui->nextVLBtn->setEnabled(true);
  OnChangeItemCount(0);
}
