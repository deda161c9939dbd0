/*
 * Drags on a camera-facing ring are turned into rotations of the chain's transform matrix. The
 * constructor builds and sizes the actors once, and PlaceHandle poses them again whenever the
 * camera or the chain's frame changes. The mouse code is a small state machine: free moves set
 * ringHovered, a press on the hovered ring takes the undo snapshot and first point, further moves
 * apply the turn since the last point, and the release files the snapshot.
 */
#include "xReorientateTeethChainWidget.h"

#include "xCADRuntime.h"
#include "xCameraFacingRing.h"
#include "xDocumentState.h"
#include "xHandleSize.h"
#include "xInputMode.h"
#include "xMeshRotations.h"
#include "xObject.h"
#include "xPrimitiveMeshes.h"
#include "xReconstructionParam.h"
#include "xTeethChain.h"
#include "xTeethChainTransformUndo.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkConeSource.h>
#include <vtkLineSource.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>

#include <QObject>

#include <cmath>

namespace {

constexpr double kAxisColours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

void RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

xReorientateTeethChainWidget::xReorientateTeethChainWidget(xObject* params)
    : xWidget(true),
      ringMesh(vtkSmartPointer<vtkPolyData>::New()),
      ringTransform(vtkSmartPointer<vtkTransform>::New()),
      coneSource(vtkSmartPointer<vtkConeSource>::New()) {
  teethChain = vl::cad::AddressFromParam<xTeethChain>(params, "TeethChain");
  handleRadius = teethChain ? teethChain->GetBoundingRadius() : 0;
  ComputeHandleSize(handleRadius, handleScale);
  // centre starts at zero, so this yields the chain frame's origin in world coordinates. It is not
  // updated later, because the turns made here are about this very point and leave it in place.
  if (teethChain) teethChain->GetTransform()->TransformPoint(centre, centre);

  MakeDashedRingMesh(ringMesh, float(handleRadius), float(0.25 * handleScale), 0.05f, 100);
  vtkNew<vtkPolyDataMapper> ringMapper;
  ringMapper->SetInputData(ringMesh);
  ringActor = vtkSmartPointer<vtkActor>::New();
  ringActor->SetMapper(ringMapper);
  ringActor->SetUserTransform(ringTransform);
  // The ring is found by intersecting the view ray with its plane, not by a prop pick.
  ringActor->PickableOff();
  SetRingColour(false);

  // One cone feeds all three arrows; each actor gets its own transform to place it.
  coneSource->SetHeight(0.8);
  coneSource->SetRadius(0.15);
  coneSource->SetResolution(50);
  for (int i = 0; i < 3; ++i) {
    arrows[size_t(i)].actor = HandleActorOf(coneSource->GetOutputPort(), kAxisColours[i]);
    arrows[size_t(i)].transform = vtkSmartPointer<vtkTransform>::New();
    arrows[size_t(i)].actor->SetUserTransform(arrows[size_t(i)].transform);
    axisLines[size_t(i)].source = vtkSmartPointer<vtkLineSource>::New();
    axisLines[size_t(i)].actor = HandleActorOf(axisLines[size_t(i)].source->GetOutputPort(), kAxisColours[i]);
    axisLines[size_t(i)].actor->GetProperty()->SetLineWidth(1);
    axisLines[size_t(i)].actor->GetProperty()->LightingOff();
  }
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(0.25 * handleScale);
  sphere->SetThetaResolution(50);
  sphere->SetPhiResolution(50);
  sphere->SetCenter(centre);
  centreActor = HandleActorOf(sphere->GetOutputPort(), kAxisColours[2]);
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).AddListener(this);
}

xReorientateTeethChainWidget::~xReorientateTeethChainWidget() {
  // Balances the constructor's AddListener, so the event source is not left calling a destroyed
  // widget.
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).RemoveListener(this);
  if (xViewLayout* layout = GetViewLayout()) {
    layout->RemovePropFromAllViews(ringActor);
    layout->RemovePropFromAllViews(centreActor);
    for (int i = 0; i < 3; ++i) {
      layout->RemovePropFromAllViews(arrows[size_t(i)].actor);
      layout->RemovePropFromAllViews(axisLines[size_t(i)].actor);
    }
  }
}

