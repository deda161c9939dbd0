/*
 * Edits the pillar, slot and spacer values of one tooth at a time and lets the user drag the slot
 * origin in the 3D view. SelectTooth copies the stored values of the tooth into the parameter
 * objects; an edit there runs through the OnChanged hooks to ApplyToSelected, which hands a full
 * value set back to the reconstruction. The loading flag keeps the first direction from triggering
 * the second. The slot's position is not one of those values: OnMouseMove and ResetOrigin change
 * the pillar's slot transform directly and then call Rebuild. Handle and label have to follow that
 * transform, during a drag as well as after an undo.
 */
#include "xILProvisionalPillarSpacerSetupWidget.h"

#include "x3DMeshRepresentation.h"
#include "x3DPointsRepresentation.h"
#include "x3DViewWidget.h"
#include "xCADDefaults.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDocumentState.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xMeshGeometry.h"
#include "xObject.h"
#include "xPillarTransformUndo.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"
#include "xUndoManager.h"
#include "xViewDirection.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xParamChange.h"

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTransform.h>

#include <cstdint>

namespace {

// Object kinds whose default colours the representations take.
constexpr int kBodyKind = 54;
constexpr int kSlotKind = 55;
constexpr int kSpacerKind = 61;

// The kind picks only the colour. Its alpha stays 1.0 and the transparency travels in the separate
// opacity argument, so a slot has colour alpha 1.0 and opacity 0.5.
std::unique_ptr<x3DMeshRepresentation> MakeRepresentation(vtkPolyData* mesh, int kind, float opacity,
                                                          vtkTransform* transform) {
  const xColor c = GetDefaultObjectColor(kind);
  const float color[4] = {c.r, c.g, c.b, 1.0f};
  return std::make_unique<x3DMeshRepresentation>(static_cast<vtkDataObject*>(mesh), color, opacity, transform, false,
                                                 0.0f);
}

// A null bag and an absent property both read as false, so a mode has to be switched on
// explicitly.
bool Flag(const xObject* params, const char* name) {
  return params && params->HasProperty(name) && params->GetProperty(name).toBool();
}

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

// The document's 3D view, else the 3D view of the runtime's layout.
xViewWidget* Document3DView() {
  // The result is null when there is neither a document view nor a layout, so callers test it
  // before they place the label.
  if (xViewWidget* view = GetDocument3DView()) return view;
  xViewLayout* layout = GetViewLayout();
  return layout ? layout->Get3DView() : nullptr;
}

}  // namespace

