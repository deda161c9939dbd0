#pragma once
// xClippingPlane: one user-controlled clipping plane of the CAD views.  The plane lies across the
// scene: along its normal a segment through the centre of the scene bounds enters the bounds at
// `start` and leaves them `length` further on, and the plane sits at the fraction `position`
// of that segment.  Placed from the camera, the normal is the direction of projection and the
// plane starts at the near side, so moving it deeper cuts the scene away from the front (a
// mapper keeps the side the normal points to).  With follow-camera on, the plane turns with the
// view and keeps its fraction.
//
// Listeners of the position register a std::function<void(double)> (xLambdaObserver); every
// modification of the plane reaches the owner's callback given to the constructor.
//
// @warning GUI thread only.

#include "xLambdaObserver.h"

#include <array>
#include <functional>

class vtkCamera;
class vtkRenderer;
class xCallbackCommand;
class xPlane;

class xClippingPlane : public xLambdaObserver {
 public:
  xClippingPlane(vtkRenderer* renderer, std::function<void(xClippingPlane*)> onChanged);
  ~xClippingPlane() override;
  xClippingPlane(const xClippingPlane&) = delete;
  xClippingPlane& operator=(const xClippingPlane&) = delete;

  // Places the plane anew: the normal from the camera (fromCamera or normalFromCamera) or reset to
  // +x (resetNormal); the position 0 from the camera, 0.5 when reset, else kept where the plane
  // lies.  Nothing without an active camera.
  void Update(bool fromCamera, bool normalFromCamera, bool resetNormal);
  xPlane* GetPlane() const { return plane; }
  bool IsEnabled() const { return enabled; }
  // Stores the flag and marks the plane modified, which tells the owner.
  void SetEnabled(bool on);
  double GetPosition() const { return position; }
  // The fraction along the segment (not clamped: the panels pass 0..1).
  void SetPosition(double value);
  bool IsFollowingCamera() const { return followCamera; }
  void SetFollowCamera(bool on);
  bool IsInverted() const { return inverted; }
  // Reverses the normal; the plane stays where it is (its fraction now counts from the far side).
  void Invert();
  void ResetToCamera() { Update(true, true, false); }
  void ResetToMiddle() { Update(false, false, true); }
  const std::array<float, 4>& GetColor() const { return color; }
  void GetNormal(double out[3]) const;
  double GetLength() const { return length; }

 private:
  void ApplyPosition();
  void ObserveCamera(vtkCamera* camera);
  void ForgetCamera();

  xPlane* plane;
  xCallbackCommand* cameraModifiedCommand;
  xCallbackCommand* cameraDeletedCommand;
  xCallbackCommand* planeModifiedCommand;
  std::function<void(xClippingPlane*)> onChanged;
  vtkRenderer* renderer;
  vtkCamera* observedCamera = nullptr;
  bool inverted = false;
  bool enabled = true;
  bool followCamera = false;
  std::array<float, 4> color{};
  double start[3] = {0, 0, 0};
  double normal[3] = {0, 0, 0};
  double position = 0.0;
  double length = 0.0;
};
