// The 3D presenter's camera presets and camera steps.
#include "TPresenter3D.h"

#include "RotationFunctions.h"
#include "TRawData.h"
#include "TViewServices.h"

#include <cmath>

namespace {

// The linear part of a row-by-row 4 x 4 matrix applied to a vector.
void ApplyToVector(const double m[16], const double v[3], double out[3]) {
  // Row r starts at m[4 * r]. Its fourth element, the translation, is left out because a direction
  // must turn but not shift.
  for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * v[0] + m[4 * r + 1] * v[1] + m[4 * r + 2] * v[2];
}

// Perspective pans move a fifth of the parallel step: the same buttons feel alike in both.
constexpr double kPerspectivePanDivisor = 5.0;

}  // namespace

// Model coordinates start at 0, so the centre is half the extent: 160 x 160 x 100 gives (80, 80,
// 50). Without a volume it is the origin.
void TPresenter3D::GetVolumeCentre(double centre[3]) const {
  double extent[3] = {0.0, 0.0, 0.0};
  if (volume) volume->GetModelExtent(extent);
  for (int i = 0; i < 3; ++i) centre[i] = extent[i] / 2.0;
}

// Shared by the three presets. It sets focal point, position and view-up but does not render;
// `aligned` tells the caller which case was taken.
void TPresenter3D::ApplyPreset(const double alignedDirection[3], const double alignedUp[3],
                               const double plainDirection[3], const double plainUp[3],
                               bool& aligned) {
  double centre[3];
  GetVolumeCentre(centre);
  // Read before the focal point moves, since moving it would change the distance to be kept.
  const double d = GetCameraDistance();
  double orientation[16];
  // The orientation is asked for only when this is the main render window, and it is used below
  // only when that call succeeded; otherwise the array stays unset.
  aligned = ViewServices().GetRenderWindow() == this &&
            ViewServices().GetViewAlignedOrientation(orientation);
  double focal[3];
  double direction[3];
  double up[3];
  if (aligned) {
    ApplyToVector(orientation, alignedDirection, direction);
    ApplyToVector(orientation, alignedUp, up);
    for (int i = 0; i < 3; ++i) focal[i] = centre[i];
    SetCameraFocalPoint(focal);
  } else {
    // In parallel projection the plain case recentres on the volume; in perspective it keeps the
    // current focal point. Reading the point back covers both.
    if (IsParallelProjection()) SetCameraFocalPoint(centre);
    GetCameraFocalPoint(focal);
    for (int i = 0; i < 3; ++i) {
      direction[i] = plainDirection[i];
      up[i] = plainUp[i];
    }
  }
  // The directions are unit vectors, which keeps the distance. With focal point (80, 80, 50), d =
  // 500 and direction (0, 0, -1) the camera lands at (80, 80, -450).
  const double position[3] = {focal[0] + d * direction[0], focal[1] + d * direction[1],
                              focal[2] + d * direction[2]};
  SetCameraPosition(position);
  SetCameraViewUp(up, false);
}

// In the plain case the view-up changes sign along with the direction: +1 gives direction (0, 0,
// -1) with up (0, -1, 0), and -1 gives (0, 0, 1) with up (0, 1, 0). In the aligned case the up
// vector stays the same before the implant's orientation turns it.
void TPresenter3D::SetOcclusalView(int direction, bool render) {
  const double s = direction;
  const double alignedD[3] = {0, 0, s};
  const double alignedU[3] = {0, 1, 0};
  const double plainD[3] = {0, 0, -s};
  const double plainU[3] = {0, -s, 0};
  bool aligned = false;
  ApplyPreset(alignedD, alignedU, plainD, plainU, aligned);
  if (!render) return;
  // The aligned case gets a plain render before the progressive one; the other two presets go
  // straight to the progressive one.
  if (aligned) Render();
  RenderProgressive();
}

// The view-up is +z for both directions, so only the side of the camera changes: plain +1 puts it
// on the -y side of the focal point.
void TPresenter3D::SetFrontalView(int direction, bool render) {
  const double s = direction;
  const double alignedD[3] = {0, s, 0};
  const double alignedU[3] = {0, 0, 1};
  const double plainD[3] = {0, -s, 0};
  const double plainU[3] = {0, 0, 1};
  bool aligned = false;
  ApplyPreset(alignedD, alignedU, plainD, plainU, aligned);
  if (render) RenderProgressive();
}