xILProvisionalPillarSpacerSetupWidget::xILProvisionalPillarSpacerSetupWidget(xObject* params)
    : xWidget(true),
      pillarParams(std::make_unique<xILProvisionalPillarSetupParams>()),
      spacerParams(std::make_unique<xILProvisionalSpacerSetupParams>()),
      slotParams(std::make_unique<xILProvisionalPillarSetupSlotParams>()),
      inclinedParams(std::make_unique<xILProvisionalPillarSetupInclinedParams>()),
      handlePoints(vtkSmartPointer<vtkPolyData>::New()) {
  spacerMode = Flag(params, "Spacer");
  pillarMode = Flag(params, "Pillar");
  slotMode = Flag(params, "Slot");
  // Only an address as the step panels write it; any other value names no reconstruction.
  if (params && params->GetProperty("Reconstruction").userType() == QMetaType::LongLong)
    reconstruction = vl::cad::AddressFromParam<xIPillarReconstruction>(params, "Reconstruction");

  if (reconstruction && (pillarMode || slotMode)) {
    pillars = reconstruction->GetPillars();
    for (xPillar* pillar : pillars) {
      // The list may hold null entries; ApplyToAll skips them in the same way.
      if (!pillar) continue;
      // One slot-only pillar switches the body editing off for good.
      pillarMode = pillarMode && pillar->IsPillar();
      // The body takes the pillar's own transform, while the slots below take the total transform,
      // the one GetSlotOrigin reads for the handle and label.
      if (pillarMode)
        bodyRepresentations[pillar] = MakeRepresentation(pillar->GetBodyMeshData(), kBodyKind, 1.0f, pillar->GetTransform());
      if (slotMode) {
        // Both slot shapes are made up front, so switching between straight and inclined later
        // only changes which of the two is visible.
        straightSlotRepresentations[pillar] =
            MakeRepresentation(pillar->GetStraightSlotMeshData(), kSlotKind, 0.5f, pillar->GetTotalTransform());
        inclinedSlotRepresentations[pillar] =
            MakeRepresentation(pillar->GetInclinedSlotMeshData(), kSlotKind, 0.5f, pillar->GetTotalTransform());
        UpdateSlotVisibility(pillar);
      }
    }
  }
  if (reconstruction && spacerMode) {
    // Spacers need no map as pillars do: nothing here looks up a representation by its spacer.
    spacers = reconstruction->GetSpacers();
    for (xSpacer* spacer : spacers)
      if (spacer)
        spacerRepresentations.push_back(
            MakeRepresentation(spacer->GetMeshData(), kSpacerKind, 0.5f, spacer->GetPlacementTransform()));
  }
  label.SetVisible(false);
  // Has to follow the pillar loop, which may have cleared pillarMode; the body parameters get
  // their hooks only if the mode is still on.
  BindHooks();

  // The set starts empty. UpdateLabelPosition adds the single handle point once a tooth is
  // selected, and until then OnMouseMove turns events away on the zero count.
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  handlePoints->SetPoints(points);
  const std::uint8_t red[3] = {255, 0, 0};
  std::uint8_t green[3] = {0, 255, 0};
  // Plain green is the fallback; the call overwrites it when defaults exist.
  if (xCADDefaults* defaults = GetCADDefaults()) defaults->GetToolColorB(green);
  handle = std::make_unique<x3DPointsRepresentation>(handlePoints, 0.5, red, green, nullptr, 50);
  handle->SetPickableCount(1);
  handle->SetPickable(false);
  handle->SetOverlay(true);
  // A separate owner lets SelectTooth drop the handle's records while the slot records, which are
  // owned by the tool itself, stay on the undo stack.
  handle->SetUndoOwner(&handleUndoOwner);

  // The listener is registered as a bare pointer, so the destructor has to take it out again.
  if (xInputMode* mode = GetInputMode()) mode->xActiveCameraEventSource::AddListener(this);
}

xILProvisionalPillarSpacerSetupWidget::~xILProvisionalPillarSpacerSetupWidget() {
  if (xInputMode* mode = GetInputMode()) mode->xActiveCameraEventSource::RemoveListener(this);
  // The handle's records point at the handle; the tool's own go with the base.
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(&handleUndoOwner);
  // OnViewEvent added this actor to the 3D view, and the label that owns it is about to go as a
  // member of this tool.
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(label.GetActor());
}

void xILProvisionalPillarSpacerSetupWidget::BindHooks() {
  // The old and new values are ignored because ApplyToSelected reads all parameters afresh.
  // Capturing this is enough, since the tool owns the parameter objects that hold the hooks.
  auto apply = [this](float, float) { ApplyToSelected(); };
  if (pillarMode)
    for (xRangeParam<float>* p : {&pillarParams->Offset, &pillarParams->Height, &pillarParams->InnerDiameter,
                                  &pillarParams->OuterDiameter, &pillarParams->TopRoundness})
      p->OnChanged = apply;
  if (slotMode) {
    for (xRangeParam<float>* p : {&slotParams->Diameter, &slotParams->Height, &inclinedParams->TopDiameter,
                                  &inclinedParams->TopHeight, &inclinedParams->TransitionHeight,
                                  &inclinedParams->BottomHeight, &inclinedParams->BottomDiameter,
                                  &inclinedParams->Rotation, &inclinedParams->Inclination})
      p->OnChanged = apply;
    // Inclined is a bool, so it cannot share the float hook. The same call also swaps the visible
    // slot shape through UpdateSlotVisibility.
    slotParams->Inclined.OnChanged = [this](bool, bool) { ApplyToSelected(); };
    inclinedParams->ResetOrigin.OnInvoke = [this] { ResetOrigin(); };
  }
  if (spacerMode)
    for (xRangeParam<float>* p : {&spacerParams->Height, &spacerParams->TopDiameter, &spacerParams->TopRoundness,
                                  &spacerParams->BottomOffset, &spacerParams->BottomIntDiameter,
                                  &spacerParams->BottomExtDiameter, &spacerParams->BottomIntRoundness,
                                  &spacerParams->BottomExtRoundness, &spacerParams->BottomExtension})
      p->OnChanged = apply;
}

