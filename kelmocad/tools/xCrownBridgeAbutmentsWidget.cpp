/*
 * Applies one panel of values to the abutments of a crown bridge, all at once or just the selected
 * one. The constructor picks the panel, waxup or telescopic, and ties its two buttons to
 * ApplyToAll and ApplyToSelected; SelectTooth fills it from the tooth's abutment. Both buttons
 * write through ApplyTo and end in FinishApply, which brings the nested parametrics tool and the
 * scene up to date. That tool also gets the view events and hit tests.
 */
#include "xCrownBridgeAbutmentsWidget.h"

#include "xAbutmentParametricsWidget.h"
#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"
#include "xUndoManager.h"
#include "xParamChange.h"

#include <QObject>

namespace {

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("CrownBridgeAbutments: " + text).toStdString());
}

}  // namespace

xCrownBridgeAbutmentsWidget::xCrownBridgeAbutmentsWidget(xObject* params)
    : xWidget(true), reconstruction(dynamic_cast<xCrownBridgeReconstruction*>(vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"))) {
  // The tool gets the address of the reconstruction's own abutment map, not a copy, so the
  // reconstruction has to outlive its use there. Without a reconstruction it gets null.
  parametricsTool = std::make_shared<xAbutmentParametricsWidget>(reconstruction ? &reconstruction->Abutments : nullptr);
  // The kind of the first abutment stands for all of them.
  xAbutmentParametric* first =
      reconstruction && !reconstruction->Abutments.empty() ? reconstruction->Abutments.begin()->second.get() : nullptr;
  // A null first abutment fails both casts, so neither panel exists then; the rest of the class
  // tests the panel pointers before using them.
  if (dynamic_cast<xAbutmentWaxup*>(first)) {
    waxupParams = std::make_unique<xWaxupAbutmentsParams>();
    waxupParams->ApplyToAll.OnInvoke = [this] { ApplyToAll(); };
    waxupParams->ApplyToSelected.OnInvoke = [this] { ApplyToSelected(); };
  } else if (dynamic_cast<xAbutmentTelescopic*>(first)) {
    telescopicParams = std::make_unique<xTelescopicAbutmentsParams>();
    telescopicParams->ApplyToAll.OnInvoke = [this] { ApplyToAll(); };
    telescopicParams->ApplyToSelected.OnInvoke = [this] { ApplyToSelected(); };
  }
}

xCrownBridgeAbutmentsWidget::~xCrownBridgeAbutmentsWidget() = default;

void xCrownBridgeAbutmentsWidget::SelectTooth(xToothInfo* tooth) {
  selectedAbutment = reconstruction ? reconstruction->GetAbutmentOfTooth(tooth) : nullptr;
  // Called for a null abutment too, so that the tool drops its former selection before the early
  // return below.
  parametricsTool->SelectAbutment(selectedAbutment, tooth ? tooth->GetFDIName() : QString());
  if (!selectedAbutment) return;
  if (auto* waxup = dynamic_cast<xAbutmentWaxup*>(selectedAbutment)) {
    if (!waxupParams) {
      Log(QStringLiteral("tooth %1 has a waxup abutment among telescopic ones; its values are not shown")
              .arg(tooth->GetFDIName()));
      return;
    }
    xWaxupAbutmentsParams* p = waxupParams.get();
    // The panel takes over the values of the abutment just selected, so applying to all right
    // after a selection spreads this tooth's values to the others of its kind.
    xChangeValue(*p, p->Angle, waxup->GetAngle(), &xWaxupAbutmentsParams::NotifyAngleChanged);
    xChangeValue(*p, p->ShrinkValue, waxup->GetShrinkValue(), &xWaxupAbutmentsParams::NotifyShrinkValueChanged);
    xChangeValue(*p, p->TubeThickness, waxup->GetTubeThickness(), &xWaxupAbutmentsParams::NotifyTubeThicknessChanged);
  } else if (auto* telescopic = dynamic_cast<xAbutmentTelescopic*>(selectedAbutment)) {
    if (!telescopicParams) {
      Log(QStringLiteral("tooth %1 has a telescopic abutment among waxup ones; its values are not shown")
              .arg(tooth->GetFDIName()));
      return;
    }
    xTelescopicAbutmentsParams* p = telescopicParams.get();
    xChangeValue(*p, p->Angle, telescopic->GetAngle(), &xTelescopicAbutmentsParams::NotifyAngleChanged);
    xChangeValue(*p, p->Diameter, telescopic->GetDiameter(), &xTelescopicAbutmentsParams::NotifyDiameterChanged);
    xChangeValue(*p, p->TubeThickness, telescopic->GetTubeThickness(), &xTelescopicAbutmentsParams::NotifyTubeThicknessChanged);
  }
}

// Writes the panel's values into one abutment, and returns false, leaving it unchanged, when its
// kind has no panel here or is neither of the two. The panel checks matter because the panel
// follows the first abutment, while a bridge may mix kinds.
bool xCrownBridgeAbutmentsWidget::ApplyTo(xAbutmentParametric& abutment) {
  if (auto* waxup = dynamic_cast<xAbutmentWaxup*>(&abutment)) {
    if (!waxupParams) {
      Log(QStringLiteral("a waxup abutment among telescopic ones was left as it is"));
      return false;
    }
    // The record is built anew rather than read from the abutment, so a field added to it has to
    // be filled here as well. Tube thickness goes through its own setter.
    xAbutmentWaxupParameters record;
    record.ShrinkValue = waxupParams->ShrinkValue.GetValue();
    record.Angle = waxupParams->Angle.GetValue();
    waxup->SetParameters(record);
    waxup->SetTubeThickness(waxupParams->TubeThickness.GetValue());
    return true;
  }
  if (auto* telescopic = dynamic_cast<xAbutmentTelescopic*>(&abutment)) {
    if (!telescopicParams) {
      Log(QStringLiteral("a telescopic abutment among waxup ones was left as it is"));
      return false;
    }
    xAbutmentTelescopicParameters record;
    record.Diameter = telescopicParams->Diameter.GetValue();
    record.Angle = telescopicParams->Angle.GetValue();
    telescopic->SetParameters(record);
    telescopic->SetTubeThickness(telescopicParams->TubeThickness.GetValue());
    return true;
  }
  return false;
}

void xCrownBridgeAbutmentsWidget::ApplyToAll() {
  if (reconstruction) {
    // Their geometry is about to be replaced: earlier edits of the objects cannot be undone.
    if (xUndoManager* undo = GetUndoManager())
      for (const auto& entry : reconstruction->Abutments)
        if (entry.second)
          if (xMeshLabel* label = entry.second->GetAbutmentMesh()) undo->RemoveUndoOf(label);
    // The result of ApplyTo is not needed: an abutment of the other kind is logged and skipped,
    // and the loop goes on with the rest.
    for (const auto& entry : reconstruction->Abutments)
      if (entry.second) ApplyTo(*entry.second);
  }
  FinishApply();
}

void xCrownBridgeAbutmentsWidget::ApplyToSelected() {
  if (selectedAbutment) {
    // Done before ApplyTo, which may put the abutment on a new mesh; GetAbutmentMesh would then no
    // longer give the label whose undo records have to go.
    if (xUndoManager* undo = GetUndoManager())
      if (xMeshLabel* label = selectedAbutment->GetAbutmentMesh()) undo->RemoveUndoOf(label);
    ApplyTo(*selectedAbutment);
  }
  FinishApply();
}

// Runs after both buttons, even when nothing was applied. The tool's own undo goes first, then its
// drawings and control points are renewed, and the scene is rendered last so that it shows them.
void xCrownBridgeAbutmentsWidget::FinishApply() {
  parametricsTool->DropUndo();
  // A regenerated abutment may stand on a new mesh, which its drawing must follow.
  parametricsTool->UpdateMeshRepresentations();
  parametricsTool->RefreshControlPoints();
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

std::vector<std::shared_ptr<xWidget>> xCrownBridgeAbutmentsWidget::GetSubTools() const { return {parametricsTool}; }

QString xCrownBridgeAbutmentsWidget::GetTitle() const { return QObject::tr("Abutments"); }

xWidget::ParameterList xCrownBridgeAbutmentsWidget::GetParameterObjects() const {
  // At most one of the two panels is listed, as the constructor creates one or the other. The
  // widget keeps ownership of the panel, so the pointer is good only while the widget lives.
  ParameterList list;
  if (waxupParams) list.emplace_back(QObject::tr("Waxup Abutments"), waxupParams.get());
  if (telescopicParams) list.emplace_back(QObject::tr("Telescopic Abutments"), telescopicParams.get());
  // The editor's movement constraints follow, when there are abutments to edit.
  if (reconstruction)
    for (const auto& pair : parametricsTool->GetParameterObjects()) list.push_back(pair);
  return list;
}

void xCrownBridgeAbutmentsWidget::OnViewEvent(xViewWidget* view, int code) { parametricsTool->OnViewEvent(view, code); }

bool xCrownBridgeAbutmentsWidget::HitTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record) {
  return parametricsTool->HitTest(x, y, modifiers, view, record);
}
