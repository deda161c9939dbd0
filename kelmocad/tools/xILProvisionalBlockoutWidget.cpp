/*
 * Runs a two-phase tool whose phase follows from the arrow and the reconstruction's surface
 * instead of a stored flag. Generating passes the parameters and the arrow's direction to the
 * reconstruction, then drops the arrow once a surface exists; deleting goes the other way. One
 * slot holds either the arrow or a brush, and each change of phase empties it before the rows are
 * refreshed. The brushes work through a picker owned here, so a brush has to be gone before its
 * picker is replaced or reset.
 */
#include "xILProvisionalBlockoutWidget.h"

#include "xBlockoutReconstruction.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xInsertDirectionWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xParamChange.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xVolumeBrushWidget.h"
#include "xVolumeLabel.h"

#include <vtkMath.h>

namespace {

// The arrow of the direction phase: preview in the model's colour, in the overlay.
constexpr float kHeadScale = 10.0f;
constexpr float kArrowSize = 1.0f;

void ToolStateChanged() {
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
}

void UpdateScene() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

// The volume brush mode of a brush id of the surface phase.
int BrushMode(int id) {
  switch (id) {
    case xILProvisionalBlockoutWidget::kSmoothBrush: return xVolumeBrushWidget::kSmooth;
    case xILProvisionalBlockoutWidget::kAddBrush: return xVolumeBrushWidget::kAdd;
    case xILProvisionalBlockoutWidget::kRemoveBrush: return xVolumeBrushWidget::kRemove;
    case xILProvisionalBlockoutWidget::kFillBrush: return xVolumeBrushWidget::kFill;
    default: return -1;
  }
}

}  // namespace

xILProvisionalBlockoutWidget::xILProvisionalBlockoutWidget(xObject* bag)
    : xWidget(true), reconstruction(vl::cad::AddressFromParam<xBlockoutReconstruction>(bag, "Reconstruction")) {
  if (bag && bag->HasProperty("Label")) title = bag->GetProperty("Label").toString();
  // With a surface already present no arrow is made, and the RefreshState call below sets up the
  // picker for the brushes.
  if (reconstruction && !reconstruction->GetBlockoutSurface()) MakeArrow();

  params->GenerateBlockoutSurface.OnInvoke = [this] { GenerateBlockoutSurface(); };
  params->DeleteBlockoutSurface.OnInvoke = [this] { DeleteBlockoutSurface(); };
  params->SetInsertDirectionFromView.OnInvoke = [this] {
    if (arrow) arrow->SetDirectionFromView(true);
  };
  // Each callback receives its own new value and reads the other switch from the parameters, so
  // the rows follow both.
  params->AnticipateMilling.OnChanged = [this](bool on, bool) { ShowMillingRows(on, params->FlatTool.GetValue()); };
  params->FlatTool.OnChanged = [this](bool on, bool) { ShowMillingRows(params->AnticipateMilling.GetValue(), on); };
  const std::pair<xActionParam*, int> brushes[] = {{&modelationParams->Smooth, kSmoothBrush},
                                                    {&modelationParams->Fill, kFillBrush},
                                                    {&modelationParams->AddMaterial, kAddBrush},
                                                    {&modelationParams->RemoveMaterial, kRemoveBrush}};
  // The captures copy the action pointer and the id, because the loop variables are gone when a
  // button is pressed. A button that is already on sends 0, which closes its brush.
  for (const auto& [action, id] : brushes)
    action->OnInvoke = [this, action = action, id = id] { SetBrush(action->state ? 0 : id, true); };
  modelationParams->LocalGeometryTransform.ChangeVisible(false);
  RefreshState();
}

xILProvisionalBlockoutWidget::~xILProvisionalBlockoutWidget() {
  // The brush borrows the picker: it goes first.
  SetBrush(0, false);
  // SetBrush returns early in the direction phase, so the arrow is released here.
  DropSubTool();
}

bool xILProvisionalBlockoutWidget::IsDirectionPhase() const {
  // The arrow counts by itself: right after a successful generate the surface exists, yet the
  // phase changes only when the arrow is dropped.
  return arrow || (reconstruction && !reconstruction->GetBlockoutSurface());
}