// The pointers in the list are borrowed from this tool and end with it. A mode that is off adds no
// page, though its parameter object still exists.
xILProvisionalPillarSpacerSetupWidget::ParameterList xILProvisionalPillarSpacerSetupWidget::GetParameterObjects() const {
  ParameterList list;
  if (pillarMode) list.emplace_back(QObject::tr("Pillar Setup"), pillarParams.get());
  if (spacerMode) list.emplace_back(QObject::tr("Spacer Setup"), spacerParams.get());
  if (slotMode) {
    list.emplace_back(QObject::tr("Slot Setup"), slotParams.get());
    list.emplace_back(QObject::tr("Inclined Setup"), inclinedParams.get());
  }
  return list;
}

x3DMeshRepresentation* xILProvisionalPillarSpacerSetupWidget::GetBodyRepresentation(xPillar* pillar) const {
  const auto found = bodyRepresentations.find(pillar);
  return found == bodyRepresentations.end() ? nullptr : found->second.get();
}

// Returns null when slotMode is off or the pillar is unknown; UpdateSlotVisibility relies on that
// and can be called in any mode.
x3DMeshRepresentation* xILProvisionalPillarSpacerSetupWidget::GetSlotRepresentation(xPillar* pillar, bool inclined) const {
  const RepresentationMap& map = inclined ? inclinedSlotRepresentations : straightSlotRepresentations;
  const auto found = map.find(pillar);
  return found == map.end() ? nullptr : found->second.get();
}

// ---- Values ----

xPillarParameters xILProvisionalPillarSpacerSetupWidget::BuildPillarParameters() const {
  // Fills the whole set even if only one of the two modes is on. LoadPillar has loaded each of
  // these fields from the pillar before, so values the user did not touch go back as they were
  // loaded. A field added here needs its counterpart there, or a default would overwrite the
  // stored value.
  xPillarParameters p;
  p.PillarOffset = pillarParams->Offset.GetValue();
  p.PillarHeight = pillarParams->Height.GetValue();
  // The panel shows diameters and the pillar stores radii: 4.0 shown is stored as 2.0, and
  // LoadPillar doubles it to 4.0 again. Heights, offsets, roundness and angles pass through
  // unscaled.
  p.PillarInnerRadii = pillarParams->InnerDiameter.GetValue() / 2;
  p.PillarOuterRadii = pillarParams->OuterDiameter.GetValue() / 2;
  p.PillarTopRoundness = pillarParams->TopRoundness.GetValue();
  p.SlotRadii = slotParams->Diameter.GetValue() / 2;
  p.SlotHeight = slotParams->Height.GetValue();
  p.Inclined = slotParams->Inclined.GetValue();
  p.InclinedTopRadii = inclinedParams->TopDiameter.GetValue() / 2;
  p.InclinedTopHeight = inclinedParams->TopHeight.GetValue();
  p.InclinedTransitionHeight = inclinedParams->TransitionHeight.GetValue();
  p.InclinedBottomHeight = inclinedParams->BottomHeight.GetValue();
  p.InclinedBottomRadii = inclinedParams->BottomDiameter.GetValue() / 2;
  p.InclinedRotation = inclinedParams->Rotation.GetValue();
  p.InclinedInclination = inclinedParams->Inclination.GetValue();
  return p;
}

