/*
 * Runs a two-state tool on one current abutment: `placing` while it has no notch, editing once it
 * has one. SelectTooth picks the abutment, and Refresh tears down and rebuilds the preview,
 * picker, handle and drawing for the present state. While placing, mouse moves feed pickedPoint to
 * PlaceNotch, which writes the preview's transform, and a left press hands the preview over to the
 * abutment. While editing, input goes to the transform tool, whose moves come back through
 * OnNotchTransformed, and panel edits reach the notch through ApplyToSelected. `loading` keeps
 * that last path shut while the panel is being filled.
 */
#include "xAbutmentNotchWidget.h"

#include "x3DMeshRepresentation.h"
#include "x3DViewWidget.h"
#include "xAbutmentNotch.h"
#include "xAbutmentNotchPlacement.h"
#include "xAbutmentParametric.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"
#include "xTransformUndo.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xParamChange.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTextActor.h>
#include <vtkTransform.h>

#include <QObject>

namespace {

// The document kind of notches (its default colour is the preview's).
constexpr int kNotchKind = 69;
// Applies to a committed notch as well as to the preview, since both are drawn through
// NotchRepresentation.
constexpr float kNotchOpacity = 0.5f;

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

// The notch values the panel shows.
xAbutmentNotchParameters ShownValues(const xAbutmentNotchParams& params) {
  xAbutmentNotchParameters values;
  values.Thickness = params.Thickness.GetValue();
  values.Width = params.Width.GetValue();
  values.Height = params.Height.GetValue();
  values.Roundness = params.Roundness.GetValue();
  // A bool on the panel but an int in the notch: ticked is stored as 1, and LoadNotchValues reads
  // back any non-zero value as ticked.
  values.Subtract = params.Subtract.GetValue() ? 1 : 0;
  return values;
}

// The drawing is given the notch's own transform. PlaceNotch later rewrites only that transform
// and leaves the representation alone, so the preview moves on screen without being rebuilt.
std::shared_ptr<x3DMeshRepresentation> NotchRepresentation(xAbutmentNotch& notch) {
  const xColor colour = GetDefaultObjectColor(kNotchKind);
  const float rgba[4] = {colour.r, colour.g, colour.b, 1.f};
  return std::make_shared<x3DMeshRepresentation>(static_cast<vtkDataObject*>(notch.GetMesh()), rgba, kNotchOpacity,
                                                 notch.GetTransform(), false, 0.f);
}

}  // namespace

// A bag whose reconstruction is of another kind gives a null `reconstruction` through the
// dynamic_cast; SelectTooth then finds no abutment for any tooth.
xAbutmentNotchWidget::xAbutmentNotchWidget(xObject* bag)
    : xWidget(true),
      params(std::make_shared<xAbutmentNotchParams>()),
      picker(std::make_shared<xPicker>()),
      reconstruction(dynamic_cast<xCrownBridgeReconstruction*>(vl::cad::AddressFromParam<xReconstruction>(bag, "Reconstruction"))) {
  label.SetVisible(false);
  for (xRangeParam<float>* parameter : {&params->Height, &params->Width, &params->Thickness, &params->Roundness})
    parameter->OnChanged = [this](float, float) { ApplyToSelected(); };
  params->Subtract.OnChanged = [this](bool, bool) { ApplyToSelected(); };
  // Alignment matters only for placement. With a committed notch there is no preview and
  // PlaceNotch returns at once, so this switch does not turn an existing notch.
  params->AlignedToInsertionAxis.OnChanged = [this](bool, bool) {
    PlaceNotch();
    Render();
  };
  params->Clear.OnInvoke = [this] { Clear(); };
  params->ApplyToAll.OnInvoke = [this] { ApplyToAll(); };
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).AddListener(this);
  // `placing` starts true, so before a tooth is selected the panel offers only the alignment
  // switch.
  UpdateVisibility();
}

xAbutmentNotchWidget::~xAbutmentNotchWidget() {
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).RemoveListener(this);
  // OnViewEvent put the label's actor into the views, so it is taken out of them before the label
  // member is destroyed.
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(label.GetActor());
  // The sub-tool works on the handle label: it goes first.
  transformTool.reset();
  handle.reset();
  representation.reset();
}