xWidget::ParameterList xILProvisionalBlockoutWidget::GetParameterObjects() const {
  ParameterList list{{GetTitle(), params.get()}};
  if (IsDirectionPhase()) return list;
  list.emplace_back(QObject::tr("Modelation"), modelationParams.get());
  if (subTool) {
    const ParameterList own = subTool->GetParameterObjects();
    list.insert(list.end(), own.begin(), own.end());
  }
  return list;
}

xBlockoutParameters xILProvisionalBlockoutWidget::MakeSettings(const xILProvisionalBlockoutParams& values,
                                                               const double direction[3]) {
  xBlockoutParameters s;
  s.Offset = values.BlockoutOffset.GetValue();
  s.BlockoutAngle = values.BlockoutAngle.GetValue();
  s.AllowUndercuts = values.AllowUndercuts.GetValue();
  s.Retention = values.Retention.GetValue();
  s.Smooth = values.SmoothDiameter.GetValue();
  s.RepairMesh = values.RepairMeshFilter.GetValue();
  double unit[3] = {direction[0], direction[1], direction[2]};
  // Normalize works in place on the copy and returns the former length. A zero direction gives 0,
  // and UndercutDir then keeps the record's default.
  if (vtkMath::Normalize(unit) > 0.0)
    for (int k = 0; k < 3; ++k) s.UndercutDir[k] = unit[k];
  s.ApplyTool = values.AnticipateMilling.GetValue();
  s.FlatTool = values.FlatTool.GetValue();
  s.ToolDiameter = values.Diameter.GetValue();
  // A flat percentage of 25 gives a roundness of 0.75; 0 gives 1 and 100 gives 0.
  s.ToolRoundness = 1.0f - values.FlatPercentage.GetValue() * 0.01f;
  // The "Smooth" parameter feeds FillIters, while the record's own Smooth field takes
  // SmoothDiameter.
  s.FillIters = values.Smooth.GetValue();
  return s;
}

void xILProvisionalBlockoutWidget::GenerateBlockoutSurface() {
  if (!reconstruction || reconstruction->GetBlockoutSurface()) return;
  if (!arrow) {
    // No blockout model to stand an arrow on: the reconstruction refuses with its reason.
    reconstruction->AddBlockoutSurface(MakeSettings(*params, xBlockoutParameters{}.UndercutDir));
    return;
  }
  reconstruction->AddBlockoutSurface(MakeSettings(*params, arrow->GetDirection()));
  if (!reconstruction->GetBlockoutSurface()) return;  // refused or failed: the arrow stays for another try
  // This must come before RefreshState, which would still see the direction phase while the arrow
  // is set and keep the blockout rows visible.
  DropSubTool();
  RefreshState();
  ToolStateChanged();
  UpdateScene();
}

void xILProvisionalBlockoutWidget::DeleteBlockoutSurface() {
  if (!reconstruction || !reconstruction->GetBlockoutSurface()) return;
  SetBrush(0, false);
  // Also covers an arrow that is still standing, which SetBrush leaves alone.
  DropSubTool();
  // The picker holds the surface's actor, so it goes before the surface is removed.
  picker.reset();
  ToolStateChanged();
  reconstruction->RemoveBlockoutSurface();
  MakeArrow();
  RefreshState();
  ToolStateChanged();
  UpdateScene();
}

void xILProvisionalBlockoutWidget::SetBrush(int id, bool updateScene) {
  if (IsDirectionPhase()) return;
  if (subTool) {
    // The panel lets go of the brush's controls while its parameter object still lives.
    const std::shared_ptr<xWidget> old = std::move(subTool);
    // The old brush is released at the end of this block, before a new one is built, unless a
    // running mouse handler still holds it.
    brushId = 0;
    ToolStateChanged();
  }
  using P = xModelationParams;
  xModelationParams& m = *modelationParams;
  // Exactly the button of the requested id is on: 26 turns on AddMaterial and turns the other
  // three off, 0 turns off all four.
  xChangeState(m, m.Smooth, id == kSmoothBrush, &P::NotifySmoothStateChanged);
  xChangeState(m, m.Fill, id == kFillBrush, &P::NotifyFillStateChanged);
  xChangeState(m, m.AddMaterial, id == kAddBrush, &P::NotifyAddMaterialStateChanged);
  xChangeState(m, m.RemoveMaterial, id == kRemoveBrush, &P::NotifyRemoveMaterialStateChanged);
  const int mode = BrushMode(id);
  if (mode >= 0 && picker) {
    xObject bag;
    bag.SetProperty("Picker", vl::cad::AddressParam(picker.get()));
    // The mode is a static of the brush class and not part of the bag, so it is set before the
    // brush is constructed.
    xVolumeBrushWidget::brushMode = mode;
    subTool = std::make_shared<xVolumeBrushWidget>(&bag, false);
    brushId = id;
  }
  ToolStateChanged();
  if (updateScene) UpdateScene();
}