// Mirrors LoadSpacer field by field. Only the three diameters are halved, for example 5.0 to 2.5;
// the other six values are copied.
xSpacerParameters xILProvisionalPillarSpacerSetupWidget::BuildSpacerParameters() const {
  xSpacerParameters s;
  s.BottomOffset = spacerParams->BottomOffset.GetValue();
  s.BottomExtRadii = spacerParams->BottomExtDiameter.GetValue() / 2;
  s.BottomIntRadii = spacerParams->BottomIntDiameter.GetValue() / 2;
  s.BottomExtRoundness = spacerParams->BottomExtRoundness.GetValue();
  s.BottomIntRoundness = spacerParams->BottomIntRoundness.GetValue();
  s.BottomExtension = spacerParams->BottomExtension.GetValue();
  s.Height = spacerParams->Height.GetValue();
  s.TopRadii = spacerParams->TopDiameter.GetValue() / 2;
  s.TopRoundness = spacerParams->TopRoundness.GetValue();
  return s;
}

// Call this with loading set. currentPillar is already the new one at that point, so a hook that
// got through after the first change would store the new offset together with the height and
// diameters of the tooth shown before.
void xILProvisionalPillarSpacerSetupWidget::LoadPillar(const xPillarParameters& p) {
  using P = xILProvisionalPillarSetupParams;
  using S = xILProvisionalPillarSetupSlotParams;
  using I = xILProvisionalPillarSetupInclinedParams;
  P* pp = pillarParams.get();
  xChangeValue(*pp, pp->Offset, p.PillarOffset, &P::NotifyOffsetChanged);
  xChangeValue(*pp, pp->Height, p.PillarHeight, &P::NotifyHeightChanged);
  xChangeValue(*pp, pp->InnerDiameter, p.PillarInnerRadii * 2, &P::NotifyInnerDiameterChanged);
  xChangeValue(*pp, pp->OuterDiameter, p.PillarOuterRadii * 2, &P::NotifyOuterDiameterChanged);
  xChangeValue(*pp, pp->TopRoundness, p.PillarTopRoundness, &P::NotifyTopRoundnessChanged);
  S* sp = slotParams.get();
  xChangeValue(*sp, sp->Diameter, p.SlotRadii * 2, &S::NotifyDiameterChanged);
  xChangeValue(*sp, sp->Height, p.SlotHeight, &S::NotifyHeightChanged);
  xChangeValue(*sp, sp->Inclined, p.Inclined, &S::NotifyInclinedChanged);
  I* ip = inclinedParams.get();
  xChangeValue(*ip, ip->TopDiameter, p.InclinedTopRadii * 2, &I::NotifyTopDiameterChanged);
  xChangeValue(*ip, ip->TopHeight, p.InclinedTopHeight, &I::NotifyTopHeightChanged);
  xChangeValue(*ip, ip->TransitionHeight, p.InclinedTransitionHeight, &I::NotifyTransitionHeightChanged);
  xChangeValue(*ip, ip->BottomHeight, p.InclinedBottomHeight, &I::NotifyBottomHeightChanged);
  xChangeValue(*ip, ip->BottomDiameter, p.InclinedBottomRadii * 2, &I::NotifyBottomDiameterChanged);
  xChangeValue(*ip, ip->Rotation, p.InclinedRotation, &I::NotifyRotationChanged);
  xChangeValue(*ip, ip->Inclination, p.InclinedInclination, &I::NotifyInclinationChanged);
}

// Needs loading set for the same reason as LoadPillar: a partly loaded set must not be written
// back to the new current spacer.
void xILProvisionalPillarSpacerSetupWidget::LoadSpacer(const xSpacerParameters& s) {
  using P = xILProvisionalSpacerSetupParams;
  P* p = spacerParams.get();
  xChangeValue(*p, p->Height, s.Height, &P::NotifyHeightChanged);
  xChangeValue(*p, p->TopDiameter, s.TopRadii * 2, &P::NotifyTopDiameterChanged);
  xChangeValue(*p, p->TopRoundness, s.TopRoundness, &P::NotifyTopRoundnessChanged);
  xChangeValue(*p, p->BottomOffset, s.BottomOffset, &P::NotifyBottomOffsetChanged);
  xChangeValue(*p, p->BottomIntDiameter, s.BottomIntRadii * 2, &P::NotifyBottomIntDiameterChanged);
  xChangeValue(*p, p->BottomExtDiameter, s.BottomExtRadii * 2, &P::NotifyBottomExtDiameterChanged);
  xChangeValue(*p, p->BottomIntRoundness, s.BottomIntRoundness, &P::NotifyBottomIntRoundnessChanged);
  xChangeValue(*p, p->BottomExtRoundness, s.BottomExtRoundness, &P::NotifyBottomExtRoundnessChanged);
  xChangeValue(*p, p->BottomExtension, s.BottomExtension, &P::NotifyBottomExtensionChanged);
}