void xAbutmentNotchWidget::SelectTooth(xToothInfo* tooth) {
  current = reconstruction ? reconstruction->GetAbutmentOfTooth(tooth) : nullptr;
  // Held until Refresh has filled the panel, so that showing this tooth's values is not taken for
  // a user edit.
  loading = true;
  placing = true;
  if (current) {
    label.SetTooth(tooth->GetFDIName().toInt());
    // The abutment itself decides the state: one that already carries a notch opens for editing,
    // one without opens for placing.
    placing = current->GetNotch() == nullptr;
    // Shown only over its abutment's mesh: a label never placed sits at the view's corner.
    double centre[3];
    label.SetVisible(current->GetMeshCenter(centre));
    if (label.IsVisible()) label.SetAnchor(centre);
    if (x3DViewWidget* view = GetDocument3DView()) UpdateLabelPosition(view);
    Refresh();
    loading = false;
  } else {
    loading = false;
    label.SetVisible(false);
    Refresh();
  }
  UpdateViews();
}

// The alignment switch and the other controls are never visible together: the first is an input to
// placement, the others need a committed notch to act on.
void xAbutmentNotchWidget::UpdateVisibility() {
  xAbutmentNotchParams* p = params.get();
  xChangeVisible(*p, p->AlignedToInsertionAxis, placing, &xAbutmentNotchParams::NotifyAlignedToInsertionAxisVisibleChanged);
  xChangeVisible(*p, p->Height, !placing, &xAbutmentNotchParams::NotifyHeightVisibleChanged);
  xChangeVisible(*p, p->Width, !placing, &xAbutmentNotchParams::NotifyWidthVisibleChanged);
  xChangeVisible(*p, p->Roundness, !placing, &xAbutmentNotchParams::NotifyRoundnessVisibleChanged);
  xChangeVisible(*p, p->Thickness, !placing, &xAbutmentNotchParams::NotifyThicknessVisibleChanged);
  xChangeVisible(*p, p->Subtract, !placing, &xAbutmentNotchParams::NotifySubtractVisibleChanged);
  xChangeVisible(*p, p->ApplyToAll, !placing, &xAbutmentNotchParams::NotifyApplyToAllVisibleChanged);
  xChangeVisible(*p, p->Clear, !placing, &xAbutmentNotchParams::NotifyClearVisibleChanged);
}

// Order matters here: the representation was built on the mesh and transform of the preview or the
// notch, so it goes before the preview does. Clearing the picker keeps the former abutment's actor
// from being picked after a change of tooth.
void xAbutmentNotchWidget::DropEditing() {
  transformTool.reset();
  handle.reset();
  representation.reset();
  preview.reset();
  picker->Clear();
}

// Needs a current abutment with a notch; Refresh checks both before calling.
void xAbutmentNotchWidget::LoadNotchValues() {
  // The notch's own values are shown as they are; loading must not write them back half-loaded.
  const xAbutmentNotchParameters values = current->GetNotch()->GetParameters();
  const bool wasLoading = loading;
  // ApplyToSelected sends all five values at once. If the panel still shows width 5 from another
  // tooth and this notch has height 2 and width 3, an unguarded callback after the height was set
  // would store width 5 in the notch. The former flag is restored rather than cleared because
  // SelectTooth may still hold it.
  loading = true;
  xAbutmentNotchParams* p = params.get();
  xChangeValue(*p, p->Height, values.Height, &xAbutmentNotchParams::NotifyHeightChanged);
  xChangeValue(*p, p->Width, values.Width, &xAbutmentNotchParams::NotifyWidthChanged);
  xChangeValue(*p, p->Roundness, values.Roundness, &xAbutmentNotchParams::NotifyRoundnessChanged);
  xChangeValue(*p, p->Thickness, values.Thickness, &xAbutmentNotchParams::NotifyThicknessChanged);
  xChangeValue(*p, p->Subtract, values.Subtract != 0, &xAbutmentNotchParams::NotifySubtractChanged);
  loading = wasLoading;
}

