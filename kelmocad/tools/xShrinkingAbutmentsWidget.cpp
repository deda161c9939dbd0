/*
 * Shrinks the abutments of a custom abutment reconstruction, lets a flat-top plane be dragged in
 * the 3D view, and hosts one sculpting sub-tool at a time. SelectShrink loads a shrink's values
 * into the parameters, Shrink reads the parameters to rebuild meshes, and the sub-tool borrows the
 * picker over the work meshes. While a sub-tool runs, mouse moves and left clicks go to the base
 * class instead of the plane. Plane moves, undo and redo end in UpdatePlaneDisplay, which sets
 * square and arrow from the shrink's plane transform.
 */
#include "xShrinkingAbutmentsWidget.h"

#include "x3DArrowRepresentation.h"
#include "x3DMeshRepresentation.h"
#include "xAbutmentShrink.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xCustomAbutmentReconstruction.h"
#include "MessageSink.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xModelationSubTool.h"
#include "xObject.h"
#include "xParamChange.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xRunWithProgress.h"
#include "xToothInfo.h"
#include "xTransformUndo.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <QCoreApplication>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBall = 1;  // the handle index of the ball; 0 is the head

void ToolStateChanged() {
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
}

void RenderAll() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

// Narrowed from the base type, so a reconstruction of another kind gives null; ShrinksOf then
// returns an empty list and the loops over shrinks do nothing.
xCustomAbutmentReconstruction* CustomOf(xObject* params) {
  return dynamic_cast<xCustomAbutmentReconstruction*>(
      vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"));
}

std::vector<xAbutmentShrink*> ShrinksOf(xCustomAbutmentReconstruction* custom) {
  return custom ? custom->GetAbutmentShrinks() : std::vector<xAbutmentShrink*>();
}

// A square of the given side in the plane x = 0 (the plane frame's own), centred on its origin.
void FillSquare(vtkPolyData* mesh, double side) {
  vtkNew<vtkPoints> points;
  // A side of 10 gives h = 5 and corners at -5 and 5 in y and z. The two triangles share the
  // diagonal from point 0 to point 2 and are wound alike, so both face +X.
  const double h = side / 2;
  points->InsertNextPoint(0, -h, -h);
  points->InsertNextPoint(0, h, -h);
  points->InsertNextPoint(0, h, h);
  points->InsertNextPoint(0, -h, h);
  vtkNew<vtkCellArray> polys;
  const vtkIdType a[3] = {0, 1, 2}, b[3] = {0, 2, 3};
  polys->InsertNextCell(3, a);
  polys->InsertNextCell(3, b);
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
}

// The pick ray through a display position: a point on it and its unit direction.
bool Ray(xViewWidget* view, int x, int y, const double reference[3], double origin[3], double direction[3]) {
  vtkRenderer* renderer = view ? view->GetRenderer() : nullptr;
  if (!renderer || !renderer->GetActiveCamera()) return false;
  // Zeroed beforehand, so that a call that sets no direction ends in a length of 0, which the test
  // below reports as failure.
  direction[0] = direction[1] = direction[2] = 0.0;
  ComputeWorldPointFromDisplay(renderer, x, y, reference, direction, origin);
  return vtkMath::Normalize(direction) > 0.0;
}

// The renderer and camera are not tested here; DragPlane calls this only after Ray has succeeded
// for the same view.
void ViewDirection(xViewWidget* view, double out[3]) {
  vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
  if (camera->GetParallelProjection()) {
    camera->GetDirectionOfProjection(out);
    return;
  }
  double position[3], focal[3];
  camera->GetPosition(position);
  camera->GetFocalPoint(focal);
  for (int a = 0; a < 3; ++a) out[a] = focal[a] - position[a];
  vtkMath::Normalize(out);
}

}  // namespace

