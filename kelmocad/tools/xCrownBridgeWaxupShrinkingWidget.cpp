/*
 * Shrinks a waxup, shows the result and lets the user refine it with one sub-tool at a time. The
 * shrink is built from the panel's values and can then be sculpted; two brushes mark areas of the
 * waxup for a later shrink. Opening, switching and closing sub-tools all go through SetSubTool,
 * where id 0 means none. The picker, the drawing and the sculpt tools share the shrink's work
 * mesh, so the sub-tool and the undo steps on that mesh must go before it is rebuilt.
 */
#include "xCrownBridgeWaxupShrinkingWidget.h"

#include "MessageSink.h"
#include "x3DMeshRepresentation.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xCrownBridgeShrinkAreaWidget.h"
#include "xCrownBridgeWaxupReconstruction.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xModelationSubTool.h"
#include "xObject.h"
#include "xParamChange.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"
#include "xWaxupShrink.h"

#include <vtkActor.h>
#include <vtkPolyData.h>

namespace {

// The kind of the shrunk results: the shrunk waxup takes its colour.
constexpr int kShrunkKind = 7;
// The sub-tool ids of the two area brushes.
constexpr int kNoShrinkArea = 57;
// SetSubTool subtracts 56 from these ids to get the brush's area type: 57 gives 1 (no shrink) and
// 58 gives 2 (custom shrink).
constexpr int kCustomShrinkArea = 58;

void ToolStateChanged() {
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
}

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

// The bag's own "WaxupShrink", else the shrink the bag's waxup reconstruction holds at its
// "Shrink" step; null for any other reconstruction or before the shrink exists.
xWaxupShrink* WaxupShrinkOf(xObject* params) {
  if (auto* shrink = vl::cad::AddressFromParam<xWaxupShrink>(params, "WaxupShrink")) return shrink;
  auto* waxup = dynamic_cast<xCrownBridgeWaxupReconstruction*>(
      vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"));
  return waxup ? waxup->GetWaxupShrink() : nullptr;
}

}  // namespace

xCrownBridgeWaxupShrinkingWidget::xCrownBridgeWaxupShrinkingWidget(xObject* params)
    : xWidget(true), waxupShrink(WaxupShrinkOf(params)),
      picker(std::make_shared<xPicker>()) {
  xCrownBridgeWaxupShrinkingParams& p = *crownBridgeWaxupShrinkingParams;
  // Without a shrink the representation stays null and no action is bound, so later methods test
  // for the shrink or the representation first.
  if (!waxupShrink) {
    p.Shrink.enabled = false;
    p.DefineNoShrinkArea.enabled = false;
    p.DefineCustomShrinkArea.enabled = false;
    p.TubeThickness.visible = false;
    return;
  }
  p.ShrinkValue.Set(waxupShrink->ShrinkValue);
  p.CustomShrinkValue.Set(waxupShrink->CustomShrinkValue);
  p.TubeThickness.Set(waxupShrink->TubeThickness);
  p.TubeThickness.visible = waxupShrink->HasScrewAccess();
  p.Shrink.OnInvoke = [this] { Shrink(); };
  // The button is a toggle: pressed while its state is on, it asks for id 0, which closes the
  // brush.
  p.DefineNoShrinkArea.OnInvoke = [this] {
    SetSubTool(crownBridgeWaxupShrinkingParams->DefineNoShrinkArea.state ? 0 : kNoShrinkArea);
  };
  p.DefineCustomShrinkArea.OnInvoke = [this] {
    SetSubTool(crownBridgeWaxupShrinkingParams->DefineCustomShrinkArea.state ? 0 : kCustomShrinkArea);
  };
  for (int id : kModelationIds)
    ModelationAction(*modelationParams, id)->OnInvoke = [this, id] {
      SetSubTool(ModelationAction(*modelationParams, id)->state ? 0 : id);
    };
  const xColor c = GetDefaultObjectColor(kShrunkKind);
  const float colour[4] = {c.r, c.g, c.b, 1.0f};
  // GetWorkMesh must give a label even before the first shrink; only the Modelation panel and the
  // sculpt tools wait for HasWorkMesh.
  xMeshLabel* work = waxupShrink->GetWorkMesh();
  representation = std::make_shared<x3DMeshRepresentation>(work->GetMesh(), colour, 1.0f, nullptr, false, 0.0f);
  // The sculpt tools pick the drawing and edit the work mesh it shows.
  representation->SetPickable(true);
  // A pick on the drawing yields the work mesh's label, the object the sculpt tools edit.
  picker->AddActor(representation->GetActor(), work);
}

xCrownBridgeWaxupShrinkingWidget::~xCrownBridgeWaxupShrinkingWidget() {
  // The sub-tool may hold the address of this tool's picker, so it ends first.
  subTool.reset();
  RemoveSculptUndo();
}

xWidget::ParameterList xCrownBridgeWaxupShrinkingWidget::GetParameterObjects() const {
  ParameterList list{{GetTitle(), crownBridgeWaxupShrinkingParams.get()}};
  if (waxupShrink && waxupShrink->HasWorkMesh()) list.emplace_back(QObject::tr("Modelation"), modelationParams.get());
  if (subTool)
    for (const auto& entry : subTool->GetParameterObjects()) list.push_back(entry);
  return list;
}

void xCrownBridgeWaxupShrinkingWidget::RemoveSculptUndo() const {
  xUndoManager* undo = GetUndoManager();
  if (undo && waxupShrink) undo->RemoveUndoOf(waxupShrink->GetWorkMesh());
}

void xCrownBridgeWaxupShrinkingWidget::Shrink() {
  if (!waxupShrink) return;
  // The work mesh is rebuilt: sculpt steps on the old one cannot be undone any more.
  RemoveSculptUndo();
  // Closing an area brush also takes its offsets off the marks, so CreateShrink starts from plain
  // values of 0, 1 and 2.
  SetSubTool(0);
  const xCrownBridgeWaxupShrinkingParams& p = *crownBridgeWaxupShrinkingParams;
  // Reconnect must follow on every path; a return added in between would leave the drawing
  // disconnected.
  representation->Disconnect();
  QString message;
  waxupShrink->CreateShrink(p.ShrinkValue.GetValue(), p.CustomShrinkValue.GetValue(), p.TubeThickness.GetValue(),
                            message);
  representation->Reconnect();
  if (!message.isEmpty()) vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning"), message);
  // The first successful shrink can make HasWorkMesh true, and the panel must then be asked again
  // to gain its Modelation part.
  ToolStateChanged();
  UpdateViews();
}

void xCrownBridgeWaxupShrinkingWidget::SetSubTool(int id) {
  // The old sub-tool must be gone before a new one is made. When switching from one area brush to
  // the other, the old destructor removes the marks array from the mesh by name and would strip
  // the one just added by the new brush.
  if (subTool) {
    // The panel lets go of the sub-tool's controls while their parameter objects still live.
    const std::shared_ptr<xWidget> old = std::move(subTool);
    subToolId = 0;
    if (!old->GetParameterObjects().empty()) ToolStateChanged();
  }
  using P = xModelationParams;
  xModelationParams& m = *modelationParams;
  // Each button's state follows from the id alone: 11 turns on only AddMaterial, and 0 turns all
  // of them off.
  xChangeState(m, m.Smooth, id == 8, &P::NotifySmoothStateChanged);
  xChangeState(m, m.Fill, id == 10, &P::NotifyFillStateChanged);
  xChangeState(m, m.AddMaterial, id == 11, &P::NotifyAddMaterialStateChanged);
  xChangeState(m, m.RemoveMaterial, id == 12, &P::NotifyRemoveMaterialStateChanged);
  xChangeState(m, m.LocalGeometryTransform, id == 13, &P::NotifyLocalGeometryTransformStateChanged);
  using W = xCrownBridgeWaxupShrinkingParams;
  W& w = *crownBridgeWaxupShrinkingParams;
  xChangeState(w, w.DefineNoShrinkArea, id == kNoShrinkArea, &W::NotifyDefineNoShrinkAreaStateChanged);
  xChangeState(w, w.DefineCustomShrinkArea, id == kCustomShrinkArea, &W::NotifyDefineCustomShrinkAreaStateChanged);
  // The bag ends with this call, so a sub-tool must read what it needs while it is being
  // constructed.
  xObject bag;
  if (waxupShrink && (id == kNoShrinkArea || id == kCustomShrinkArea)) {
    // The marks live on the waxup's points: the brush paints the waxup shrink's own array.
    bag.SetProperty("AreaType", id - 56);
    bag.SetProperty("NumberOfShrinks", 1);
    // The brush reads this address back as an xBaseShrink, so it is cast to that base first; the
    // address of a derived object need not equal that of its base.
    bag.SetProperty("Shrink_0", vl::cad::AddressParam(static_cast<xBaseShrink*>(waxupShrink)));
    subTool = std::make_shared<xCrownBridgeShrinkAreaWidget>(&bag, false);
  } else if (waxupShrink && waxupShrink->HasWorkMesh()) {
    bag.SetProperty("Picker", vl::cad::AddressParam(picker.get()));
    subTool = MakeModelationSubTool(id, &bag);
  }
  if (subTool) subToolId = id;
  ToolStateChanged();
  UpdateViews();
}

std::vector<std::shared_ptr<xWidget>> xCrownBridgeWaxupShrinkingWidget::GetSubTools() const {
  if (!subTool) return {};
  return {subTool};
}

void xCrownBridgeWaxupShrinkingWidget::OnViewEvent(xViewWidget* view, int code) {
  // The representation is null when the tool opened without a shrink.
  if (representation) representation->OnViewEvent(view, code);
  if (subTool) subTool->OnViewEvent(view, code);
}