// Same scheme along x: plain +1 puts the camera on the -x side.
void TPresenter3D::SetLateralView(int direction) {
  const double s = direction;
  const double alignedD[3] = {s, 0, 0};
  const double alignedU[3] = {0, 0, 1};
  const double plainD[3] = {-s, 0, 0};
  const double plainU[3] = {0, 0, 1};
  bool aligned = false;
  ApplyPreset(alignedD, alignedU, plainD, plainU, aligned);
  RenderProgressive();
}

// The distance is taken before the focal point changes, and the clipping range is reset last
// because it depends on the final camera. `direction` should have unit length, or the distance
// changes with it.
void TPresenter3D::LookAt(const double focal[3], const double direction[3],
                          const double viewUp[3]) {
  const double d = GetCameraDistance();
  const double position[3] = {focal[0] + d * direction[0], focal[1] + d * direction[1],
                              focal[2] + d * direction[2]};
  SetCameraFocalPoint(focal);
  SetCameraPosition(position);
  SetCameraViewUp(viewUp, false);
  ResetCameraClippingRange();
}

void TPresenter3D::Zoom(double factor) {
  // Zero would divide the parallel scale by zero, a negative factor would turn its sign, and NaN
  // or infinity would spoil the camera for good.
  if (!std::isfinite(factor) || factor <= 0.0) return;
  if (IsParallelProjection()) {
    // The two modes react in opposite ways: factor 2 takes a parallel scale of 100 to 50 (larger
    // picture), but a view angle of 30 to 60 (smaller picture).
    SetParallelScale(GetParallelScale() / factor);
  } else {
    SetViewAngle(GetViewAngle() * factor);
  }
}

void TPresenter3D::Pan(double dx, double dy) {
  if (!IsParallelProjection()) {
    dx /= kPerspectivePanDivisor;
    dy /= kPerspectivePanDivisor;
  }
  double focal[3], up[3], right[3], normal[3];
  GetCameraFocalPoint(focal);
  GetCameraViewUp(up);
  GetCameraRight(right);
  GetViewPlaneNormal(normal);
  const double d = GetCameraDistance();
  double moved[3], position[3];
  for (int i = 0; i < 3; ++i) {
    // The step follows the screen axes. The camera is then placed again from the moved focal point
    // along the old normal, so viewing direction and distance stay the same. In perspective a dx
    // of 10 moves the view by 2.
    moved[i] = focal[i] + dx * right[i] + dy * up[i];
    position[i] = moved[i] + d * normal[i];
  }
  SetCameraFocalPoint(moved);
  SetCameraPosition(position);
  SetCameraViewUp(up, false);
}

void TPresenter3D::Roll(double angle) {
  double normal[3], up[3];
  GetViewPlaneNormal(normal);
  GetCameraViewUp(up);
  double rotation[3][4];
  // Without a rotation matrix the camera stays untouched. With one, only the view-up turns;
  // position and focal point remain.
  if (!AxisRotationMatrix(normal, angle, rotation)) return;
  RotateVectorByMatrix(up, rotation);
  SetCameraViewUp(up, false);
}

void TPresenter3D::Azimuth(double angle) {
  double focal[3], normal[3], up[3];
  GetCameraFocalPoint(focal);
  GetViewPlaneNormal(normal);
  GetCameraViewUp(up);
  const double d = GetCameraDistance();
  // The axis is a copy, so `up` itself stays intact for the last call; a turn about the view-up
  // leaves that vector unchanged anyway.
  double axis[3] = {up[0], up[1], up[2]};
  double rotation[3][4];
  if (!AxisRotationMatrix(axis, angle, rotation)) return;
  // Turning the normal and going out again by d from the focal point moves the camera on a circle
  // around it.
  RotateVectorByMatrix(normal, rotation);
  const double position[3] = {focal[0] + d * normal[0], focal[1] + d * normal[1],
                              focal[2] + d * normal[2]};
  SetCameraPosition(position);
  SetCameraViewUp(up, false);
}
