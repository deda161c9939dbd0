#include "TFlyCamera.h"

#include "TObjectType.h"
#include "TWidget2D.h"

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