QString xReorientateTeethChainWidget::GetTitle() const { return QObject::tr("Reorientate Teeth"); }

void xReorientateTeethChainWidget::SetRingColour(bool highlighted) {
  // Highlight first, then the ring's own colour; the bytes are the palette's.
  const auto& colours = classDefaults.colors;
  // Each row falls back on its own. With a single palette entry the highlight uses it, while the
  // normal state takes 255, 255, 102, which becomes 1, 1, 0.4.
  const size_t row = highlighted ? 0 : 1;
  const xToolClassDefaults::Rgb rgb = row < colours.size() ? colours[row]
                                      : highlighted        ? xToolClassDefaults::Rgb{0, 255, 0}
                                                           : xToolClassDefaults::Rgb{255, 255, 102};
  ringActor->GetProperty()->SetColor(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
}

void xReorientateTeethChainWidget::PlaceHandle(xViewWidget* view) {
  vtkCamera* camera = view ? view->GetCamera() : nullptr;
  if (!camera) return;
  double direction[3];
  CameraViewDirection(camera, direction);
  ringTransform->Identity();
  // With PostMultiply each later step acts after the earlier ones, so the ring is rotated about
  // the origin first and moved to the centre last.
  ringTransform->PostMultiply();
  const double z[3] = {0, 0, 1};
  RotationBetweenVectors(z, direction, ringTransform);
  // Then about the view direction, so the ring's x axis points up the screen.
  double turnedX[3] = {1, 0, 0}, up[3];
  // Reads the transform after the first rotation, to learn where the ring's x axis points before
  // the turn about the view direction.
  ringTransform->TransformVector(turnedX, turnedX);
  camera->GetViewUp(up);
  const double along = vtkMath::Dot(up, direction);
  // Removes the part of the up vector that lies along the view. With direction (0,0,1), an up of
  // (0,1,1) becomes (0,1,0). If nothing remains, Normalize returns 0 and the second turn is
  // skipped.
  for (int k = 0; k < 3; ++k) up[k] -= along * direction[k];
  if (vtkMath::Normalize(up) > 0) RotationBetweenVectorsAboutAxisD(turnedX, up, direction, ringTransform);
  ringTransform->Translate(centre);

  for (int i = 0; i < 3; ++i) {
    double axis[3] = {double(i == 0), double(i == 1), double(i == 2)};
    if (teethChain) teethChain->GetTransform()->TransformVector(axis, axis);
    vtkMath::Normalize(axis);
    vtkTransform* t = arrows[size_t(i)].transform;
    PlaceAxisArrow(t, handleScale, handleRadius, axis, centre);
    // The image of the local origin is the arrow's position, which is one end of the axis line.
    double p[3] = {0, 0, 0};
    t->TransformPoint(p, p);
    // Mirrors the arrow's position through the centre: with centre 10 and arrow 16 on one
    // coordinate, the other end is at 4.
    axisLines[size_t(i)].source->SetPoint1(2 * centre[0] - p[0], 2 * centre[1] - p[1], 2 * centre[2] - p[2]);
    axisLines[size_t(i)].source->SetPoint2(p);
  }
}

void xReorientateTeethChainWidget::OnViewEvent(xViewWidget* view, int code) {
  if (code != 2 || !view || view->GetKind() != 0) return;
  view->AddPropPlain(ringActor, 1);
  view->AddPropPlain(centreActor, 0);
  for (int i = 0; i < 3; ++i) {
    view->AddPropPlain(arrows[size_t(i)].actor, 0);
    view->AddPropPlain(axisLines[size_t(i)].actor, 0);
  }
  // Poses the handle for this view at once instead of waiting for the next camera event.
  PlaceHandle(view);
}

void xReorientateTeethChainWidget::OnActiveCameraChanged(IxActiveCameraEvent*, xViewWidget* view) {
  if (view && view->GetKind() == 0) PlaceHandle(view);
}

bool xReorientateTeethChainWidget::HitOnRingPlane(int x, int y, xViewWidget* view, double hit[3]) const {
  return ViewRayHitOnRing(view, x, y, ringTransform, centre, hit);
}

bool xReorientateTeethChainWidget::OnMouseMove(int x, int y, int, int, int, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0 || !teethChain) return false;
  double h[3];
  if (!leftPressed) {
    // Remembering the old state allows a redraw on leaving the ring as well as on entering it, and
    // none while the pointer is away from it.
    const bool wasHovered = ringHovered;
    if (wasHovered) SetRingColour(false);
    ringHovered = false;
    if (!rightPressed && !middleHeld && HitOnRingPlane(x, y, view, h)) {
      // Measures how far the hit is from the circle itself. With radius 10 and scale 2 the band is
      // 0.25 wide on each side, so distances from 9.75 to 10.25 count as hovering.
      const double fromCircle = std::abs(std::sqrt(vtkMath::Distance2BetweenPoints(h, centre)) - handleRadius);
      ringHovered = fromCircle <= 0.125 * handleScale;
    }
    if (ringHovered) SetRingColour(true);
    if (ringHovered || wasHovered) RenderViews();
    return ringHovered;
  }
  // ringHovered is not recomputed while the left button is down, so the pointer may stray from the
  // band without ending the drag. A move whose ray misses the plane is ignored, and lastPoint
  // keeps its value.
  if (!ringHovered || !HitOnRingPlane(x, y, view, h)) return false;
  if (!dragStarted) {
    // Taken before the matrix is first changed, so undoing returns to the state before the whole
    // drag.
    snapshot = std::make_unique<xTeethChainTransformUndo>(teethChain);
    std::copy(h, h + 3, lastPoint);
    dragStarted = true;
    return true;
  }
  vtkNew<vtkTransform> turn;
  RingDragTurn(lastPoint, h, centre, turn);
  vtkNew<vtkMatrix4x4> frame;
  // The turn stands on the left, so it acts in world space after the chain's own transform. The
  // product goes into a separate matrix, and the chain changes only through SetTransformMatrix.
  vtkMatrix4x4::Multiply4x4(turn->GetMatrix(), teethChain->GetTransform()->GetMatrix(), frame);
  teethChain->SetTransformMatrix(frame);
  PlaceHandle(view);
  // Each move applies only the step since the previous one: hits at 0, 10 and 25 degrees give
  // turns of 10 and 15.
  std::copy(h, h + 3, lastPoint);
  RenderViews();
  return true;
}

bool xReorientateTeethChainWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set before the call so that OnMouseMove takes its drag branch. That branch relies on
  // ringHovered from the last free move, so a press away from the ring starts nothing.
  leftPressed = true;
  // The press is the drag's first move: even a click on the ring files an "Orientation" step.
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xReorientateTeethChainWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  if (dragStarted && snapshot && teethChain)
    if (xUndoManager* undo = GetUndoManager()) {
      undo->BeginGroup("Orientation", 2);
      // release() gives up ownership of the record; if no undo manager exists, the reset below
      // deletes it instead.
      undo->AddUndo(teethChain, snapshot.release());
      undo->EndGroup();
    }
  snapshot.reset();
  dragStarted = false;
  return false;
}

bool xReorientateTeethChainWidget::OnRightButtonDown(int, int, int, xViewWidget*) {
  rightPressed = true;
  return false;
}

bool xReorientateTeethChainWidget::OnMiddleButtonDown(int, int, int, xViewWidget*) {
  // While this is set, free moves do not highlight the ring.
  middleHeld = true;
  return false;
}

bool xReorientateTeethChainWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) {
  middleHeld = false;
  return false;
}
