/*
 * Runs the sub-tools that trim or reshape a provisional's waxup, and creates or deletes the waxup
 * volume. A button goes through Toggle to SetSubTool, which ends the running sub-tool, sets the
 * button states and makes the next one; mouse moves and view events are then passed on to it.
 * RefreshState chooses the visible buttons and the pick target by whether a volume exists.
 * Sub-tools borrow the picker by address, so the sub-tool has to end before the picker is replaced
 * or destroyed.
 */
#include "xILProvisionalWaxupVolumeWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xMeshCutByAreaWidget.h"
#include "xMeshCutByBrushWidget.h"
#include "xMeshCutBySplineWidget.h"
#include "xMeshGlobalReshapeWidget.h"
#include "xMeshLabel.h"
#include "xMeshLocalReshapeWidget.h"
#include "xObject.h"
#include "xParamChange.h"
#include "xPicker.h"
#include "xReconstructionParam.h"

#include <QTimer>

namespace {

constexpr int kCutByArea = 15;
constexpr int kCutByBrush = 16;
constexpr int kCutBySpline = 17;
// The values 8 and 10 to 12 are also used in arithmetic: SetSubTool subtracts kSmooth to get the
// brush mode, so renumbering them changes the mode.
constexpr int kSmooth = 8;
constexpr int kFill = 10;
constexpr int kAddMaterial = 11;
constexpr int kRemoveMaterial = 12;
constexpr int kGlobalDeform = 13;
constexpr int kWaxupKind = 12;

void ToolStateChanged() {
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
}

void UpdateScene() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

}  // namespace

// The cast leaves reconstruction null when the address names another type of reconstruction or
// none; later uses test for that.
xILProvisionalWaxupVolumeWidget::xILProvisionalWaxupVolumeWidget(xObject* bag)
    : xWidget(true),
      reconstruction(dynamic_cast<xILProvisionalReconstruction*>(
          vl::cad::AddressFromParam<xReconstruction>(bag, "Reconstruction"))) {
  xILProvisionalWaxupVolumeParams& p = *params;
  xModelationParams& m = *modelationParams;
  const std::pair<xActionParam*, int> actions[] = {
      {&p.CutByArea, kCutByArea},       {&p.CutByBrush, kCutByBrush}, {&p.CutBySpline, kCutBySpline},
      {&m.Smooth, kSmooth},             {&m.Fill, kFill},             {&m.AddMaterial, kAddMaterial},
      {&m.RemoveMaterial, kRemoveMaterial}, {&m.LocalGeometryTransform, kGlobalDeform}};
  // The lambda copies the pointer and the id, because the array is gone after the constructor. The
  // pointer leads to a parameter this tool owns, so it stays valid.
  for (const auto& [action, id] : actions) action->OnInvoke = [this, action = action, id = id] { Toggle(*action, id); };
  p.GenerateWaxupVolume.OnInvoke = [this] { GenerateWaxupVolume(); };
  p.DeleteWaxupVolume.OnInvoke = [this] { DeleteWaxupVolume(); };
  // The reconstruction's thickness first, then every change goes back to it at once.
  if (reconstruction) p.TubeThickness.Set(reconstruction->TubeThickness);
  p.TubeThickness.OnChanged = [this](float value, float) {
    if (reconstruction) reconstruction->SetTubeThickness(value);
  };
  RefreshState();
}

xILProvisionalWaxupVolumeWidget::~xILProvisionalWaxupVolumeWidget() {
  // Ends the sub-tool while the picker it borrows still exists, and lets the panel drop the
  // sub-tool's pages.
  SetSubTool(0);
  picker.reset();
}

// The pages of the sub-tool are borrowed from it, so this list is out of date once the sub-tool
// changes; ToolStateChanged announces that.
xWidget::ParameterList xILProvisionalWaxupVolumeWidget::GetParameterObjects() const {
  ParameterList list{{GetTitle(), params.get()}};
  if (reconstruction && reconstruction->GetWaxupVolume())
    list.emplace_back(QObject::tr("Modelation"), modelationParams.get());
  if (subTool) {
    const ParameterList own = subTool->GetParameterObjects();
    list.insert(list.end(), own.begin(), own.end());
  }
  return list;
}