void xILProvisionalPillarSpacerSetupWidget::SelectTooth(xToothInfo* tooth) {
  // Older handle moves must not be replayed onto another pillar.
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(&handleUndoOwner);
  loading = true;
  // The pointer of a mode that is off stays null. ApplyToSelected, GetSlotOrigin and the drag test
  // these pointers and not the modes.
  if (pillarMode || slotMode) currentPillar = reconstruction && tooth ? reconstruction->GetPillar(tooth) : nullptr;
  if (spacerMode) currentSpacer = reconstruction && tooth ? reconstruction->GetSpacer(tooth) : nullptr;
  // This early way out has to clear loading too, otherwise ApplyToSelected would ignore all edits
  // from here on. The parameters keep the values of the previous tooth.
  if (!currentPillar && !currentSpacer) {
    loading = false;
    label.SetVisible(false);
    Render();
    return;
  }
  // tooth cannot be null here, because a current pillar or spacer is only ever found through a
  // non-null tooth.
  label.SetTooth(tooth->GetFDIName().toInt());
  if ((pillarMode || slotMode) && currentPillar) LoadPillar(currentPillar->GetParameters());
  if (spacerMode && currentSpacer) LoadSpacer(currentSpacer->GetParameters());
  // Cleared after both loads. Nothing has been written back, and nothing needs to be, since the
  // values came from these very objects.
  loading = false;
  label.SetVisible(true);
  // keepHandle is false so that the handle jumps to the origin of the new tooth.
  if (xViewWidget* view = Document3DView()) UpdateLabelPosition(view, false);
  Render();
}

// Shows exactly one of the two slot shapes. The choice is read from the pillar and not from the
// parameter object, so new values must reach the pillar first. The pillar must not be null.
void xILProvisionalPillarSpacerSetupWidget::UpdateSlotVisibility(xPillar* pillar) {
  if (x3DMeshRepresentation* straight = GetSlotRepresentation(pillar, false)) straight->SetVisible(!pillar->IsInclined());
  if (x3DMeshRepresentation* inclined = GetSlotRepresentation(pillar, true)) inclined->SetVisible(pillar->IsInclined());
}

// Returns at once while SelectTooth is loading. With nothing current it writes nothing and only
// renders.
void xILProvisionalPillarSpacerSetupWidget::ApplyToSelected() {
  if (loading || !reconstruction) return;
  if (currentPillar) {
    reconstruction->SetPillarParams(currentPillar, BuildPillarParameters());
    UpdateSlotVisibility(currentPillar);
  }
  if (currentSpacer) reconstruction->SetSpacerParams(currentSpacer, BuildSpacerParameters());
  Render();
}

// Spreads the values now in the parameter objects over the listed teeth; it does not matter
// whether the current tooth is among them.
void xILProvisionalPillarSpacerSetupWidget::ApplyToAll(std::vector<xToothInfo*> teeth) {
  if (loading || !reconstruction) return;
  if (pillarMode || slotMode) {
    reconstruction->SetPillarsParams(teeth, BuildPillarParameters());
    // Goes over all pillars instead of matching teeth to pillars; for a pillar outside the list
    // this merely sets the same visibility again.
    for (xPillar* pillar : pillars)
      if (pillar) UpdateSlotVisibility(pillar);
  }
  if (spacerMode) reconstruction->SetSpacersParams(teeth, BuildSpacerParameters());
  Render();
}

// Runs for the pillar held in the undo record, which need not be the current one. Label and handle
// belong to the current pillar, so they move only if the two are the same.
void xILProvisionalPillarSpacerSetupWidget::AfterSlotUndo(xPillar* pillar, xViewWidget* view) {
  pillar->Rebuild();
  if (pillar == currentPillar && view) UpdateLabelPosition(view, false);
}

