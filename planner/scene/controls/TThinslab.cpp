#include "TThinslab.h"

#include "GlobalSettings.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TWidget2D.h"

namespace {

constexpr int kSlabPoints = 2;

}  // namespace

TThinslab::TThinslab() { TThinslab::Reset(); }

TThinslab::~TThinslab() = default;

void TThinslab::Reset() {
  TObject3D::Reset();
  pointCapacity = kSlabPoints;
  while (pointCount < kSlabPoints && AllocatePoint()) {
  }
  type = _THIN_SLAB;
  enabled = 1;
  placementView = nullptr;
  secondMode = 0;
  resetCameraOnFollow = ReadSettingInt("DENTAL_THINSLAB", "RESET_3D", 0);
}

void TThinslab::BindToView(TWidget2D* view) {
  // Binding ends a placement the collection may have started, also when there is no view to
  // bind to (a layout without that pane): the next click must not start placing a slab.
  FinishDrawing();
  placementView = nullptr;
  if (view == nullptr) return;
  boundView = view;
  if (view->GetImageType() == CPR) subType = kPanoramicSubType;
}

TWidget2D* TThinslab::GetBoundView() const { return boundView; }

TWidget2D* TThinslab::GetPlacementView() const { return placementView; }

void TThinslab::SetSecondMode(int on) { secondMode = on != 0 ? 1 : 0; }