void xILProvisionalWaxupVolumeWidget::GenerateWaxupVolume() {
  if (!reconstruction) return;
  // The sub-tool borrows the picker the refresh replaces: it goes first.
  SetSubTool(0);
  reconstruction->CreateWaxupVolume();
  // Has to follow the creation, since it asks the reconstruction for the volume to choose buttons
  // and pick target.
  RefreshState();
  // The switch redraws the step for the new phase: the volume in place of the waxup scan.
  SetSubTool(0);
}

void xILProvisionalWaxupVolumeWidget::DeleteWaxupVolume() {
  if (!reconstruction) return;
  SetSubTool(0);
  reconstruction->DeleteWaxupVolume();
  RefreshState();
  // The waxup scan is shown again for trimming.
  SetSubTool(0);
}

// A set state means this sub-tool is running, so a second click on its button switches it off.
void xILProvisionalWaxupVolumeWidget::Toggle(const xActionParam& action, int id) { SetSubTool(action.state ? 0 : id); }

void xILProvisionalWaxupVolumeWidget::SetSubTool(int id) {
  // The panel lets go of the sub-tool's controls (on the state change) while they still live.
  const std::shared_ptr<xWidget> old = std::move(subTool);
  // old keeps the previous sub-tool alive until this function returns, although
  // GetParameterObjects no longer lists it.
  subToolId = 0;
  if (old) ToolStateChanged();
  if (reconstruction) reconstruction->UpdateDisplay(1, -1);

  using P = xILProvisionalWaxupVolumeParams;
  P& p = *params;
  // At most one comparison is true, so the buttons exclude each other. An id of 0 matches none and
  // switches them all off.
  xChangeState(p, p.CutByArea, id == kCutByArea, &P::NotifyCutByAreaStateChanged);
  xChangeState(p, p.CutByBrush, id == kCutByBrush, &P::NotifyCutByBrushStateChanged);
  xChangeState(p, p.CutBySpline, id == kCutBySpline, &P::NotifyCutBySplineStateChanged);
  using M = xModelationParams;
  M& m = *modelationParams;
  xChangeState(m, m.Smooth, id == kSmooth, &M::NotifySmoothStateChanged);
  xChangeState(m, m.Fill, id == kFill, &M::NotifyFillStateChanged);
  xChangeState(m, m.AddMaterial, id == kAddMaterial, &M::NotifyAddMaterialStateChanged);
  xChangeState(m, m.RemoveMaterial, id == kRemoveMaterial, &M::NotifyRemoveMaterialStateChanged);
  xChangeState(m, m.LocalGeometryTransform, id == kGlobalDeform, &M::NotifyLocalGeometryTransformStateChanged);

  // The bag lasts only for this call, while the picker it names by address is a member and lives
  // on.
  xObject bag;
  bag.SetProperty("Picker", vl::cad::AddressParam(picker.get()));
  if (xMeshLabel* waxup = Waxup()) bag.SetProperty("MeshLabel", vl::cad::AddressParam(waxup));
  // A cut applied ends only the cut: the switch waits until the cut's own handler has returned
  // (it may run from the cut's parameter hook), and is dropped when this tool went meanwhile or
  // another sub-tool took the cut's place.
  const auto finished = [this, token = std::weak_ptr<int>(alive)] {
    // Reads subTool when the cut finishes; when the lambda is made, subTool is still empty. The
    // weak pointer keeps the waiting timer from prolonging the cut's life.
    const std::weak_ptr<xWidget> cut = subTool;
    QTimer::singleShot(0, [this, token, cut] {
      if (!token.expired() && !cut.expired() && cut.lock() == subTool) SetSubTool(0);
    });
  };
  switch (id) {
    case kCutByArea: {
      auto cut = std::make_shared<xMeshCutByAreaWidget>(&bag, false);
      cut->SetDoneCallback(finished);
      subTool = cut;
      break;
    }
    case kCutByBrush: {
      auto cut = std::make_shared<xMeshCutByBrushWidget>(&bag, false);
      cut->SetDoneCallback(finished);
      subTool = cut;
      break;
    }
    case kCutBySpline: {
      auto cut = std::make_shared<xMeshCutBySplineWidget>(&bag, false);
      cut->SetFinished(finished);
      subTool = cut;
      break;
    }
    case kSmooth: case kFill: case kAddMaterial: case kRemoveMaterial:
      // 8 Smooth is mode 0, 10-12 modes 2-4; the brush reads it as it is made.
      xMeshLocalReshapeWidget::reshapeMode = id - kSmooth;
      subTool = std::make_shared<xMeshLocalReshapeWidget>(&bag, false);
      break;
    case kGlobalDeform: subTool = std::make_shared<xMeshGlobalReshapeWidget>(&bag, true); break;
    default: break;
  }
  // An id without a case makes no sub-tool and leaves subToolId at 0.
  if (subTool) subToolId = id;
  ToolStateChanged();
  UpdateScene();
}

