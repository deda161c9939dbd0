/*
 * Start captures the camera and turns both ends of the move into quaternions, Step turns elapsed
 * time into an eased fraction for Apply, and Finish writes the target itself. Apply blends focal
 * point, distance and orientation and derives the position from them, so the camera swings around
 * the moving focal point. Start has to run before Step, because the start state and both
 * orientations are filled there, and Finish has to follow, because it alone unlocks the views.
 */
#include "xCameraAnimation.h"

#include "xCADRuntime.h"
#include "xViewLayout.h"

#include <vtkCamera.h>
#include <vtkMath.h>

#include <algorithm>
#include <cmath>

namespace {

void LockViews(bool locked) {
  if (xViewLayout* layout = GetViewLayout()) layout->SetViewsLocked(locked, nullptr);
}

void Rotate(const std::array<double, 4>& q, const double v[3], double out[3]) {
  double m[3][3];
  const double quat[4] = {q[0], q[1], q[2], q[3]};
  vtkMath::QuaternionToMatrix3x3(quat, m);
  vtkMath::Multiply3x3(m, v, out);
  vtkMath::Normalize(out);
}

}  // namespace

xCameraAnimation::xCameraAnimation(vtkCamera* camera_, const xCameraTarget& target_) : target(target_), camera(camera_) {}

xCameraAnimation::xCameraAnimation(vtkCamera* camera_, const xCameraTarget* target_)
    : target(target_ ? *target_ : xCameraTarget()), camera(camera_) {}

std::array<double, 4> xCameraAnimation::OrientationOf(const double direction[3], const double viewUp[3]) {
  double right[3];
  vtkMath::Cross(direction, viewUp, right);
  vtkMath::Normalize(right);
  // Columns: the images of the x, y and z axes.
  double m[3][3];
  // For perpendicular unit inputs viewUp x right equals direction, so the matrix is a proper
  // rotation, which a quaternion needs. Apply relies on this column order when it rotates z to get
  // the direction and x to get the view-up.
  for (int r = 0; r < 3; ++r) {
    m[r][0] = viewUp[r];
    m[r][1] = right[r];
    m[r][2] = direction[r];
  }
  double q[4];
  vtkMath::Matrix3x3ToQuaternion(m, q);
  std::array<double, 4> out{q[0], q[1], q[2], q[3]};
  const double n = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
  if (n > 0)
    for (double& c : out) c /= n;
  return out;
}

std::array<double, 4> xCameraAnimation::Slerp(const std::array<double, 4>& from, const std::array<double, 4>& to,
                                              double s) {
  double cosTheta = from[0] * to[0] + from[1] * to[1] + from[2] * to[2] + from[3] * to[3];
  std::array<double, 4> closest = to;
  // q and -q are the same rotation: take the one on the shorter arc.
  if (cosTheta < 0) {
    cosTheta = -cosTheta;
    for (double& c : closest) c = -c;
  }
  double w0 = 1.0 - s, w1 = s;
  // Below this limit, an angle of about 0.0014 rad, sin(theta) nears zero and the division would
  // break down, so the linear weights stay.
  if (1.0 - cosTheta >= 1e-6) {
    const double theta = std::acos(std::min(cosTheta, 1.0));
    w0 = std::sin((1.0 - s) * theta) / std::sin(theta);
    w1 = std::sin(s * theta) / std::sin(theta);
  }
  std::array<double, 4> q;
  for (size_t i = 0; i < 4; ++i) q[i] = w0 * from[i] + w1 * closest[i];
  const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  // A blend of length zero cannot be normalised, so the identity rotation is returned.
  if (n <= 0) return {1, 0, 0, 0};
  for (double& c : q) c /= n;
  return q;
}

void xCameraAnimation::Start() {
  elapsed = 0.0f;
  if (camera) {
    camera->GetViewUp(startViewUp);
    camera->GetPosition(startPosition);
    double focal[3];
    camera->GetFocalPoint(focal);
    for (int i = 0; i < 3; ++i) startDirection[i] = focal[i] - startPosition[i];
    vtkMath::Normalize(startDirection);
    startDistance = camera->GetDistance();
    startParallelScale = camera->GetParallelScale();
  }
  startOrientation = OrientationOf(startDirection, startViewUp);
  targetOrientation = OrientationOf(target.direction, target.viewUp);
  LockViews(true);
}

bool xCameraAnimation::Step(float seconds) {
  elapsed += seconds;
  // The clamp keeps a late frame from overshooting. For example, 0.125 s gives t = 0.25 and an
  // eased fraction of 0.0625 * 2.5 = 0.15625.
  const double t = std::clamp(double(elapsed) / kDuration, 0.0, 1.0);
  Apply(t * t * (3.0 - 2.0 * t));
  // The step that reaches kDuration has already applied fraction 1 when it returns false.
  return kDuration > elapsed;
}

void xCameraAnimation::Apply(double s) {
  if (!camera) return;
  double focal[3], position[3], direction[3], viewUp[3];
  for (int i = 0; i < 3; ++i) {
    const double f0 = startPosition[i] + startDirection[i] * startDistance;
    const double f1 = target.position[i] + target.direction[i] * target.distance;
    focal[i] = f0 + (f1 - f0) * s;
  }
  const std::array<double, 4> q = Slerp(startOrientation, targetOrientation, s);
  const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  Rotate(q, z, direction);
  Rotate(q, x, viewUp);
  const double distance = startDistance + (target.distance - startDistance) * s;
  // Stepping back from the blended focal point along the new direction keeps the three consistent.
  for (int i = 0; i < 3; ++i) position[i] = focal[i] - distance * direction[i];
  camera->SetFocalPoint(focal);
  camera->SetPosition(position);
  camera->SetViewUp(viewUp);
  camera->SetParallelScale(startParallelScale + (target.parallelScale - startParallelScale) * s);
}

void xCameraAnimation::Finish() {
  if (camera) {
    double focal[3];
    // Written straight from the target, so no rounding from the quaternions remains, and the
    // result does not depend on how many steps ran.
    for (int i = 0; i < 3; ++i) focal[i] = target.position[i] + target.direction[i] * target.distance;
    camera->SetFocalPoint(focal);
    camera->SetPosition(target.position);
    camera->SetViewUp(target.viewUp);
    camera->SetParallelScale(target.parallelScale);
  }
  LockViews(false);
}