void xILProvisionalBlockoutWidget::OnViewEvent(xViewWidget* view, int code) {
  if (subTool) subTool->OnViewEvent(view, code);
}

bool xILProvisionalBlockoutWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                     xWidgetHit* hit) {
  // Held for the call: a sub-tool that ends itself inside its handler finishes it.
  const std::shared_ptr<xWidget> tool = subTool;
  if (!tool) return false;
  xWidgetHit& record = hit ? *hit : GetHitRecord();
  // While a button is held the hit test is skipped, so a drag keeps the record it started with. A
  // record supplied by the caller is not reset here.
  if (!leftPressed && !rightPressed && !middleDown) {
    if (!hit) record.Reset();
    tool->HitTest(x, y, modifiers, view, &record);
  }
  return tool->OnMouseMove(x, y, previousX, previousY, modifiers, view, &record);
}

bool xILProvisionalBlockoutWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Tracked here so that OnMouseMove can also skip the hit test during a middle-button drag.
  middleDown = true;
  return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
}

bool xILProvisionalBlockoutWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = false;
  return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
}

std::vector<std::shared_ptr<xWidget>> xILProvisionalBlockoutWidget::GetSubTools() const {
  if (!subTool) return {};
  return {subTool};
}

void xILProvisionalBlockoutWidget::MakeArrow() {
  xMeshLabel* model = reconstruction ? reconstruction->GetModel() : nullptr;
  // Without a model both pointers stay null, and the direction phase then rests on the missing
  // surface alone.
  if (!model) return;
  auto made = std::make_shared<xInsertDirectionWidget>(model, true, false, true, true, kHeadScale, kArrowSize);
  // A plain pointer into the object subTool owns, so the two are always set and cleared together.
  arrow = made.get();
  subTool = std::move(made);
}

void xILProvisionalBlockoutWidget::DropSubTool() {
  // The arrow's preview gives the model its display back as it goes.
  arrow = nullptr;
  brushId = 0;
  subTool.reset();
}

void xILProvisionalBlockoutWidget::RefreshState() {
  const bool direction = IsDirectionPhase();
  xILProvisionalBlockoutParams& p = *params;
  for (xParamFlags* row : std::initializer_list<xParamFlags*>{
           &p.BlockoutOffset, &p.BlockoutAngle, &p.AllowUndercuts, &p.Retention, &p.SmoothDiameter,
           &p.RepairMeshFilter, &p.AnticipateMilling, &p.Smooth, &p.SetInsertDirectionFromView,
           &p.GenerateBlockoutSurface})
    row->ChangeVisible(direction);
  p.DeleteBlockoutSurface.ChangeVisible(!direction);
  ShowMillingRows(p.AnticipateMilling.GetValue(), p.FlatTool.GetValue());
  if (direction) return;
  // Replaces any earlier picker, so callers must have closed the brush that borrows it.
  picker = std::make_unique<xPicker>();
  // The brushes pick in the renderer that draws the surface: the scene's own unless the surface
  // was moved to the overlay layer; a pick in the other layer never meets it.
  if (xVolumeLabel* surface = reconstruction ? reconstruction->GetBlockoutSurface() : nullptr) {
    picker->SetUseOverlay(surface->IsRenderOverlay());
    picker->AddActor(surface->GetActor(), surface);
  }
}

void xILProvisionalBlockoutWidget::ShowMillingRows(bool anticipate, bool flat) {
  using P = xILProvisionalBlockoutParams;
  P& p = *params;
  const bool direction = IsDirectionPhase();
  xChangeVisible(p, p.FlatTool, direction && anticipate, &P::NotifyFlatToolVisibleChanged);
  xChangeVisible(p, p.Diameter, direction && anticipate, &P::NotifyDiameterVisibleChanged);
  // With milling on and the flat tool off, the tool switch and diameter show but the percentage
  // hides. Only visibility changes, so the flat setting is kept while milling is off.
  xChangeVisible(p, p.FlatPercentage, direction && anticipate && flat, &P::NotifyFlatPercentageVisibleChanged);
}
