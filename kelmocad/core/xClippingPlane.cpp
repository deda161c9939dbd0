/*
 * Keeps a normal and a fraction of the scene's extent, and turns them into the origin and normal
 * of an xPlane. Update works out the normal, the scene box, the segment through it and the
 * fraction, in that order, and ends in ApplyPosition; SetPosition goes straight to ApplyPosition
 * and reuses the last segment. Two commands feed the flow: camera changes call Update while
 * following is on, and plane changes call onChanged. The camera is held by a raw pointer, which a
 * third command clears when the camera is deleted.
 */
#include "xClippingPlane.h"

#include "xCallbackCommand.h"
#include "xPlane.h"

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

// A hue in [0, 1), drawn from one engine for the process.
double RandomHue() {
  static std::mt19937 engine{std::random_device{}()};
  static std::uniform_real_distribution<double> hue(0.0, 1.0);
  return hue(engine);
}

// Equal limits pass, so flat props count; a box with a minimum above its maximum, as VTK uses for
// empty bounds, does not.
bool ValidBounds(const double* b) { return b && b[1] >= b[0] && b[3] >= b[2] && b[5] >= b[4]; }

// The scene box the plane is placed in: every visible, bounded prop but volumes; else the last
// volume; else the 20-unit cube around the camera's focal point.
void SceneBounds(vtkRenderer* renderer, vtkCamera* camera, double out[6]) {
  bool any = false;
  const double* volumeBounds = nullptr;
  vtkPropCollection* props = renderer->GetViewProps();
  vtkCollectionSimpleIterator it;
  props->InitTraversal(it);
  while (vtkProp* prop = props->GetNextProp(it)) {
    // Volumes are handled before the visibility test, so even a hidden one can serve as the
    // fallback.
    if (vtkVolume::SafeDownCast(prop)) {
      const double* b = prop->GetBounds();
      if (ValidBounds(b)) volumeBounds = b;
      continue;
    }
    if (!prop->GetVisibility() || !prop->GetUseBounds()) continue;
    const double* b = prop->GetBounds();
    if (!ValidBounds(b)) continue;
    if (!any) {
      std::copy(b, b + 6, out);
      any = true;
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      out[2 * i] = std::min(out[2 * i], b[2 * i]);
      out[2 * i + 1] = std::max(out[2 * i + 1], b[2 * i + 1]);
    }
  }
  if (any) return;
  if (volumeBounds) {
    std::copy(volumeBounds, volumeBounds + 6, out);
    return;
  }
  double focal[3];
  camera->GetFocalPoint(focal);
  for (int i = 0; i < 3; ++i) {
    out[2 * i] = focal[i] - 10.0;
    out[2 * i + 1] = focal[i] + 10.0;
  }
}

// Clips the segment p0-p1 to the box; false when it misses.
bool ClipSegmentToBox(const double p0[3], const double p1[3], const double box[6], double in[3], double out[3]) {
  double tMin = 0.0, tMax = 1.0;
  for (int axis = 0; axis < 3; ++axis) {
    const double d = p1[axis] - p0[axis];
    // The segment runs parallel to these two faces, so dividing by d is not possible; it lies
    // between them over its whole length or misses the box.
    if (std::fabs(d) < std::numeric_limits<double>::min()) {
      if (p0[axis] < box[2 * axis] || p0[axis] > box[2 * axis + 1]) return false;
      continue;
    }
    double t0 = (box[2 * axis] - p0[axis]) / d;
    double t1 = (box[2 * axis + 1] - p0[axis]) / d;
    // A segment running towards the lower face meets the upper one first, so the parameters are
    // swapped to keep t0 as the entry.
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
  }
  // The segment is inside the box only where all three axis ranges overlap. With a box of -10..10
  // and a segment from x = -1000 to 1000 through its centre, t runs from 0.495 to 0.505, giving
  // the points -10 and 10.
  if (tMin > tMax) return false;
  for (int i = 0; i < 3; ++i) {
    in[i] = p0[i] + tMin * (p1[i] - p0[i]);
    out[i] = p0[i] + tMax * (p1[i] - p0[i]);
  }
  return true;
}

}  // namespace

xClippingPlane::xClippingPlane(vtkRenderer* renderer_, std::function<void(xClippingPlane*)> onChanged_)
    : plane(xPlane::New()),
      cameraModifiedCommand(xCallbackCommand::New()),
      cameraDeletedCommand(xCallbackCommand::New()),
      planeModifiedCommand(xCallbackCommand::New()),
      onChanged(std::move(onChanged_)),
      renderer(renderer_) {
  double rgb[3];
  vtkMath::HSVToRGB(RandomHue(), 1.0, 1.0, &rgb[0], &rgb[1], &rgb[2]);
  color = {float(rgb[0]), float(rgb[1]), float(rgb[2]), 1.0f};

  planeModifiedCommand->SetCallback(xCallbackCommand::SimpleCallback([this] {
    if (onChanged) onChanged(this);
  }));
  cameraModifiedCommand->SetCallback(xCallbackCommand::SimpleCallback([this] {
    if (followCamera) Update(false, true, false);
  }));
  cameraDeletedCommand->SetCallback(xCallbackCommand::SimpleCallback([this] { ForgetCamera(); }));
  // Attached before the first Update, so a plane change made there reaches onChanged while the
  // constructor is still running.
  plane->AddObserver(vtkCommand::ModifiedEvent, planeModifiedCommand);
  if (renderer && renderer->IsActiveCameraCreated()) ObserveCamera(renderer->GetActiveCamera());
  Update(true, true, false);
}

