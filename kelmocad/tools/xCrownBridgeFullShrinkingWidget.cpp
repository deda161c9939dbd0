#include "xCrownBridgeFullShrinkingWidget.h"

#include "x3DMeshRepresentation.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xCrownShrink.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xModelationSubTool.h"
#include "xObject.h"
#include "xParamChange.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xToothMessages.h"
#include "xUndoManager.h"

#include <vtkActor.h>
#include <vtkPolyData.h>

#include <QObject>

#include <utility>

namespace {

// The kind of the shrunk crowns: the results take its colour.
constexpr int kShrunkKind = 7;

void ToolStateChanged() {
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
}

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

}  // namespace

xCrownBridgeFullShrinkingWidget::xCrownBridgeFullShrinkingWidget(const std::vector<xCrownShrink*>* list,
                                                                 std::vector<QString> names,
                                                                 std::vector<QString> refused)
    : xWidget(false), shrinks(list), teeth(std::move(names)), refusals(std::move(refused)), title(QObject::tr("Full Shrinking")), picker(std::make_shared<xPicker>()) {
  bool pillar = false;
  for (xCrownShrink* shrink : *shrinks) {
    if (xMeshLabel* object = shrink->GetCrownShrinkMesh()) {
      object->SetVisible(true);
      object->SetOpacity(0.5);
    }
    pillar = pillar || shrink->GetRootPillar() != nullptr;
  }
  params->TubeThickness.visible = pillar;
  // The panel is built afresh each time the step is entered: it starts from the values the kept
  // results were made with (0 included), so that Back or a reopened project shows what was used.
  if (const xCrownShrink* made = xCrownShrink::FirstShrunk(*shrinks)) {
    params->ShrinkValue.Set(made->ShrinkValue);
    params->TubeThickness.Set(made->TubeThickness);
  }
  params->Shrink.OnInvoke = [this] { Shrink(); };
  params->HideShrinked.OnChanged = [this](bool hide, bool) {
    for (const auto& representation : representations) representation->SetVisible(!hide);
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
  };
  for (int id : kModelationIds)
    ModelationAction(*modelationParams, id)->OnInvoke = [this, id] {
      SetSubTool(ModelationAction(*modelationParams, id)->state ? 0 : id);
    };
  const xColor c = GetDefaultObjectColor(kShrunkKind);
  const float colour[4] = {c.r, c.g, c.b, 1.0f};
  for (xCrownShrink* shrink : *shrinks) {
    xMeshLabel* result = shrink->GetShrinkResultLabel();
    auto representation = std::make_shared<x3DMeshRepresentation>(result->GetMesh(), colour, 1.0f, nullptr, false, 0.0f);
    // The sculpt tools pick the drawing and edit the result label it shows.
    representation->SetPickable(true);
    picker->AddActor(representation->GetActor(), result);
    representations.push_back(std::move(representation));
  }
}

xCrownBridgeFullShrinkingWidget::~xCrownBridgeFullShrinkingWidget() {
  subTool.reset();
  RemoveSculptUndo();
}

xWidget::ParameterList xCrownBridgeFullShrinkingWidget::GetParameterObjects() const {
  ParameterList list{{title, params.get()}};
  if (EveryShrinkHasResult()) list.emplace_back(QObject::tr("Modelation"), modelationParams.get());
  if (subTool)
    for (const auto& entry : subTool->GetParameterObjects()) list.push_back(entry);
  return list;
}

bool xCrownBridgeFullShrinkingWidget::EveryShrinkHasResult() const {
  for (const xCrownShrink* shrink : *shrinks)
    if (!shrink->HasShrinkResult()) return false;
  return true;
}

void xCrownBridgeFullShrinkingWidget::RemoveSculptUndo() const {
  xUndoManager* undo = GetUndoManager();
  if (!undo) return;
  for (const xCrownShrink* shrink : *shrinks)
    if (const xMeshLabel* result = shrink->GetShrinkResultLabel()) undo->RemoveUndoOf(result);
}

void xCrownBridgeFullShrinkingWidget::Shrink() {
  // The results are rebuilt: sculpt steps on the old ones cannot be undone any more.
  RemoveSculptUndo();
  SetSubTool(0);
  const bool hadResults = EveryShrinkHasResult();
  for (const auto& representation : representations) representation->Disconnect();
  // Every tooth's failure has the same words (the step that failed): each line names its tooth.
  xToothMessages messages;
  for (size_t i = 0; i < shrinks->size(); ++i) {
    const QString tooth = i < teeth.size() ? teeth[i] : QString();
    if (i < refusals.size() && !refusals[i].isEmpty()) {
      // A shrink of this crown would only be the crown again: nothing stays to pass for it.
      (*shrinks)[i]->ResetShrinkResult();
      messages.Add(tooth, refusals[i]);
      continue;
    }
    QString message;
    (*shrinks)[i]->Shrink(params->ShrinkValue.GetValue(), 0.0f, params->TubeThickness.GetValue(), message);
    messages.Add(tooth, message);
  }
  for (const auto& representation : representations) representation->Reconnect();
  messages.Show(QObject::tr("Warning"));
  if (!hadResults) ToolStateChanged();
  UpdateViews();
}

void xCrownBridgeFullShrinkingWidget::ReleaseSubTool() {
  if (!subTool) return;
  // The panel lets go of the sub-tool's controls while their parameter objects still live.
  const std::shared_ptr<xWidget> old = std::move(subTool);
  subToolId = 0;
  if (!old->GetParameterObjects().empty()) ToolStateChanged();
}

void xCrownBridgeFullShrinkingWidget::SetSubTool(int id) {
  ReleaseSubTool();
  using P = xModelationParams;
  xModelationParams& m = *modelationParams;
  xChangeState(m, m.Smooth, id == 8, &P::NotifySmoothStateChanged);
  xChangeState(m, m.Fill, id == 10, &P::NotifyFillStateChanged);
  xChangeState(m, m.AddMaterial, id == 11, &P::NotifyAddMaterialStateChanged);
  xChangeState(m, m.RemoveMaterial, id == 12, &P::NotifyRemoveMaterialStateChanged);
  xChangeState(m, m.LocalGeometryTransform, id == 13, &P::NotifyLocalGeometryTransformStateChanged);
  xObject bag;
  bag.SetProperty("Picker", vl::cad::AddressParam(picker.get()));
  subTool = MakeModelationSubTool(id, &bag);
  if (subTool) subToolId = id;
  ToolStateChanged();
  UpdateViews();
}

std::vector<std::shared_ptr<xWidget>> xCrownBridgeFullShrinkingWidget::GetSubTools() const {
  if (!subTool) return {};
  return {subTool};
}

void xCrownBridgeFullShrinkingWidget::OnViewEvent(xViewWidget* view, int code) {
  for (const auto& representation : representations) representation->OnViewEvent(view, code);
  if (subTool) subTool->OnViewEvent(view, code);
}