void xILProvisionalWaxupVolumeWidget::OnViewEvent(xViewWidget* view, int code) {
  if (subTool) subTool->OnViewEvent(view, code);
}

bool xILProvisionalWaxupVolumeWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                     xWidgetHit* hit) {
  // Held for the call: a sub-tool that ends itself inside its handler finishes it.
  const std::shared_ptr<xWidget> tool = subTool;
  if (!tool) return false;
  // A caller without a hit record gets the tool's own one, so the sub-tool receives a record
  // either way.
  xWidgetHit& record = hit ? *hit : GetHitRecord();
  // Hit testing stops while a button is held, so a drag keeps working on what was hit before the
  // press.
  if (!leftPressed && !rightPressed && !middleDown) {
    if (!hit) record.Reset();
    tool->HitTest(x, y, modifiers, view, &record);
  }
  return tool->OnMouseMove(x, y, previousX, previousY, modifiers, view, &record);
}

bool xILProvisionalWaxupVolumeWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = true;
  return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
}

bool xILProvisionalWaxupVolumeWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = false;
  return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
}

// The caller shares ownership, so a sub-tool from this list outlives a switch for as long as the
// list is held.
std::vector<std::shared_ptr<xWidget>> xILProvisionalWaxupVolumeWidget::GetSubTools() const {
  if (!subTool) return {};
  return {subTool};
}

xMeshLabel* xILProvisionalWaxupVolumeWidget::Waxup() const {
  return reconstruction ? reconstruction->FindObjectByType(kWaxupKind, -1) : nullptr;
}

void xILProvisionalWaxupVolumeWidget::RefreshState() {
  xMeshLabel* volume = reconstruction ? reconstruction->GetWaxupVolume() : nullptr;
  using P = xILProvisionalWaxupVolumeParams;
  P& p = *params;
  // Without a volume the cuts and the generate button show; with one, the delete button and the
  // tube thickness take their place.
  const bool trim = volume == nullptr;
  xChangeVisible(p, p.CutByArea, trim, &P::NotifyCutByAreaVisibleChanged);
  xChangeVisible(p, p.CutByBrush, trim, &P::NotifyCutByBrushVisibleChanged);
  xChangeVisible(p, p.CutBySpline, trim, &P::NotifyCutBySplineVisibleChanged);
  xChangeVisible(p, p.GenerateWaxupVolume, trim, &P::NotifyGenerateWaxupVolumeVisibleChanged);
  xChangeVisible(p, p.DeleteWaxupVolume, !trim, &P::NotifyDeleteWaxupVolumeVisibleChanged);
  xChangeVisible(p, p.TubeThickness, !trim, &P::NotifyTubeThicknessVisibleChanged);
  // The sub-tools pick what this picker holds: the volume, else the waxup.
  picker = std::make_unique<xPicker>();
  xMeshLabel* target = volume ? volume : Waxup();
  // Without a target or its actor the new picker stays empty and the sub-tools have nothing to
  // pick.
  if (target && target->GetActor()) picker->AddActor(target->GetActor(), target);
}