// Can be called repeatedly: it discards the old editing objects before building those of the
// present state, and with no current abutment it stops after the discarding.
void xAbutmentNotchWidget::Refresh() {
  UpdateVisibility();
  DropEditing();
  if (!current) return;
  if (placing) {
    preview = std::make_unique<xAbutmentNotch>();
    representation = NotchRepresentation(*preview);
    if (xMeshLabel* mesh = current->GetAbutmentMesh()) {
      picker->AddActor(mesh->GetActor(), mesh);
      // Until the pointer reaches the abutment the preview stands on it where it is nearest the
      // abutment's middle, not at the world's origin between the crowns.
      if (mesh->GetMesh() && mesh->GetMesh()->GetNumberOfPoints() > 0) {
        double bounds[6], middle[3];
        mesh->GetMesh()->GetBounds(bounds);
        // The bounds are in the mesh's own coordinates, so the middle of the box (x from 2 to 6
        // gives 4) has to go through the mesh's transform to become a world point like those the
        // picker delivers. It usually lies inside the body; PlaceNotch then moves to the nearest
        // vertex.
        const double local[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2};
        mesh->GetTransform()->TransformPoint(local, middle);
        const float point[3] = {float(middle[0]), float(middle[1]), float(middle[2])};
        SetPickedPoint(point);
        PlaceNotch();
      }
    }
    return;
  }
  xAbutmentNotch* notch = current->GetNotch();
  if (!notch) return;
  LoadNotchValues();
  representation = NotchRepresentation(*notch);
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(4.0);
  sphere->SetThetaResolution(100);
  sphere->SetPhiResolution(100);
  sphere->Update();
  xDocument* document = GetDocument();
  // The sphere is the handle's mesh, not the notch's, and the label is held by this tool. Without
  // a document there is no id to draw, and -1 stands in.
  handle = std::make_shared<xMeshLabel>(QStringLiteral("Notch"), kNotchKind, document ? document->NextObjectId() : -1,
                                        sphere->GetOutput(), false);
  // The handle starts in the notch's pose, so a delta reported for the handle can be applied to
  // the notch as it is.
  handle->SetTransform(notch->GetTransform()->GetMatrix());
  transformTool = std::make_shared<xMeshLabelTransformWidget>(handle.get());
  transformTool->onTransformed = [this](vtkTransform* delta) { OnNotchTransformed(delta); };
}

void xAbutmentNotchWidget::SetPickedPoint(const float point[3]) {
  for (int k = 0; k < 3; ++k) pickedPoint[k] = point[k];
}

// Does nothing unless there is a preview and an abutment mesh with points, so the callbacks may
// call it in either state.
void xAbutmentNotchWidget::PlaceNotch() {
  if (!current || !preview) return;
  xMeshLabel* mesh = current->GetAbutmentMesh();
  if (!mesh || !mesh->GetMesh() || mesh->GetMesh()->GetNumberOfPoints() == 0) return;
  const vtkIdType vertex = mesh->FindClosestPointF(pickedPoint, true);
  if (vertex < 0) return;
  double local[3], position[3];
  // Mesh points and normals are local while the placement works in world coordinates.
  // TransformNormal uses the inverse transpose, which keeps the normal perpendicular to the
  // surface even if the transform scales unevenly.
  mesh->GetMesh()->GetPoint(vertex, local);
  mesh->GetTransform()->TransformPoint(local, position);
  float localNormal[3] = {0.f, 0.f, 0.f};
  mesh->GetPointNormal(vertex, localNormal);
  const double n[3] = {localNormal[0], localNormal[1], localNormal[2]};
  double normal[3];
  mesh->GetTransform()->TransformNormal(n, normal);
  double insertion[3];
  mesh->GetUndercutDir(insertion);
  // The height is the preview's own, not the panel's, whose height control is hidden while
  // placing. A height of 2 sinks the notch by 0.6.
  PlaceAbutmentNotch(position, normal, insertion, params->AlignedToInsertionAxis.GetValue(),
                     preview->GetParameters().Height, preview->GetTransform());
}

void xAbutmentNotchWidget::ApplyToSelected() {
  // An edit is dropped while the panel is being filled, and while placing, when the abutment has
  // no notch to receive it.
  if (loading || !current || !current->GetNotch()) return;
  current->GetNotch()->SetParameters(ShownValues(*params));
  Render();
}

// Reaches the current abutment too. Abutments without a notch are passed over and do not gain one,
// and only the panel values are handed on, no placement.
void xAbutmentNotchWidget::ApplyToAll() {
  const xAbutmentNotchParameters values = ShownValues(*params);
  if (reconstruction)
    for (const auto& entry : reconstruction->Abutments)
      if (entry.second && entry.second->GetNotch()) entry.second->GetNotch()->SetParameters(values);
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
  Render();
}

void xAbutmentNotchWidget::Clear() {
  if (!current) return;
  // The drawing and the handle tool were built on the notch, so they go before RemoveNotch; the
  // DropEditing inside Refresh would come too late for that.
  DropEditing();
  current->RemoveNotch();
  placing = true;
  Refresh();
  UpdateViews();
}