xShrinkingAbutmentsWidget::xShrinkingAbutmentsWidget(xObject* params)
    : xWidget(true),
      picker(std::make_shared<xPicker>()),
      arrow(std::make_unique<x3DArrowRepresentation>(true, 10.0f, 1.0f)),
      shrinks(ShrinksOf(CustomOf(params))),
      reconstruction(CustomOf(params)),
      planeMesh(vtkSmartPointer<vtkPolyData>::New()),
      planeFollow(vtkSmartPointer<vtkTransform>::New()) {
  FillSquare(planeMesh, kPlaneSide);
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // The square is drawn where the selected shrink's plane is (planeFollow takes its matrix).
  planeRepresentation =
      std::make_unique<x3DMeshRepresentation>(planeMesh.Get(), white, 0.5f, planeFollow.Get(), false, 0.0f);
  planeRepresentation->SetVisible(false);
  arrow->SetVisible(false);
  const xColor c = GetDefaultObjectColor(xAbutmentBase::kShrinkedKind);
  const float colour[4] = {c.r, c.g, c.b, 1.0f};
  for (xAbutmentShrink* shrink : shrinks) {
    xMeshLabel* work = shrink->GetWorkLabel();
    auto drawing = std::make_unique<x3DMeshRepresentation>(work->GetMesh(), colour, 1.0f, work->GetTransform(), false,
                                                           0.0f);
    // The sculpt tools and the selecting click pick the drawing and edit the work mesh it shows.
    drawing->SetPickable(true);
    // The entry ties the drawing's actor to the work label, so a pick hands back the label, by
    // which OnLeftButtonDown finds the shrink.
    picker->AddActor(drawing->GetActor(), work);
    meshRepresentations.push_back(std::move(drawing));
  }
  xShrinkingAbutmentsParams& p = *shrinkingAbutmentsParams;
  p.FlatTop.OnChanged = [this](bool, bool) { OnFlatTopChanged(); };
  p.ShrinkSelected.OnInvoke = [this] { ShrinkSelected(); };
  p.ShrinkAll.OnInvoke = [this] { ShrinkAll(); };
  for (int id : kModelationIds)
    ModelationAction(*modelationParams, id)->OnInvoke = [this, id] {
      // Clicking the running sub-tool's button ends it: with Smooth on, id 8 leads to
      // SetSubTool(0), with Smooth off to SetSubTool(8).
      SetSubTool(ModelationAction(*modelationParams, id)->state ? 0 : id);
    };
  label.SetVisible(false);
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).AddListener(this);
}

xShrinkingAbutmentsWidget::~xShrinkingAbutmentsWidget() {
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).RemoveListener(this);
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(label.GetActor());
  // The sub-tool holds the picker's address, so it goes while the picker still lives.
  subTool.reset();
  // The callback captures this, so it must not stay behind on a shrink that outlives the tool.
  if (selected) selected->SetTransformChangedCallback(nullptr);
  // Two sets of undo steps go: sculpting is filed under the work labels, plane moves under the
  // shrinks.
  RemoveSculptUndo(shrinks);
  if (xUndoManager* undo = GetUndoManager())
    for (xAbutmentShrink* shrink : shrinks) undo->RemoveUndoOf(shrink);
}

xWidget::ParameterList xShrinkingAbutmentsWidget::GetParameterObjects() const {
  ParameterList list{{GetTitle(), shrinkingAbutmentsParams.get()}};
  // One shrink without a temp mesh withholds the sculpt controls for all of them.
  const bool meshes = std::all_of(shrinks.begin(), shrinks.end(), [](xAbutmentShrink* s) { return s->HasTempMesh(); });
  if (meshes) list.emplace_back(QObject::tr("Modelation"), modelationParams.get());
  if (subTool)
    for (const auto& entry : subTool->GetParameterObjects()) list.push_back(entry);
  return list;
}

void xShrinkingAbutmentsWidget::RemoveSculptUndo(const std::vector<xAbutmentShrink*>& targets) const {
  if (xUndoManager* undo = GetUndoManager())
    for (xAbutmentShrink* shrink : targets) undo->RemoveUndoOf(shrink->GetWorkLabel());
}