xClippingPlane::~xClippingPlane() {
  ForgetCamera();
  onChanged = nullptr;
  // A mapper may hold a reference that keeps the plane alive after this object, and the command's
  // lambda captures this, so the observer has to come off here.
  plane->RemoveObserver(planeModifiedCommand);
  cameraModifiedCommand->Delete();
  cameraDeletedCommand->Delete();
  planeModifiedCommand->Delete();
  plane->Delete();
  ClearCallbacks();
}

void xClippingPlane::ObserveCamera(vtkCamera* camera) {
  observedCamera = camera;
  camera->AddObserver(vtkCommand::ModifiedEvent, cameraModifiedCommand);
  camera->AddObserver(vtkCommand::DeleteEvent, cameraDeletedCommand);
}

// Called by the destructor and by the camera's DeleteEvent; once the pointer is null, a further
// call does nothing.
void xClippingPlane::ForgetCamera() {
  if (!observedCamera) return;
  observedCamera->RemoveObserver(cameraModifiedCommand);
  observedCamera->RemoveObserver(cameraDeletedCommand);
  observedCamera = nullptr;
}

void xClippingPlane::GetNormal(double out[3]) const { std::copy(normal, normal + 3, out); }

void xClippingPlane::Update(bool fromCamera, bool normalFromCamera, bool resetNormal) {
  if (!renderer || !renderer->IsActiveCameraCreated()) return;
  vtkCamera* camera = renderer->GetActiveCamera();
  if (fromCamera || normalFromCamera) camera->GetDirectionOfProjection(normal);
  if (resetNormal) {
    normal[0] = 1.0;
    normal[1] = normal[2] = 0.0;
  }
  // A normal just taken from the camera or reset is not inverted yet, so the flag is applied
  // again. When the normal was kept it already has its sign, and flipping it here would undo
  // Invert.
  if ((fromCamera || normalFromCamera || resetNormal) && inverted)
    for (double& n : normal) n = -n;

  double bounds[6];
  SceneBounds(renderer, camera, bounds);
  const double centre[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2};
  double p0[3], p1[3], x1[3], x2[3];
  for (int i = 0; i < 3; ++i) {
    // The segment reaches 1000 units either way from the centre, so with a unit normal the length
    // never exceeds 2000.
    p0[i] = centre[i] - 1000.0 * normal[i];
    p1[i] = centre[i] + 1000.0 * normal[i];
  }
  // On a miss both ends fall on the centre, which makes the length 0.
  if (!ClipSegmentToBox(p0, p1, bounds, x1, x2)) std::copy(centre, centre + 3, x1), std::copy(centre, centre + 3, x2);
  length = std::sqrt(vtkMath::Distance2BetweenPoints(x1, x2));

  double newPosition = position;
  if (fromCamera) {
    newPosition = 0.0;
  } else if (resetNormal) {
    newPosition = 0.5;
  } else if (length < 2.220446049250313e-16) {
    newPosition = 0.0;
  } else {
    // Keeps the plane where it lies by projecting its current origin onto the new segment. With a
    // segment from x = -10 to 10 and the origin at x = 5, the offset is 15 and the fraction 15 /
    // 20 = 0.75.
    double origin[3], along[3], offset[3];
    plane->GetOrigin(origin);
    for (int i = 0; i < 3; ++i) {
      along[i] = (x2[i] - x1[i]) / length;
      offset[i] = origin[i] - x1[i];
    }
    newPosition = std::fabs(vtkMath::Dot(offset, along)) / length;
  }
  // Listeners hear only of real changes, and they are called before start and the plane take their
  // new values.
  if (newPosition != position) {
    position = newPosition;
    Fire(position);
  }
  std::copy(x1, x1 + 3, start);
  ApplyPosition();
}

void xClippingPlane::ApplyPosition() {
  double origin[3];
  for (int i = 0; i < 3; ++i) origin[i] = start[i] + normal[i] * (length * position);
  plane->SetOriginAndNormal(origin, normal, true);
}

void xClippingPlane::SetEnabled(bool on) {
  enabled = on;
  plane->Modified();
}

// Position listeners are not fired from here; Update alone does that.
void xClippingPlane::SetPosition(double value) {
  position = value;
  ApplyPosition();
}

void xClippingPlane::SetFollowCamera(bool on) {
  followCamera = on;
  if (on) Update(false, true, false);
}

void xClippingPlane::Invert() {
  inverted = !inverted;
  for (double& n : normal) n = -n;
  // With no flag set the flipped normal is kept and only the segment and fraction are worked out
  // again, so 0.75 becomes 0.25.
  Update(false, false, false);
}