void xILProvisionalPillarSpacerSetupWidget::ResetOrigin() {
  if (!currentPillar) return;
  // The record is made before Identity is called, so that it holds the slot transform the undo has
  // to bring back. Without an undo manager the reset still happens, just without a step.
  if (xUndoManager* undo = GetUndoManager()) {
    auto* record = new xPillarTransformUndo(currentPillar, [this](xPillar* pillar) {
      AfterSlotUndo(pillar, Document3DView());
    });
    undo->AddUndoGroup(this, record, "Origin Reset", 1);
  }
  currentPillar->GetSlotTransform()->Identity();
  currentPillar->Rebuild();
  if (xViewWidget* view = Document3DView()) UpdateLabelPosition(view, false);
  Render();
}

// ---- Label and handle ----

bool xILProvisionalPillarSpacerSetupWidget::GetSlotOrigin(double out[3]) const {
  // Sends the local point (0, 0, 0) through the transform, which yields its translation: a
  // rotation combined with a shift to (10, 5, 2) gives (10, 5, 2). The pillar comes before the
  // spacer when both are current. On false, out is left unset.
  const double zero[3] = {0, 0, 0};
  if (currentPillar) {
    currentPillar->GetTotalTransform()->TransformPoint(zero, out);
    return true;
  }
  if (currentSpacer) {
    currentSpacer->GetPlacementTransform()->TransformPoint(zero, out);
    return true;
  }
  return false;
}

void xILProvisionalPillarSpacerSetupWidget::UpdateLabelPosition(xViewWidget* view, bool keepHandle) {
  double origin[3];
  if (!view || view->GetKind() != 0 || !GetSlotOrigin(origin)) return;
  // A drag has already moved the point with MovePoint and a camera change does not move it at all;
  // both pass keepHandle as true.
  if (!keepHandle) {
    const float p[3] = {static_cast<float>(origin[0]), static_cast<float>(origin[1]), static_cast<float>(origin[2])};
    // The handle has one point at most: it is added the first time and moved afterwards, so its
    // index stays 0. Adding each time would leave a dot at every earlier tooth.
    if (handle->GetNumberOfPoints() > 0)
      handle->SetPoint(0, p);
    else
      handle->AddPoint(p, 0);
  }
  label.SetAnchor(origin);
  label.Place(view->GetRenderer());
}

void xILProvisionalPillarSpacerSetupWidget::OnViewEvent(xViewWidget* view, int code) {
  for (const RepresentationMap* map : {&bodyRepresentations, &straightSlotRepresentations, &inclinedSlotRepresentations})
    for (const auto& entry : *map) entry.second->OnViewEvent(view, code);
  for (const auto& representation : spacerRepresentations) representation->OnViewEvent(view, code);
  handle->OnViewEvent(view, code);
  // The label is a plain actor and not a representation that answers view events, so the tool adds
  // it to the 3D view itself.
  if ((code == 0 || code == 2) && view && view->GetKind() == 0) view->AddPropPlain(label.GetActor(), 1);
}

void xILProvisionalPillarSpacerSetupWidget::OnActiveCameraChanged(IxActiveCameraEvent*, xViewWidget* view) {
  // The handle sits at a world position and needs no update; only the label has to be placed again
  // for the changed camera.
  UpdateLabelPosition(view, true);
}

// ---- Dragging the slot origin ----

bool xILProvisionalPillarSpacerSetupWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Runs the press through OnMouseMove with the button marked as down. That first pass fixes the
  // drag anchor and records the undo step. It answers true only if an earlier hover had picked the
  // handle, so a press elsewhere stays free for others.
  leftPressed = true;
  dragStarted = false;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xILProvisionalPillarSpacerSetupWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  // dragStarted may stay true here; the next press resets it before it is read again.
  leftPressed = false;
  return false;
}