// Works in three stages: take the parameters, compute into separate meshes under the progress
// dialog, then hand the finished meshes to the shrinks. An empty list skips all of it and only
// refreshes panel and views.
void xShrinkingAbutmentsWidget::Shrink(const std::vector<xAbutmentShrink*>& targets) {
  if (!targets.empty()) {
    // The work meshes are rebuilt: sculpt steps on the old ones cannot be undone any more.
    SetSubTool(0);
    RemoveSculptUndo(targets);
    const xShrinkingAbutmentsParams& p = *shrinkingAbutmentsParams;
    AbutmentShrinkValues values;
    values.ShrinkValue = p.ShrinkValue.GetValue();
    values.ShrinkAngle = p.ShrinkAngle.GetValue();
    values.FlatTop = p.FlatTop.GetValue();
    values.BottomRadius = p.BottomRadius.GetValue();
    values.TopRadius = p.TopRadius.GetValue();
    // The job only computes; the work labels (which the views draw) change here afterwards.
    std::vector<vtkSmartPointer<vtkPolyData>> results(targets.size());
    std::vector<char> made(targets.size(), 0);
    // The job fills results and made by reference and they are read right after, so this call must
    // return only when the job is done. Each target has its own slot: if the second of three
    // fails, made is 1, 0, 1 and the other two still get new meshes.
    RunTaskWithProgressDialog(
        [&targets, &results, &made, values] {
          for (size_t k = 0; k < targets.size(); ++k) {
            results[k] = vtkSmartPointer<vtkPolyData>::New();
            made[k] = targets[k]->ComputeShrink(values, results[k]) ? 1 : 0;
          }
        },
        QObject::tr("Shrinking Abutments"));
    bool failed = false;
    for (size_t k = 0; k < targets.size(); ++k) {
      if (made[k])
        targets[k]->TakeShrunkMesh(results[k]);
      else
        failed = true;
      targets[k]->SetTubeThickness(p.TubeThickness.GetValue());
    }
    // A shrink without volumes, with nothing left or with a failed cut keeps its body: say so.
    if (failed) {
      xDocument* document = GetDocument();
      vl::MessageRequest request;
      request.kind = vl::MessageKind::Warning;
      request.parent = document ? document->GetParentWidget() : nullptr;
      request.title = QCoreApplication::applicationName();
      request.text = QCoreApplication::translate("xShrinkingAbutmentsWidget",
                                                 "An abutment could not be shrunk and keeps its previous shape.");
      vl::ShowMessage(request);
    }
  }
  ToolStateChanged();
  RenderAll();
}

void xShrinkingAbutmentsWidget::ShrinkAll() { Shrink(shrinks); }

void xShrinkingAbutmentsWidget::ShrinkSelected() {
  if (selected)
    Shrink({selected});
  else
    Shrink({});
}

void xShrinkingAbutmentsWidget::PlacePlaneOnce(xAbutmentShrink* shrink) const {
  // Both boundaries at the unset value mean that no plane was placed yet, so a plane moved earlier
  // is not reset by the next selection. A shrink without a mesh stays unset and is tried again
  // when it is next selected.
  const bool unset = shrink->GetMinXBoundary() == xAbutmentShrink::kUnsetBoundary &&
                     shrink->GetMaxXBoundary() == xAbutmentShrink::kUnsetBoundary;
  if (!unset || !shrink->HasTempMesh()) return;
  // The plane may travel along the whole body; it starts a fifth of the way in from its top
  // (the end the insertion direction -X points to), square to the axis.
  double b[6];
  shrink->GetWorkMesh()->GetBounds(b);
  shrink->SetXBoundaries(float(b[0]), float(b[1]));
  vtkNew<vtkTransform> plane;
  plane->PostMultiply();
  // The place is set in mesh coordinates and, with PostMultiply on, the label's transform is
  // applied after it. A body from x = -4 to 6 puts the plane at -4 + 0.2 * 10 = -2, centred in y
  // and z.
  plane->Translate(b[0] + 0.2 * (b[1] - b[0]), 0.5 * (b[2] + b[3]), 0.5 * (b[4] + b[5]));
  plane->Concatenate(shrink->GetWorkLabel()->GetTransform()->GetMatrix());
  shrink->SetTransform(plane, xAbutmentShrink::kPlaneTransform);
}

