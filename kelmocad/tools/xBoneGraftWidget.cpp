#include "xBoneGraftWidget.h"

#include "MessageSink.h"
#include "xBoneSegmentationReconstruction.h"
#include "xCADRuntime.h"
#include "xCurveWidget.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xParamChange.h"
#include "xParamHints.h"
#include "xReconstructionParam.h"
#include "xVolumeLabel.h"

#include <vtkPolyData.h>

namespace {

constexpr double kContourScale = 5.0;

// Stores the flag and tells the panel when it changed.
template <class Param, class Signal>
void SetParamEnabled(xBoneGraftParams* params, Param& param, bool on, Signal signal) {
  if (param.ChangeEnabled(on)) emit(params->*signal)();
}
template <class Param, class Signal>
void SetParamVisible(xBoneGraftParams* params, Param& param, bool on, Signal signal) {
  if (param.ChangeVisible(on)) emit(params->*signal)();
}

}  // namespace

xBoneGraftWidget::xBoneGraftWidget(xObject* params) : xWidget(true) {
  reconstruction = dynamic_cast<xBoneSegmentationReconstruction*>(
      vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"));
  boneGraftParams->ResetRegion.OnInvoke = [this] {
    if (!contour) return;
    contour->Reset();
    ShowHint(QString());
    UpdateViews();
  };
  boneGraftParams->CreateGraft.OnInvoke = [this] { CreateGraft(); };
  boneGraftParams->DeleteGraft.OnInvoke = [this] { DeleteGraft(); };
  if (xDocument* document = GetDocument())
    if (boneGraftParams->Maxilla.Set(document->GetActiveJaw() == 1)) emit boneGraftParams->NotifyMaxillaChanged();
  ShowGraftValues();
  // A graft still to be made opens with its outline started, so the first click on the bone
  // adds a point; without it the clicks and "Create Graft" would do nothing until "Delete Graft".
  StartContour();
  UpdateParamStates();
  if (xInputMode* mode = GetInputMode()) static_cast<xUndoManagerEventSource&>(*mode).AddListener(this);
}

xBoneGraftWidget::~xBoneGraftWidget() {
  if (xInputMode* mode = GetInputMode()) static_cast<xUndoManagerEventSource&>(*mode).RemoveListener(this);
  boneGraftParams->ResetRegion.OnInvoke = nullptr;
  boneGraftParams->CreateGraft.OnInvoke = nullptr;
  boneGraftParams->DeleteGraft.OnInvoke = nullptr;
  contour.reset();
}

void xBoneGraftWidget::ShowGraftValues() {
  const xBoneGraft* graft = CurrentGraft();
  // A record that was never built holds no jaw: a new graft starts at the panel's defaults.
  if (!graft || graft->boneType < 0) return;
  xBoneGraftParams& p = *boneGraftParams;
  xChangeValue(p, p.Maxilla, graft->boneType == 1, &xBoneGraftParams::NotifyMaxillaChanged);
  xChangeValue(p, p.GraftOffset, graft->offset, &xBoneGraftParams::NotifyGraftOffsetChanged);
  xChangeValue(p, p.MaxThickiness, graft->maxThickness, &xBoneGraftParams::NotifyMaxThickinessChanged);
  xChangeValue(p, p.PerimeterThickness, graft->perimeterThickness, &xBoneGraftParams::NotifyPerimeterThicknessChanged);
  xChangeValue(p, p.Smoothness, graft->smoothness, &xBoneGraftParams::NotifySmoothnessChanged);
}

xWidget::ParameterList xBoneGraftWidget::GetParameterObjects() const {
  ParameterList list{{GetTitle(), boneGraftParams.get()}};
  if (contour)
    for (const auto& group : contour->GetParameterObjects()) list.push_back(group);
  return list;
}

std::vector<std::shared_ptr<xWidget>> xBoneGraftWidget::GetSubTools() const {
  if (!contour) return {};
  return {contour};
}

bool xBoneGraftWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                   xWidgetHit* hit) {
  (void)hit;
  // The outline picks its own surface point.
  return contour && contour->OnMouseMove(x, y, previousX, previousY, modifiers, view, nullptr);
}

bool xBoneGraftWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  const bool taken = xWidget::OnLeftButtonDown(x, y, modifiers, view);
  // The outline only takes points on the bone; a click just beside its silhouette would
  // otherwise vanish and the graft be built over a smaller outline than the user drew.
  if (contour)
    ShowHint(contour->PressMissedTarget()
                 ? QObject::tr("The point was not added: outline points must lie on the bone. Click on the bone surface.")
                 : QString());
  return taken;
}

void xBoneGraftWidget::ShowHint(const QString& text) {
  if (!vl::cad::SetParamsHint(boneGraftParams.get(), text)) return;
  if (xInputMode* input = GetInputMode()) input->FireToolStateChanged(nullptr);
}

void xBoneGraftWidget::OnViewEvent(xViewWidget* view, int code) {
  if (contour) contour->OnViewEvent(view, code);
}