void xAbutmentNotchWidget::OnNotchTransformed(vtkTransform* delta) {
  xAbutmentNotch* notch = current ? current->GetNotch() : nullptr;
  if (!notch || !delta) return;
  xUndoManager* undo = GetUndoManager();
  const bool reopened = undo && undo->ReopenLastGroup();
  // The undo entry is made before the matrix changes, so that it can hold the former placement. If
  // no group could be reopened, the notch still moves but no entry is filed.
  if (reopened) undo->AddUndo(notch, new xTransformUndo<xAbutmentNotch>(notch, 0));
  vtkNew<vtkMatrix4x4> moved;
  // Delta stands on the left, so it acts in world axes after the present placement. With the notch
  // at (5,0,0), a quarter turn about the world z axis carries it to (0,5,0); the other order would
  // only turn it on the spot.
  vtkMatrix4x4::Multiply4x4(delta->GetMatrix(), notch->GetTransform()->GetMatrix(), moved);
  notch->SetTransformMatrix(moved);
  if (reopened) undo->EndGroup();
}

void xAbutmentNotchWidget::UpdateLabelPosition(xViewWidget* view) {
  if (!view || view->GetKind() != 0 || !current) return;
  double centre[3];
  // The mesh may have gone since: the label goes with it rather than stay where it was.
  label.SetVisible(current->GetMeshCenter(centre));
  if (!label.IsVisible()) return;
  label.SetAnchor(centre);
  label.Place(view->GetRenderer());
}

QString xAbutmentNotchWidget::GetTitle() const { return QObject::tr("Notch"); }

// The list carries a raw pointer; the widget keeps ownership through `params`.
xWidget::ParameterList xAbutmentNotchWidget::GetParameterObjects() const { return {{QObject::tr("Notch"), params.get()}}; }

void xAbutmentNotchWidget::OnViewEvent(xViewWidget* view, int code) {
  if (representation) representation->OnViewEvent(view, code);
  if (transformTool) transformTool->OnViewEvent(view, code);
  if ((code == 0 || code == 2) && view && view->GetKind() == 0) view->AddPropPlain(label.GetActor(), 0);
}

void xAbutmentNotchWidget::OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) {
  (void)sender;
  UpdateLabelPosition(view);
}

bool xAbutmentNotchWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                       xWidgetHit* hit) {
  // Once a notch is committed, moves belong to the transform tool alone.
  if (!placing) return transformTool && transformTool->OnMouseMove(x, y, previousX, previousY, modifiers, view, hit);
  if (!current || !preview || !view || view->GetKind() != 0) return false;
  picker->Pick(x, y, view);
  // The picked position need not be a vertex; PlaceNotch looks up the nearest one.
  picker->GetPickPositionF(pickedPoint);
  PlaceNotch();
  // The placement above has already used this event's position, so a press without an earlier
  // hover still commits at the right spot. The move hands ownership to the abutment and leaves
  // `preview` null.
  if (leftPressed) {
    // The click commits the preview where it stands now.
    current->SetNotch(std::move(preview));
    // Set before Refresh, which reads it to choose the editing branch and build the handle.
    placing = false;
    Refresh();
    UpdateViews();
  } else {
    Render();
  }
  return true;
}

bool xAbutmentNotchWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set before the call below, because OnMouseMove tells a click from a hover only by this flag.
  leftPressed = true;
  if (transformTool) return transformTool->OnLeftButtonDown(x, y, modifiers, view);
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xAbutmentNotchWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  // Cleared whether or not a transform tool exists; left set, the next hover over an abutment
  // without a notch would commit one.
  leftPressed = false;
  return transformTool && transformTool->OnLeftButtonUp(x, y, modifiers, view);
}

bool xAbutmentNotchWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = false;
  return transformTool && transformTool->OnRightButtonUp(x, y, modifiers, view);
}

bool xAbutmentNotchWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = true;
  return transformTool && transformTool->OnMiddleButtonDown(x, y, modifiers, view);
}

bool xAbutmentNotchWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = false;
  return transformTool && transformTool->OnMiddleButtonUp(x, y, modifiers, view);
}

// No transform tool exists while placing, so wheel and key events then return false.
bool xAbutmentNotchWidget::OnMouseWheel(double delta, int modifiers, xViewWidget* view) {
  return transformTool && transformTool->OnMouseWheel(delta, modifiers, view);
}

bool xAbutmentNotchWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  return transformTool && transformTool->OnKeyPress(keySymbol, modifiers, view);
}

bool xAbutmentNotchWidget::OnKeyRelease(const char* keySymbol, int modifiers, xViewWidget* view) {
  return transformTool && transformTool->OnKeyRelease(keySymbol, modifiers, view);
}

void xAbutmentNotchWidget::OnReserved1(void* argument) {
  if (transformTool) transformTool->OnReserved1(argument);
}

void xAbutmentNotchWidget::OnReserved2(void* argument) {
  if (transformTool) transformTool->OnReserved2(argument);
}
