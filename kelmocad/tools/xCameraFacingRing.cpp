/*
 * Turns camera and pointer data into the vectors and transforms that ring handles are placed and
 * dragged with. For a drag, ViewRayHitOnRing finds the ring's plane and leaves the intersection to
 * ViewRayHitOnPlane, and two successive hits make a RingDragTurn. Nothing is stored here, so the
 * caller keeps the previous hit and the transforms.
 */
#include "xCameraFacingRing.h"

#include "xMeshRotations.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <cmath>

void CameraViewDirection(vtkCamera* camera, double direction[3]) {
  if (camera->GetParallelProjection()) {
    camera->GetDirectionOfProjection(direction);
  } else {
    const double* p = camera->GetPosition();
    const double* f = camera->GetFocalPoint();
    for (int k = 0; k < 3; ++k) direction[k] = f[k] - p[k];
  }
  if (vtkMath::Normalize(direction) == 0) direction[0] = 0, direction[1] = 0, direction[2] = -1;
}

bool ViewRayHitOnPlane(xViewWidget* view, int x, int y, const double point[3], const double normal[3],
                       double hit[3]) {
  vtkRenderer* renderer = view ? view->GetRenderer() : nullptr;
  vtkCamera* camera = view ? view->GetCamera() : nullptr;
  if (!renderer || !camera) return false;
  double direction[3], origin[3];
  ComputeWorldPointFromDisplay(renderer, x, y, camera->GetFocalPoint(), direction, origin);
  const double denominator = vtkMath::Dot(direction, normal);
  if (std::abs(denominator) < 1e-12) return false;
  double toPoint[3];
  vtkMath::Subtract(point, origin, toPoint);
  // The normal's length cancels out, and t may be negative, so a plane behind the origin is hit
  // too. Origin (0, 0, 10), direction (0, 0, -2) and the plane z = 0 give t = -10 / -2 = 5.
  const double t = vtkMath::Dot(toPoint, normal) / denominator;
  for (int k = 0; k < 3; ++k) hit[k] = origin[k] + t * direction[k];
  return true;
}

void PlaceAxisArrow(vtkTransform* arrow, double s, double R, const double axis[3], const double centre[3]) {
  arrow->Identity();
  arrow->PostMultiply();
  arrow->Scale(s, s, s);
  // Post-multiplied steps act in the order written, so both shifts run along +x before the turn.
  // The second one is not scaled: s = 2 and R = 10 put the tail 1 + 10 + 0.5 = 11.5 from the
  // centre.
  arrow->Translate(0.5 * s + R, 0, 0);
  arrow->Translate(0.5, 0, 0);
  const double x[3] = {1, 0, 0};
  RotationBetweenVectors(x, axis, arrow);
  arrow->Translate(centre);
}

bool ViewRayHitOnRing(xViewWidget* view, int x, int y, vtkTransform* ring, const double centre[3], double hit[3]) {
  double normal[3] = {0, 0, 1};
  ring->TransformNormal(normal, normal);
  vtkMath::Normalize(normal);
  return ViewRayHitOnPlane(view, x, y, centre, normal, hit);
}

void RingDragTurn(const double last[3], const double hit[3], const double centre[3], vtkTransform* turn) {
  double from[3], to[3];
  vtkMath::Subtract(last, centre, from);
  vtkMath::Subtract(hit, centre, to);
  turn->PostMultiply();
  // The rotation acts about the origin, so centre is moved there first and back afterwards.
  turn->Translate(-centre[0], -centre[1], -centre[2]);
  RotationBetweenVectors(from, to, turn);
  turn->Translate(centre);
}

vtkSmartPointer<vtkActor> HandleActorOf(vtkAlgorithmOutput* port, const double colour[3]) {
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(port);
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(colour[0], colour[1], colour[2]);
  actor->PickableOff();
  return actor;
}
