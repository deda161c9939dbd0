/*
 * Draws a sphere and three rings at a tooth's pivot and turns a mouse drag on a ring into rotation
 * increments in world space. A move with the button up picks and highlights a ring; a press on a
 * highlighted ring records the starting point, and each later move reports one increment to the
 * owner's callback. Observers on the tooth's transform and origin keep the handle in place, except
 * during a drag, when the handle turns itself. The release reports the end first and then settles
 * the handle on the tooth again.
 */
#include "xTeethChainToothRotateWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xPickLocators.h"
#include "xPrimitiveMeshes.h"
#include "xRayPick.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkDoubleArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>

#include <QObject>

#include <cmath>
#include <limits>

namespace {

constexpr double kAxisColours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr double kHighlight[3] = {1, 1, 0};
// A view direction closer than this (radians) to the ring's plane meets the plane too flatly.
constexpr double kEdgeOnAngle = 0.01;

// The actors built here share one placement transform, so a single change to it moves the sphere,
// the rings and the pick tori together.
vtkSmartPointer<vtkActor> ActorOn(vtkAlgorithmOutput* port, const double colour[3], vtkTransform* placement) {
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(port);
  mapper->ScalarVisibilityOff();
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(colour[0], colour[1], colour[2]);
  actor->SetUserTransform(placement);
  actor->PickableOff();
  return actor;
}

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

// VTK calls a plain function, so the widget comes back through the observer's client data.
void Place(vtkObject*, unsigned long, void* self, void*) {
  static_cast<xTeethChainToothRotateWidget*>(self)->PlaceAtTooth();
}

}  // namespace

xTeethChainToothRotateWidget::xTeethChainToothRotateWidget(xMeshLabel* label)
    : tooth(label),
      sphere(vtkSmartPointer<vtkSphereSource>::New()),
      dashedRing(vtkSmartPointer<vtkPolyData>::New()),
      pickTorus(vtkSmartPointer<vtkPolyData>::New()),
      handleTransform(vtkSmartPointer<vtkTransform>::New()),
      observer(vtkSmartPointer<vtkCallbackCommand>::New()),
      locators(std::make_unique<xPickLocators>()) {
  // With PostMultiply each later Translate or Concatenate acts after what is already there, in
  // world axes.
  handleTransform->PostMultiply();
  observer->SetCallback(Place);
  observer->SetClientData(this);
  if (tooth) {
    // The pivot is the origin point carried through the transform, so a change to either one has
    // to move the handle.
    transformTag = tooth->GetTransform()->AddObserver(vtkCommand::ModifiedEvent, observer, 0);
    if (vtkDoubleArray* origin = tooth->GetOriginArray())
      originTag = origin->AddObserver(vtkCommand::ModifiedEvent, observer, 0);
    // Read before the meshes are built, as their sizes are worked out from these two values once,
    // here in the constructor.
    tooth->GetHandleRadiusAndScale(ringRadius, handleScale);
  }
  const double s = handleScale, R = ringRadius;

  sphere->SetRadius(0.25 * s);
  sphere->SetThetaResolution(50);
  sphere->SetPhiResolution(50);
  sphereActor = ActorOn(sphere->GetOutputPort(), kAxisColours[2], handleTransform);
  sphereActor->GetProperty()->ShadingOff();
  SetHeadlightShader(sphereActor);

  MakeDashedRingMesh(dashedRing, float(R), float(0.25 * s), 0.05f, 100);
  MakeTorusMesh(pickTorus, float(R), float(0.75 * s), 100);
  for (int i = 0; i < 3; ++i) {
    Axis& axis = axes[size_t(i)];
    axis.transform = vtkSmartPointer<vtkTransform>::New();
    // The meshes lie in the xy plane: x and y turn onto their axes, z stays.
    if (i == 0) axis.transform->RotateWXYZ(90, 0, 1, 0);
    // The first turn takes the ring's normal from z to +x, this one from z to -y; either sign
    // gives a ring around the axis.
    if (i == 1) axis.transform->RotateWXYZ(90, 1, 0, 0);
    axis.ringFilter = vtkSmartPointer<vtkTransformFilter>::New();
    axis.ringFilter->SetInputData(dashedRing);
    axis.ringFilter->SetTransform(axis.transform);
    axis.ringActor = ActorOn(axis.ringFilter->GetOutputPort(), kAxisColours[i], handleTransform);
    axis.pickFilter = vtkSmartPointer<vtkTransformFilter>::New();
    axis.pickFilter->SetInputData(pickTorus);
    axis.pickFilter->SetTransform(axis.transform);
    axis.pickActor = ActorOn(axis.pickFilter->GetOutputPort(), kAxisColours[i], handleTransform);
    // The pick tori are found by the ray alone: their meshes must exist before the first pick.
    axis.pickFilter->Update();
  }
  // The observers report later changes only, so the first placement is made by hand.
  PlaceAtTooth();
}