// Null clears the selection, a shrink outside the list is ignored and the current one returns at
// once. Handle and drag state are dropped because they belonged to the old plane.
void xShrinkingAbutmentsWidget::SelectShrink(xAbutmentShrink* shrink) {
  if (shrink && std::find(shrinks.begin(), shrinks.end(), shrink) == shrinks.end()) return;
  if (selected == shrink) return;
  if (selected) selected->SetTransformChangedCallback(nullptr);
  selected = shrink;
  activeHandle = -1;
  dragging = false;
  if (selected) {
    PlacePlaneOnce(selected);
    // Undo and redo of a plane move redraw the plane.
    selected->SetTransformChangedCallback([this](int) { UpdatePlaneDisplay(); });
    using P = xShrinkingAbutmentsParams;
    P& p = *shrinkingAbutmentsParams;
    // The values must reach the parameters before OnFlatTopChanged runs at the end, as that writes
    // the FlatTop parameter into the selected shrink: going from a flat shrink to one that is not,
    // a stale true would flatten the new one.
    const AbutmentShrinkValues v = selected->GetParams();
    xChangeValue(p, p.ShrinkValue, v.ShrinkValue, &P::NotifyShrinkValueChanged);
    xChangeValue(p, p.ShrinkAngle, v.ShrinkAngle, &P::NotifyShrinkAngleChanged);
    xChangeValue(p, p.BottomRadius, v.BottomRadius, &P::NotifyBottomRadiusChanged);
    xChangeValue(p, p.TopRadius, v.TopRadius, &P::NotifyTopRadiusChanged);
    xChangeValue(p, p.TubeThickness, selected->GetTubeThickness(), &P::NotifyTubeThicknessChanged);
    xChangeValue(p, p.FlatTop, v.FlatTop, &P::NotifyFlatTopChanged);
  }
  const xToothInfo* tooth = reconstruction && selected ? reconstruction->FindToothOfShrink(selected) : nullptr;
  if (tooth) label.SetTooth(tooth->GetFDIName().toInt());
  label.SetVisible(tooth != nullptr);
  if (xViewLayout* layout = GetViewLayout()) PlaceLabel(layout->GetView(0));
  OnFlatTopChanged();
}

void xShrinkingAbutmentsWidget::PlaceLabel(xViewWidget* view) {
  if (!selected || !view || view->GetKind() != 0) return;
  double anchor[3];
  selected->GetCenter(anchor);
  label.SetAnchor(anchor);
  label.Place(view->GetRenderer());
}

void xShrinkingAbutmentsWidget::OnActiveCameraChanged(IxActiveCameraEvent*, xViewWidget* view) { PlaceLabel(view); }

void xShrinkingAbutmentsWidget::OnFlatTopChanged() {
  using P = xShrinkingAbutmentsParams;
  P& p = *shrinkingAbutmentsParams;
  if (selected) selected->SetFlatTop(p.FlatTop.GetValue());
  // Read back from the shrink; with nothing selected flat is false, and radius, plane and arrow
  // are all hidden.
  const bool flat = selected && selected->IsFlatTop();
  xChangeVisible(p, p.TopRadius, flat, &P::NotifyTopRadiusVisibleChanged);
  UpdatePlaneDisplay();
  RenderAll();
}

void xShrinkingAbutmentsWidget::UpdatePlaneDisplay() {
  const bool flat = selected && selected->IsFlatTop();
  planeRepresentation->SetVisible(flat);
  arrow->SetVisible(flat);
  if (!selected) return;
  // The matrix is copied into planeFollow because the square was built on that one transform and
  // keeps it across selections.
  planeFollow->SetMatrix(selected->GetTransform(xAbutmentShrink::kPlaneTransform)->GetMatrix());
  double origin[3], normal[3], tip[3];
  selected->GetPlaneOrigin(origin);
  selected->GetPlaneNormal(normal);
  for (int a = 0; a < 3; ++a) tip[a] = origin[a] + kArrowLength * normal[a];
  arrow->SetArrow(origin, tip);
}

