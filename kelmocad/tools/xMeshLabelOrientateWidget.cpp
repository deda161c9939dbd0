/*
 * Shows a ring, three axis arrows and a centre ball on a mesh label, and turns the label when the
 * ring's band is dragged. Hovering decides ringHovered; while the button is held, moves add small
 * turns to frame, and the label gets the result at release, through an undo step. The label's
 * transform reports changes back through an observer, which copies its matrix into frame and
 * places the handle anew. Camera changes place it too, so the ring keeps facing the viewer.
 */
#include "xMeshLabelOrientateWidget.h"

#include "xCADRuntime.h"
#include "xCameraFacingRing.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xMeshLabelOrientationUndo.h"
#include "xMeshRotations.h"
#include "xPrimitiveMeshes.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkArrowSource.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkLineSource.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>

#include <QObject>

#include <cmath>

namespace {

constexpr double kAxisColours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr double kRing[3] = {1, 0, 1};
constexpr double kRingHighlight[3] = {1, 1, 0};
constexpr double kLineGrey = 71.0 / 255.0;

void FollowLabelTransform(vtkObject*, unsigned long, void* self, void*) {
  static_cast<xMeshLabelOrientateWidget*>(self)->FollowLabel();
}

xViewWidget* The3DView() {
  xViewLayout* layout = GetViewLayout();
  return layout ? layout->GetView(0) : nullptr;
}

}  // namespace

xMeshLabelOrientateWidget::xMeshLabelOrientateWidget(xMeshLabel* meshLabel)
    : label(meshLabel),
      frame(vtkSmartPointer<vtkTransform>::New()),
      ringMesh(vtkSmartPointer<vtkPolyData>::New()),
      ringTransform(vtkSmartPointer<vtkTransform>::New()),
      arrowSource(vtkSmartPointer<vtkArrowSource>::New()),
      axisLine(vtkSmartPointer<vtkLineSource>::New()),
      observer(vtkSmartPointer<vtkCallbackCommand>::New()) {
  // With PostMultiply, each turn concatenated during a drag acts after the label's own matrix,
  // hence in world space and not about the label's axes.
  frame->PostMultiply();
  if (label) {
    observer->SetCallback(FollowLabelTransform);
    observer->SetClientData(this);
    observerTag = label->GetTransform()->AddObserver(vtkCommand::ModifiedEvent, observer);
    frame->SetMatrix(label->GetTransform()->GetMatrix());
    label->GetWorldCenterD(centre);
    label->GetHandleRadiusAndScale(radius, scale);
  }
  const double s = scale;

  // The band: a flat ring of outer radius R, 0.5 s wide and 0.01 s thick, in the xy plane.
  const float origin[3] = {0, 0, 0};
  MakeTubeRingMesh(ringMesh, origin, float(radius), float(0.5 * s), float(0.01 * s), 100);
  vtkNew<vtkPolyDataMapper> ringMapper;
  ringMapper->SetInputData(ringMesh);
  ringActor = vtkSmartPointer<vtkActor>::New();
  ringActor->SetMapper(ringMapper);
  ringActor->SetUserTransform(ringTransform);
  ringActor->PickableOff();
  SetRingColour(false);

  arrowSource->SetShaftRadius(0.2);
  arrowSource->SetShaftResolution(50);
  arrowSource->SetTipLength(0.6);
  arrowSource->SetTipRadius(0.4);
  arrowSource->SetTipResolution(50);
  for (int i = 0; i < 3; ++i) {
    arrows[size_t(i)].actor = HandleActorOf(arrowSource->GetOutputPort(), kAxisColours[i]);
    arrows[size_t(i)].transform = vtkSmartPointer<vtkTransform>::New();
    arrows[size_t(i)].actor->SetUserTransform(arrows[size_t(i)].transform);
  }
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(0.25 * s);
  sphere->SetThetaResolution(50);
  sphere->SetPhiResolution(50);
  sphere->SetCenter(centre);
  centreActor = HandleActorOf(sphere->GetOutputPort(), kAxisColours[2]);
  const double grey[3] = {kLineGrey, kLineGrey, kLineGrey};
  axisLineActor = HandleActorOf(axisLine->GetOutputPort(), grey);
  axisLineActor->GetProperty()->SetLineWidth(1);
  axisLineActor->GetProperty()->LightingOff();

  // Comes last because it writes to the arrow transforms and the line source made above; camera
  // events may call it from here on.
  PlaceHandle();
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).AddListener(this);
}

// The observer and the camera listener both hold a raw pointer to this widget, so they are removed
// first. A non-null label is used here and has to outlive the widget.
xMeshLabelOrientateWidget::~xMeshLabelOrientateWidget() {
  if (label) label->GetTransform()->RemoveObserver(observerTag);
  if (xInputMode* mode = GetInputMode()) static_cast<xActiveCameraEventSource&>(*mode).RemoveListener(this);
  if (xViewLayout* layout = GetViewLayout()) {
    layout->RemovePropFromAllViews(ringActor);
    layout->RemovePropFromAllViews(centreActor);
    layout->RemovePropFromAllViews(axisLineActor);
    for (Arrow& arrow : arrows) layout->RemovePropFromAllViews(arrow.actor);
  }
}