// The observers carry a raw pointer to this widget and must be gone before it is. The pick actors
// need no removal, since OnViewEvent never adds them to a view.
xTeethChainToothRotateWidget::~xTeethChainToothRotateWidget() {
  if (tooth) {
    tooth->GetTransform()->RemoveObserver(transformTag);
    if (vtkDoubleArray* origin = tooth->GetOriginArray()) origin->RemoveObserver(originTag);
  }
  if (xViewLayout* layout = GetViewLayout()) {
    layout->RemovePropFromAllViews(sphereActor);
    for (Axis& axis : axes) layout->RemovePropFromAllViews(axis.ringActor);
  }
}

QString xTeethChainToothRotateWidget::GetTitle() const { return QObject::tr("Transform"); }

// The rotation goes in before the translation. With a quarter turn about z and a pivot at (10, 0,
// 0), the handle's centre lands on (10, 0, 0); the other order would swing it to (0, 10, 0).
void xTeethChainToothRotateWidget::PlaceAtTooth() {
  if (!follow || !tooth) return;
  double origin[3];
  tooth->GetOrigin(origin);
  tooth->GetTransform()->TransformPoint(origin, pivot);
  handleTransform->Identity();
  ExtractRotation(tooth->GetTransform(), handleTransform);
  handleTransform->Translate(pivot);
}

void xTeethChainToothRotateWidget::ColourRing(int axis, bool highlighted) {
  if (axis < 0 || axis > 2) return;
  const double* colour = highlighted ? kHighlight : kAxisColours[axis];
  axes[size_t(axis)].ringActor->GetProperty()->SetColor(colour[0], colour[1], colour[2]);
}

// Returns -1 and leaves hit untouched when the ray misses the three tori.
int xTeethChainToothRotateWidget::PickRing(const double start[3], const double direction[3], double reach,
                                           double hit[3]) {
  int best = -1;
  double bestT = std::numeric_limits<double>::max();
  for (int i = 0; i < 3; ++i) {
    double t = 0, world[3];
    // A hit counts only if it lies nearer than the best so far: with x at t = 40 and z at t = 35,
    // z wins. On a tie the earlier axis stays.
    if (!IntersectActorAlongRay(*locators, axes[size_t(i)].pickActor, start, direction, reach, 1e-4 * handleScale, t,
                                world) ||
        t >= bestT)
      continue;
    bestT = t;
    best = i;
    std::copy(world, world + 3, hit);
  }
  return best;
}

