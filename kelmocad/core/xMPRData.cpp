/*
 * Keeps three planes on one shared centre and turns or moves them together. Rotate, SetCenter and
 * AlignPlanes edit the planes first and call Changed last, so listeners are told once, when all
 * three agree again. The rotation transform is filled just for the length of that notification.
 */
#include "xMPRData.h"

#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xSlicePlanes.h"

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkProp3D.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;

// The rotation (degrees, axis) that takes `from` onto `to`; false when it is too small to apply.
bool RotationBetween(const double from[3], const double to[3], double& degrees, double axis[3]) {
  // Parallel and opposite vectors both give a cross product near zero, which names no axis, so
  // neither pair is turned.
  vtkMath::Cross(from, to, axis);
  const double angle = vtkMath::AngleBetweenVectors(from, to);
  if (vtkMath::Norm(axis) < kEpsilon || angle < kEpsilon) return false;
  vtkMath::Normalize(axis);
  degrees = angle * 57.29577951308232;
  return true;
}

void TurnNormal(vtkTransform* turn, vtkPlane* plane) {
  double n[3];
  plane->GetNormal(n);
  double out[3];
  turn->TransformNormal(n, out);
  // Normalizing after each turn keeps rounding errors from adding up over a long drag.
  vtkMath::Normalize(out);
  plane->SetNormal(out);
}

}  // namespace

xMPRData::xMPRData() : rotation(vtkSmartPointer<vtkTransform>::New()), planes(std::make_unique<xSlicePlanes>()) {}

xMPRData::~xMPRData() = default;

void xMPRData::SetImage(vtkImageData* value, double window_, double level_) {
  image = value;
  window = window_;
  level = level_;
  double centre[3] = {0, 0, 0};
  if (image) image->GetCenter(centre);
  planes->Reset(centre, true);
}

// The pointer leads into plane 0 itself, so the values behind it change when the centre moves.
double* xMPRData::GetCenter() const { return planes->GetPlane(0)->GetOrigin(); }

vtkPlane* xMPRData::GetPlane(int kind) const { return kind >= 1 && kind <= 3 ? planes->GetPlane(kind - 1) : nullptr; }

void xMPRData::Changed() {
  for (int i = 0; i < 3; ++i) planes->GetPlane(i)->Modified();
  if (xInputMode* mode = GetInputMode()) mode->FireSlicePlanesChanged(nullptr);
}

void xMPRData::Rotate(double angle, const double axis[3]) {
  if (vtkMath::Norm(axis) < kEpsilon || std::fabs(angle) < kEpsilon) return;
  // RotateWXYZ multiplies onto what the transform already holds, so it has to start from identity.
  // It takes degrees, while the angle comes in radians.
  rotation->Identity();
  rotation->RotateWXYZ(angle * 57.29577951308232, axis);
  for (int i = 0; i < 3; ++i) TurnNormal(rotation, planes->GetPlane(i));
  // The views read the rotation while they hear of it (to turn their view-up along).
  Changed();
  rotation->Identity();
}

void xMPRData::SetCenter(double point[3]) {
  if (image) {
    double bounds[6];
    image->GetBounds(bounds);
    // With bounds 0 to 100 on an axis, 120 becomes 100 and -5 becomes 0, also in the caller's
    // array.
    for (int a = 0; a < 3; ++a) point[a] = std::clamp(point[a], bounds[2 * a], bounds[2 * a + 1]);
  }
  for (int i = 0; i < 3; ++i) planes->GetPlane(i)->SetOrigin(point);
  Changed();
}

void xMPRData::AlignPlanes(const double point[3], const double dir1[3], const double dir2[3]) {
  for (int i = 0; i < 3; ++i) planes->GetPlane(i)->SetOrigin(point[0], point[1], point[2]);
  double degrees = 0, axis[3];
  double n2[3];
  planes->GetPlane(2)->GetNormal(n2);
  if (RotationBetween(n2, dir1, degrees, axis)) {
    vtkNew<vtkTransform> turn;
    turn->RotateWXYZ(degrees, axis);
    // One turn for all three normals keeps the angles between the planes.
    for (int i = 0; i < 3; ++i) TurnNormal(turn, planes->GetPlane(i));
  }
  double n1[3];
  planes->GetPlane(1)->GetNormal(n1);
  if (RotationBetween(n1, dir2, degrees, axis)) {
    vtkNew<vtkTransform> turn;
    turn->RotateWXYZ(degrees, axis);
    // Plane 2 already faces dir1 and stays out of this turn. When n1 and dir2 are both
    // perpendicular to dir1, the axis runs along plane 2's normal anyway.
    for (int i = 0; i < 2; ++i) TurnNormal(turn, planes->GetPlane(i));
  }
  Changed();
}