void xShrinkingAbutmentsWidget::SetSubTool(int id) {
  if (subTool) {
    // The panel lets go of the sub-tool's controls while their parameter objects still live.
    const std::shared_ptr<xWidget> old = std::move(subTool);
    // subTool is already empty here, so GetParameterObjects no longer lists the old controls,
    // while old keeps them alive until the block ends.
    if (!old->GetParameterObjects().empty()) ToolStateChanged();
  }
  using P = xModelationParams;
  xModelationParams& m = *modelationParams;
  // At most one state is on: id 10 turns Fill on and the others off, id 0 turns all five off. The
  // button handlers read these states to choose between starting and ending.
  xChangeState(m, m.Smooth, id == 8, &P::NotifySmoothStateChanged);
  xChangeState(m, m.Fill, id == 10, &P::NotifyFillStateChanged);
  xChangeState(m, m.AddMaterial, id == 11, &P::NotifyAddMaterialStateChanged);
  xChangeState(m, m.RemoveMaterial, id == 12, &P::NotifyRemoveMaterialStateChanged);
  xChangeState(m, m.LocalGeometryTransform, id == 13, &P::NotifyLocalGeometryTransformStateChanged);
  xObject bag;
  // Only the address is passed on: the sub-tool picks among this tool's drawings, and the picker
  // has to outlive it.
  bag.SetProperty("Picker", vl::cad::AddressParam(picker.get()));
  subTool = MakeModelationSubTool(id, &bag);
  ToolStateChanged();
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

std::vector<std::shared_ptr<xWidget>> xShrinkingAbutmentsWidget::GetSubTools() const {
  if (!subTool) return {};
  return {subTool};
}

// Needs a selected shrink, which OnMouseMove has checked. Colours and views are refreshed only
// when the handle under the pointer changes.
bool xShrinkingAbutmentsWidget::HoverHandles(int x, int y, xViewWidget* view) {
  double origin[3], d[3], centre[3];
  selected->GetPlaneOrigin(centre);
  int hit = -1;
  if (Ray(view, x, y, centre, origin, d)) hit = arrow->PickPart(origin, d);
  if (hit != activeHandle) {
    if (activeHandle >= 0) arrow->SetPartColor(activeHandle);
    if (hit >= 0) arrow->SetPartHighlightColor(hit);
    activeHandle = hit;
    RenderAll();
  }
  return activeHandle >= 0;
}

// The first call of a drag only anchors lastPoint and files the undo step; later calls move the
// plane by the pointer's way since lastPoint. A failed ray skips the call and keeps the drag
// state.
bool xShrinkingAbutmentsWidget::DragPlane(int x, int y, xViewWidget* view) {
  double centre[3], origin[3], d[3], p[3];
  if (!dragging) {
    if (!arrow->GetPartCenter(activeHandle, centre) || !Ray(view, x, y, centre, origin, d)) return true;
    // The plane stands square to the ray, so projecting the ray's point onto it gives the spot
    // where the ray crosses it, at the handle's depth.
    ProjectPointToPlane(origin, centre, d, lastPoint);
    if (xUndoManager* undo = GetUndoManager())
      undo->AddUndoGroup(selected, new xTransformUndo<xAbutmentShrink>(selected, xAbutmentShrink::kPlaneTransform),
                         "Flat Plane", xUndoStack::kRefreshRender);
    dragging = true;
    return true;
  }
  if (!Ray(view, x, y, lastPoint, origin, d)) return true;
  ProjectPointToPlane(origin, lastPoint, d, p);
  double o[3], n[3];
  selected->GetPlaneOrigin(o);
  selected->GetPlaneNormal(n);
  vtkNew<vtkTransform> moved;
  moved->PostMultiply();
  moved->SetMatrix(selected->GetTransform(xAbutmentShrink::kPlaneTransform)->GetMatrix());
  // The ball slides the plane along its normal and drops the sideways part: with n = (0, 1, 0), a
  // step of (1, 2, 0) gives along = 2 and a move of (0, 2, 0).
  if (activeHandle == kBall) {
    double step[3];
    for (int a = 0; a < 3; ++a) step[a] = p[a] - lastPoint[a];
    const double along = vtkMath::Dot(step, n);
    moved->Translate(along * n[0], along * n[1], along * n[2]);
  } else {
    double view3[3], a[3], b[3];
    ViewDirection(view, view3);
    // For the head, both points are flattened into the plane through o square to the view, so the
    // turn follows the screen. With o at zero, a = (1, 0, 0) and b = (0, 1, 0) give the axis (0,
    // 0, 1) and 90 degrees.
    ProjectPointToPlane(lastPoint, o, view3, a);
    ProjectPointToPlane(p, o, view3, b);
    for (int k = 0; k < 3; ++k) {
      a[k] -= o[k];
      b[k] -= o[k];
    }
    double axis[3];
    vtkMath::Cross(a, b, axis);
    // Parallel a and b have no cross product to serve as axis, so the turn is left out. Otherwise
    // o is moved to zero, the turn made and o moved back, which keeps the origin in place.
    if (vtkMath::Normalize(axis) > 0.0) {
      moved->Translate(-o[0], -o[1], -o[2]);
      moved->RotateWXYZ(vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(a, b)), axis);
      moved->Translate(o);
    }
  }
  selected->SetTransform(moved, xAbutmentShrink::kPlaneTransform);
  selected->ConstrainPlane();
  UpdatePlaneDisplay();
  // ConstrainPlane may leave the plane elsewhere than asked, so origin and normal are read again
  // and the next step starts from where it stands.
  selected->GetPlaneOrigin(o);
  selected->GetPlaneNormal(n);
  if (activeHandle == kBall) {
    for (int k = 0; k < 3; ++k) lastPoint[k] = o[k];
  } else {
    double rel[3];
    for (int k = 0; k < 3; ++k) rel[k] = p[k] - o[k];
    // lastPoint is put on the normal itself, level with the pointer: with o at zero, n = (0, 0, 1)
    // and p = (3, 0, 10) it becomes (0, 0, 10), so the next turn is measured from the arrow's
    // actual direction.
    const double along = vtkMath::Dot(rel, n);
    for (int k = 0; k < 3; ++k) lastPoint[k] = o[k] + along * n[k];
  }
  RenderAll();
  return true;
}

bool xShrinkingAbutmentsWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers,
                                            xViewWidget* view, xWidgetHit* hit) {
  if (subTool) return xWidget::OnMouseMove(x, y, previousX, previousY, modifiers, view, hit);
  if (!selected || !selected->IsFlatTop() || !view || view->GetKind() != 0 || rightPressed) return false;
  if (!leftPressed) return HoverHandles(x, y, view);
  // A press that began off the handles does not turn into a drag, and as hovering is tested only
  // with the left button up, the active handle stays the same through a drag.
  if (activeHandle < 0) return false;
  return DragPlane(x, y, view);
}

bool xShrinkingAbutmentsWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  if (subTool) return xWidget::OnLeftButtonDown(x, y, modifiers, view);
  leftPressed = true;
  // Forwarded with leftPressed already set, so the move handler goes on to DragPlane, whose first
  // call anchors the drag at the press.
  if (selected && selected->IsFlatTop() && activeHandle >= 0) return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
  // A click on a work mesh selects its shrink.
  if (!view || view->GetKind() != 0) return false;
  const int index = picker->Pick(x, y, view);
  if (index < 0) return false;
  const xVisualObject* object = picker->GetObject(index);
  for (xAbutmentShrink* shrink : shrinks)
    if (shrink->GetWorkLabel() == object) {
      SelectShrink(shrink);
      return true;
    }
  return false;
}

bool xShrinkingAbutmentsWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  if (subTool) return xWidget::OnLeftButtonUp(x, y, modifiers, view);
  leftPressed = false;
  // Makes the next press anchor anew and file its own undo step.
  dragging = false;
  return false;
}

void xShrinkingAbutmentsWidget::OnViewEvent(xViewWidget* view, int code) {
  for (auto& drawing : meshRepresentations) drawing->OnViewEvent(view, code);
  if (subTool) subTool->OnViewEvent(view, code);
  arrow->OnViewEvent(view, code);
  planeRepresentation->OnViewEvent(view, code);
  // The label joins only views of kind 0 and is placed at once, without waiting for a camera
  // change.
  if ((code == 0 || code == 2) && view && view->GetKind() == 0) {
    view->AddPropPlain(label.GetActor(), 0);
    PlaceLabel(view);
  }
}