bool xTeethChainToothRotateWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view,
                                               xWidgetHit*) {
  if (!view || view->GetKind() != 0 || !GetDocument() || !tooth) return false;
  vtkRenderer* renderer = view->GetRenderer();
  vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
  if (!camera) return false;
  double focal[3], direction[3], origin[3];
  camera->GetFocalPoint(focal);
  ComputeWorldPointFromDisplay(renderer, x, y, focal, direction, origin);
  if (vtkMath::Normalize(direction) == 0) return false;
  double centre[3];
  const double zero[3] = {0, 0, 0};
  handleTransform->TransformPoint(zero, centre);
  // The ray's length grows with the camera distance: at distance 200 and radius 1.5 it is 10 *
  // 301.5 = 3015.
  const double reach = 10.0 * (camera->GetDistance() + ringRadius + 100.0);
  double picked[3] = {0, 0, 0};
  const int ring = PickRing(origin, direction, reach, picked);

  if (!leftPressed) {
    if (highlightedRing >= 0 && (ring < 0 || modifiers != 0)) {
      ColourRing(highlightedRing, false);
      highlightedRing = -1;
      Render();
    }
    if (modifiers != 0 || ring < 0) return false;
    ColourRing(ring, true);
    highlightedRing = ring;
    Render();
    return true;
  }
  // From here on the ring highlighted before the press decides, not the one now under the cursor,
  // so a drag goes on when the cursor leaves the torus. A press off the rings is left to others.
  if (highlightedRing < 0) return false;
  // A modifier during the drag drops the highlight, so further moves end at the check above while
  // the button stays down.
  if (modifiers != 0) {
    ColourRing(highlightedRing, false);
    highlightedRing = -1;
    Render();
    return false;
  }

  double a[3] = {0, 0, 0};
  a[highlightedRing] = 1;
  handleTransform->TransformNormal(a, a);
  vtkMath::Normalize(a);
  if (!rotating) {
    const double angle = std::acos(std::clamp(vtkMath::Dot(direction, a), -1.0, 1.0));
    // The angle is a quarter turn when the view ray runs along the ring's plane. Within 0.01
    // radians of that, about 0.57 degrees, the plane intersection would be far off or absent, so
    // the point picked on the torus is used instead.
    if (std::abs(angle - vtkMath::Pi() / 2) < kEdgeOnAngle)
      std::copy(picked, picked + 3, previousPoint);
    else
      IntersectLineWithPlane(a, centre, origin, direction, previousPoint);
    ProjectPointToPlane(previousPoint, centre, a, previousPoint);
    rotating = true;
    if (rotationStartCallback) rotationStartCallback(centre, a, previousPoint);
  } else {
    double current[3];
    // Later points are taken on the plane facing the ray through the previous point, which the ray
    // always meets, and then dropped onto the ring's plane. An edge-on ring can be dragged this
    // way too.
    IntersectLineWithPlane(direction, previousPoint, origin, direction, current);
    ProjectPointToPlane(current, centre, a, current);
    const double from[3] = {previousPoint[0] - centre[0], previousPoint[1] - centre[1], previousPoint[2] - centre[2]};
    const double to[3] = {current[0] - centre[0], current[1] - centre[1], current[2] - centre[2]};
    vtkNew<vtkTransform> increment;
    increment->PostMultiply();
    // Moves the centre to the origin, turns about the axis and moves back, so the centre itself
    // stays fixed.
    increment->Translate(-centre[0], -centre[1], -centre[2]);
    RotationBetweenVectorsAboutAxisD(from, to, a, increment);
    increment->Translate(centre);
    // The previous point is turned instead of being replaced by the current one, so it keeps its
    // distance from the centre.
    increment->TransformPoint(previousPoint, previousPoint);
    // Must come before the callback: the callback may change the tooth's transform, whose observer
    // would place the handle at the new pose, and the Concatenate below would then add the same
    // turn again.
    follow = false;
    if (rotateCallback) rotateCallback(increment);
    handleTransform->Concatenate(increment->GetMatrix());
  }
  Render();
  return true;
}

// Passing the press through OnMouseMove starts the drag at once on a highlighted ring; the first
// increment comes with the next move.
bool xTeethChainToothRotateWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xTeethChainToothRotateWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  if (rotationEndCallback) rotationEndCallback();
  // PlaceAtTooth returns early while follow is false, so the flag has to be set first.
  follow = true;
  PlaceAtTooth();
  rotating = false;
  return false;
}

void xTeethChainToothRotateWidget::OnViewEvent(xViewWidget* view, int code) {
  if (code != 2 || !view || view->GetKind() != 0) return;
  view->AddProp(sphereActor, 0);
  for (Axis& axis : axes) view->AddProp(axis.ringActor, 0);
}
