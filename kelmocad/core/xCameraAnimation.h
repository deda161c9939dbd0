#pragma once
// xCameraAnimation: moves one camera from its state at Start to a target in 0.5 s with smooth
// easing (s = t^2 (3 - 2t)): the focal point, distance and parallel scale are blended linearly in
// s, the orientation (view-up, right, direction) by spherical interpolation of unit quaternions
// along the shorter arc.  The CAD views are locked for input from Start until Finish; Finish puts
// the camera exactly on the target.
//
// @warning GUI thread only.

#include "xAnimation.h"

#include <array>

class vtkCamera;

// Where a camera animation ends: direction runs from the camera towards the focal point (unit).
struct xCameraTarget {
  double position[3] = {0, 0, 0};
  double direction[3] = {0, 0, 1};
  double viewUp[3] = {0, 1, 0};
  double distance = 1.0;
  double parallelScale = 1.0;
};

class xCameraAnimation : public xAnimation {
 public:
  static constexpr float kDuration = 0.5f;

  xCameraAnimation(vtkCamera* camera, const xCameraTarget& target);
  xCameraAnimation(vtkCamera* camera, const xCameraTarget* target);

  void Start() override;
  void Finish() override;
  bool Step(float seconds) override;

  float GetElapsed() const { return elapsed; }
  // The camera state at the eased fraction s (0 start, 1 target).
  void Apply(double s);

  // Unit quaternion (w, x, y, z) of the rotation taking x to viewUp, y to direction x viewUp and
  // z to direction.
  static std::array<double, 4> OrientationOf(const double direction[3], const double viewUp[3]);
  // Spherical interpolation of unit quaternions along the shorter arc (linear when they nearly
  // coincide), normalised.
  static std::array<double, 4> Slerp(const std::array<double, 4>& from, const std::array<double, 4>& to, double s);

 private:
  float elapsed = 0.0f;
  double startPosition[3] = {0, 0, 0};
  double startDirection[3] = {0, 0, 1};
  double startViewUp[3] = {0, 1, 0};
  double startDistance = 1.0;
  double startParallelScale = 1.0;
  xCameraTarget target;
  vtkCamera* camera;
  std::array<double, 4> startOrientation{1, 0, 0, 0};
  std::array<double, 4> targetOrientation{1, 0, 0, 0};
};