bool xILProvisionalPillarSpacerSetupWidget::OnMouseMove(int, int, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  // Only a pillar's slot can be dragged. With just a spacer current the handle marks its origin
  // but does not react.
  if (!view || view->GetKind() != 0 || !currentPillar || handle->GetNumberOfPoints() == 0) return false;
  xInputMode* mode = GetInputMode();
  xWidget* pick = mode ? mode->GetPickWidget() : nullptr;
  if (!pick) return false;
  double picked[3];
  pick->GetPickPosition(picked);
  const float cursor[3] = {static_cast<float>(picked[0]), static_cast<float>(picked[1]), static_cast<float>(picked[2])};
  float direction[3];
  ViewDirection(view, direction);

  // Without the button this is a hover: it finds the point under the cursor and remembers it in
  // pickedHandlePoint, which a later press takes as the point to drag.
  if (!leftPressed) {
    vtkIdType index = -1;
    const bool hit = handle->PickPoint(cursor, &index, direction);
    // index stays -1 when nothing is hit, so the old highlight goes both on leaving the handle and
    // on reaching a different point.
    if (pickedHandlePoint >= 0 && pickedHandlePoint != index) handle->UnhighlightPoint(pickedHandlePoint);
    pickedHandlePoint = hit ? index : -1;
    if (pickedHandlePoint >= 0) handle->HighlightPoint(pickedHandlePoint);
    Render();
    return hit;
  }
  // Ctrl or Alt (alone or with Shift) leave the press to others.
  if (pickedHandlePoint < 0 || modifiers >= 2) return false;

  if (!dragStarted) {
    double point[3];
    handle->GetWorldPoint(pickedHandlePoint, point);
    const float anchor[3] = {static_cast<float>(point[0]), static_cast<float>(point[1]), static_cast<float>(point[2])};
    // Brings the cursor to the depth of the handle, on the plane through it across the view
    // direction. Looking along z with the handle at (5, 5, 2), a cursor at (5.2, 5, 9) gives the
    // anchor (5.2, 5, 2). Movement is measured from there, so the handle does not jump to the
    // cursor.
    ProjectPointOnPlaneF(cursor, anchor, direction, dragAnchor);
    if (xUndoManager* undo = GetUndoManager()) {
      // The handle's record goes in first and its group is reopened to take the slot record, so
      // that one undo brings back both. Both are taken before anything moves.
      AddPointsModifiedUndo(handle.get(), false);
      undo->ReopenLastGroup();
      // The 3D view as it is at undo time: a layout switch may have replaced this event's view.
      auto* record = new xPillarTransformUndo(currentPillar, [this](xPillar* pillar) { AfterSlotUndo(pillar, Document3DView()); });
      undo->AddUndo(this, record);
      undo->EndGroup();
    }
    dragStarted = true;
    Render();
    return true;
  }

  float next[3];
  // Shift alone: free movement in the plane through the anchor across the view direction.
  if (modifiers == 1) {
    ProjectPointOnPlaneF(cursor, dragAnchor, direction, next);
  } else {
    // Takes the point on the axis line through the anchor that is nearest to the view ray through
    // the cursor. With axis z, anchor (5, 5, 2), a view along y and the cursor at (7, 0, 4), that
    // is (5, 5, 4): the slot moves 2 along the axis and the sideways part is dropped.
    double axis[3];
    currentPillar->GetAxis(axis);
    const float a[3] = {static_cast<float>(axis[0]), static_cast<float>(axis[1]), static_cast<float>(axis[2])};
    // Looking along the axis leaves the slot where it is.
    LineLineDistance2(dragAnchor, a, cursor, direction, next);
  }
  float delta[3];
  for (int i = 0; i < 3; ++i) delta[i] = next[i] - dragAnchor[i];
  handle->MovePoint(pickedHandlePoint, delta);
  if (delta[0] != 0.0f || delta[1] != 0.0f || delta[2] != 0.0f) {
    vtkTransform* slot = currentPillar->GetSlotTransform();
    // Appends the shift after what the transform already holds. With pre-multiplication a slot
    // turned 90 degrees about z would take a delta of (1, 0, 0) as (0, 1, 0).
    slot->PostMultiply();
    slot->Translate(delta[0], delta[1], delta[2]);
  }
  currentPillar->Rebuild();
  UpdateLabelPosition(view, true);
  // Each delta counts from the last step. Cursor positions 1 and then 3 from the start give shifts
  // of 1 and 2, together 3; with a fixed anchor they would add up to 4.
  for (int i = 0; i < 3; ++i) dragAnchor[i] = next[i];
  Render();
  return true;
}