xBoneGraft* xBoneGraftWidget::CurrentGraft() const {
  return reconstruction ? reconstruction->GetCurrentGraft() : nullptr;
}

bool xBoneGraftWidget::IsGraftMade() const {
  const xBoneGraft* graft = CurrentGraft();
  return graft && graft->GetGraftObject();
}

void xBoneGraftWidget::UpdateViews() const {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

void xBoneGraftWidget::StartContour() {
  xBoneGraft* graft = CurrentGraft();
  if (!graft || graft->GetGraftObject()) return;
  xVolumeLabel* base = graft->GetBaseObject();
  if (!base || !base->GetActor()) return;
  contour.reset();
  // The outline's gestures are undone one by one.  It files no undo mark of its own: this tool's
  // mark already bounds the history, and an empty mark filed here would be what the next undo
  // takes back (after "Delete Graft") and would drop the redo (when an undo brings it back).
  contour = std::make_shared<xCurveWidget>(base->GetActor(), nullptr, nullptr, nullptr, QString(), false, true, false);
  contour->SetScale(kContourScale);
  contour->SetClosingEnabled(false);
  contour->SetControlPoints(graft->GetContour());
}

void xBoneGraftWidget::CreateGraft() {
  // No outline at all (its bone has no surface to draw on) is as short of points as a short one.
  vtkPolyData* outline = contour ? contour->GetControlPoints() : nullptr;
  if (!outline || outline->GetNumberOfPoints() < 3) {
    vl::ShowOkMessage(vl::MessageKind::Critical, QObject::tr("Error"),
                      QObject::tr("At least three contour points have to be defined!"));
    return;
  }
  xBoneGraft* graft = CurrentGraft();
  if (!graft) return;
  xVolumeFromMeshParams parameters;
  parameters.Offset = boneGraftParams->GetGraftOffsetValue();
  parameters.MaxThickness = boneGraftParams->GetMaxThickinessValue();
  parameters.PerimeterThickness = boneGraftParams->GetPerimeterThicknessValue();
  parameters.Smoothness = boneGraftParams->GetSmoothnessValue();
  parameters.BoneType = boneGraftParams->GetMaxillaValue() ? 1 : 0;
  graft->GetContour()->DeepCopy(outline->GetPoints());
  changing = true;
  reconstruction->ApplyGraft(parameters);
  changing = false;
  // A build that made nothing (its reason already shown) keeps the outline for another try;
  // without it the tool would offer neither an outline nor "Delete Graft" to start one.
  if (IsGraftMade()) contour.reset();
  UpdateParamStates();
  UpdateViews();
}

void xBoneGraftWidget::DeleteGraft() {
  if (!reconstruction) return;
  changing = true;
  reconstruction->ResetGraftResult();
  changing = false;
  StartContour();
  UpdateParamStates();
  UpdateViews();
}

void xBoneGraftWidget::UpdateParamStates() {
  const bool made = IsGraftMade();
  shownMade = made;
  // A built graft has no outline left to click on.
  if (made) ShowHint(QString());
  if (made) lastGraftId = CurrentGraft()->GetGraftId();
  xBoneGraftParams* p = boneGraftParams.get();
  SetParamEnabled(p, p->Maxilla, !made, &xBoneGraftParams::NotifyMaxillaEnableChanged);
  SetParamEnabled(p, p->GraftOffset, !made, &xBoneGraftParams::NotifyGraftOffsetEnableChanged);
  SetParamEnabled(p, p->MaxThickiness, !made, &xBoneGraftParams::NotifyMaxThickinessEnableChanged);
  SetParamEnabled(p, p->PerimeterThickness, !made, &xBoneGraftParams::NotifyPerimeterThicknessEnableChanged);
  SetParamEnabled(p, p->Smoothness, !made, &xBoneGraftParams::NotifySmoothnessEnableChanged);
  SetParamVisible(p, p->ResetRegion, !made, &xBoneGraftParams::NotifyResetRegionVisibleChanged);
  SetParamVisible(p, p->CreateGraft, !made, &xBoneGraftParams::NotifyCreateGraftVisibleChanged);
  SetParamVisible(p, p->DeleteGraft, made, &xBoneGraftParams::NotifyDeleteGraftVisibleChanged);
}

// An undo of the graft's creation takes the graft away: the outline that built it comes back to
// be edited; a redo brings the graft and its state back.
void xBoneGraftWidget::OnUndoChange(IxUndoManagerEvent* sender) {
  (void)sender;
  if (changing) return;
  // Undoing "Delete Graft" brings the removed graft back: the record takes it again.
  xBoneGraft* graft = CurrentGraft();
  if (graft && graft->GetGraftId() < 0 && lastGraftId >= 0)
    if (xDocument* document = GetDocument())
      if (document->FindObject(lastGraftId)) graft->SetGraftId(lastGraftId);
  const bool made = IsGraftMade();
  if (made == shownMade) return;
  if (made)
    contour.reset();
  else
    StartContour();
  UpdateParamStates();
  UpdateViews();
}
