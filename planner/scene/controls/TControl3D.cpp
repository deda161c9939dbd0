#include "TControl3D.h"

#include "PlannerGlobals.h"
#include "TRawData.h"

#include <cmath>

TControl3D::TControl3D() { TControl3D::Reset(); }

TControl3D::~TControl3D() = default;

void TControl3D::Reset() {
  TObject3D::Reset();
  enabled = 0;
  layoutType = 0;
  dragMode = 0;
  persistent = 1;
  tilt = 0;
  for (int i = 0; i < 3; ++i) centre[i] = dragDirection[i] = 0;
}

int TControl3D::IsShownIn(TWidget2D*) { return enabled && visible ? 1 : 0; }

int TControl3D::IsDrawnIn(TWidget2D* widget) { return IsShownIn(widget); }

bool TControl3D::GetOriginAndOrientation(double[kFramePoints][3]) { return false; }

void TControl3D::GetCentre(double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = centre[i];
}

void TControl3D::SetCentre(const double point[3]) {
  if (!point || !std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) return;
  for (int i = 0; i < 3; ++i) centre[i] = point[i];
}

void TControl3D::VolumeCentre(double out[3]) {
  out[0] = out[1] = out[2] = 0;
  if (!xRawDataGlobal) return;
  xRawDataGlobal->GetModelExtent(out);
  for (int i = 0; i < 3; ++i) out[i] *= 0.5;
}