QString xMeshLabelOrientateWidget::GetTitle() const { return QObject::tr("Orientate"); }

void xMeshLabelOrientateWidget::SetRingColour(bool highlighted) {
  const double* rgb = highlighted ? kRingHighlight : kRing;
  ringActor->GetProperty()->SetColor(rgb[0], rgb[1], rgb[2]);
}

// Replaces whatever frame held, so an unfinished turn gives way to the label's actual matrix, as
// after an undo.
void xMeshLabelOrientateWidget::FollowLabel() {
  if (!label) return;
  frame->SetMatrix(label->GetTransform()->GetMatrix());
  PlaceHandle();
}

void xMeshLabelOrientateWidget::PlaceHandle() {
  if (xViewWidget* view = The3DView())
    if (vtkCamera* camera = view->GetCamera()) {
      double direction[3];
      CameraViewDirection(camera, direction);
      ringTransform->Identity();
      // PostMultiply makes the translation act after the rotation, so the ring turns about its own
      // middle and then moves to centre.
      ringTransform->PostMultiply();
      const double z[3] = {0, 0, 1};
      RotationBetweenVectors(z, direction, ringTransform);
      ringTransform->Translate(centre);
    }
  for (int i = 0; i < 3; ++i) {
    double axis[3] = {double(i == 0), double(i == 1), double(i == 2)};
    frame->TransformVector(axis, axis);
    // TransformVector ignores translation but not scale, hence the normalising. An axis the matrix
    // flattens to zero falls back to the world axis: y becomes (0, 1, 0).
    if (vtkMath::Normalize(axis) == 0) axis[i] = 1;
    PlaceAxisArrow(arrows[size_t(i)].transform, scale, radius, axis, centre);
  }
  double p[3] = {0, 0, 0};
  arrows[2].transform->TransformPoint(p, p);
  // Mirrors the base of the z arrow through the centre, so the line runs equally far both ways:
  // centre z = 5 and base z = 8 give 2.
  axisLine->SetPoint1(2 * centre[0] - p[0], 2 * centre[1] - p[1], 2 * centre[2] - p[2]);
  axisLine->SetPoint2(p);
}

bool xMeshLabelOrientateWidget::HitOnRingPlane(int x, int y, xViewWidget* view, double hit[3]) const {
  return ViewRayHitOnRing(view, x, y, ringTransform, centre, hit);
}

bool xMeshLabelOrientateWidget::OnMouseMove(int x, int y, int, int, int, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0 || !label) return false;
  double h[3];
  if (!leftPressed) {
    if (ringHovered) SetRingColour(false);
    ringHovered = false;
    if (HitOnRingPlane(x, y, view, h)) {
      // Within a quarter of the handle scale of the band's middle line.
      const double middle = radius - 0.25 * scale;
      // The band spans radius - 0.5 scale to radius. With radius 10 and scale 2 the middle is 9.5,
      // and distances from 9 to 10 count as on it.
      ringHovered = std::abs(std::sqrt(vtkMath::Distance2BetweenPoints(h, centre)) - middle) <= 0.25 * scale;
    }
    if (ringHovered) SetRingColour(true);
    return ringHovered;
  }
  // ringHovered is not updated while the button is held, so a drag goes on when the cursor leaves
  // the band, as long as the ring's plane is still hit.
  if (!ringHovered || !HitOnRingPlane(x, y, view, h)) return false;
  if (!dragStarted) {
    std::copy(h, h + 3, lastPoint);
    dragStarted = true;
    return true;
  }
  vtkNew<vtkTransform> turn;
  RingDragTurn(lastPoint, h, centre, turn);
  // Each turn runs from the last point to this one, and lastPoint moves on afterwards, so no angle
  // is added twice. The label itself is still unchanged.
  frame->Concatenate(turn->GetMatrix());
  PlaceHandle();
  std::copy(h, h + 3, lastPoint);
  return true;
}

bool xMeshLabelOrientateWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  // The press is the drag's first move: even a click on the band files an "Orientation" step.
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xMeshLabelOrientateWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  // A release without a started drag files nothing.
  if (dragStarted && label)
    if (xUndoManager* undo = GetUndoManager()) {
      // The frame is copied: applying it re-copies the label's matrix into the frame.
      vtkNew<vtkTransform> turned;
      turned->SetMatrix(frame->GetMatrix());
      undo->BeginGroup("Orientation", 2);
      undo->AddUndo(label, new xMeshLabelOrientationUndo(label, turned));
      undo->EndGroup();
    }
  dragStarted = false;
  return false;
}

void xMeshLabelOrientateWidget::OnViewEvent(xViewWidget* view, int code) {
  if (code != 2 || !view || view->GetKind() != 0) return;
  view->AddPropPlain(ringActor, 1);
  view->AddPropPlain(centreActor, 0);
  view->AddPropPlain(axisLineActor, 0);
  for (Arrow& arrow : arrows) view->AddPropPlain(arrow.actor, 0);
  // The view may not have existed when the constructor placed the handle, so the ring is turned to
  // its camera now.
  PlaceHandle();
}

void xMeshLabelOrientateWidget::OnActiveCameraChanged(IxActiveCameraEvent*, xViewWidget* view) {
  if (view && view->GetKind() == 0) PlaceHandle();
}
