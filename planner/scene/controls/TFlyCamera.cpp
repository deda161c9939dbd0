#include "TFlyCamera.h"

#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TRenderWindow.h"
#include "TWidget2D.h"

#include <cmath>

namespace {

constexpr int kCameraPoints = 2;

}  // namespace

TFlyCamera::TFlyCamera() { TFlyCamera::Reset(); }

TFlyCamera::~TFlyCamera() = default;

void TFlyCamera::Reset() {
  TObject3D::Reset();
  pointCapacity = kCameraPoints;
  while (pointCount < kCameraPoints && AllocatePoint()) {
  }
  type = _FLY_CAMERA;
  enabled = 0;
  placementView = nullptr;
}

TWidget2D* TFlyCamera::GetPlacementView() const { return placementView; }

void TFlyCamera::PlaceAt(const double point[3], const double direction[3]) {
  TRenderWindow* window = PlannerServices().GetRenderWindow();
  if (!window || !point || !direction) return;
  const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                  direction[2] * direction[2]);
  if (!(length > 1e-12) || !std::isfinite(point[0] + point[1] + point[2])) return;
  const double distance = window->GetCameraDistance();
  double position[3];
  for (int k = 0; k < 3; ++k) position[k] = point[k] + distance * direction[k] / length;
  window->SetCameraFocalPoint(point);
  window->SetCameraPosition(position);
  window->RenderInteractive();
}

void TFlyCamera::PlaceCamera(const double focal[3], const double position[3]) {
  TRenderWindow* window = PlannerServices().GetRenderWindow();
  if (!window || !focal || !position) return;
  if (!std::isfinite(focal[0] + focal[1] + focal[2] + position[0] + position[1] + position[2])) return;
  window->SetCameraFocalPoint(focal);
  window->SetCameraPosition(position);
  SetEnabled(1);
  window->SetFlyMode(true);
  window->RenderInteractive();
}
