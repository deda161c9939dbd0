// TDentalCoordinate: moving the frame (angle, tilt, steps along and across the curve, reset).

#include "TDentalCoordinate.h"

#include "PlannerGlobals.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "T2DProvider.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Sign(double value) { return value < 0 ? -1.0 : 1.0; }

}  // namespace

double TDentalCoordinate::FoldCrossSectionAngle(double value) {
  if (!std::isfinite(value)) return 0;
  // A section turned beyond a right angle shows the same plane as its supplement, seen from the
  // other side.
  if (std::fabs(value) > kPi / 2) value = (std::fabs(value) - kPi) * Sign(value);
  if (std::fabs(value) > kMaxCrossSectionAngle) value = Sign(value) * kMaxCrossSectionAngle;
  return value;
}

double TDentalCoordinate::LimitTilt(double value) {
  if (!std::isfinite(value)) return 0;
  return std::fabs(value) > kMaxTilt ? Sign(value) * kMaxTilt : value;
}

void TDentalCoordinate::SetCrossSectionAngle(double value, TWidget2D* widget) {
  if (!std::isfinite(value)) return;
  if (!widget || widget != panoramicView || !PanoramicHasImage()) {
    TCoordinateSystem::SetCrossSectionAngle(value, widget);
    return;
  }
  SyncPanoramicColumn();
  angle = FoldCrossSectionAngle(value);
  panoramicView->SetExtraValue(angle);
  double point[3];
  if (GetCurveFrame(point, nullptr, nullptr, nullptr, -1)) PlaceSections(point, angle, tilt, true);
  UpdateCPRFields();
}

void TDentalCoordinate::SetDisplayAngle(double radians) {
  if (!std::isfinite(radians)) return;
  const TCPRCurve* curve = Curve().curve;
  const double stored = radians * GetAngleSign(curve ? curve->GetJaw() : 0, radians, -1);
  if (PanoramicHasImage()) {
    SetCrossSectionAngle(stored, panoramicView);
  } else {
    // Without a panorama to turn from, the angle is kept for the next placement.
    angle = FoldCrossSectionAngle(stored);
    UpdateCrossSections(GetCurrentIndex(), false);
  }
}

bool TDentalCoordinate::SetTiltAngle(double radians) {
  if (!std::isfinite(radians)) return false;
  const double limited = LimitTilt(radians);
  if (limited == tilt) return false;
  tilt = limited;
  const TCurveSource* samples = Samples();
  if (samples && samples->GetSampleCount() > 1) {
    TPresenterWindow2D* pane = CrossSectionPane();
    if (pane) pane->SetInteractive(1);
    UpdateCrossSections(GetCurrentIndex(), false);
    if (pane) {
      pane->SetInteractive(0);
      pane->RefreshViews();
    }
  }
  return true;
}

void TDentalCoordinate::StepAlongCurve(double mm, TWidget2D* widget) {
  if (!widget || widget->GetImageType() != CPR || !std::isfinite(mm) || !xRawDataGlobal) return;
  const TCurveSource* samples = Samples();
  if (!samples) return;
  SyncPanoramicColumn();
  // Samples lie one model unit apart: the step in columns is the step in model units.
  const int columns = static_cast<int>(std::lround(xRawDataGlobal->MmToModel(mm)));
  const int index = samples->ClampSampleIndex(GetCurrentIndex() + columns);
  double point[3];
  if (!samples->GetSampleFrame(point, nullptr, nullptr, nullptr, index)) return;
  stepping = true;
  if (widget == panoramicView && PanoramicHasImage()) {
    SetPosition(point, panoramicView);
  } else {
    UpdateCrossSections(index, true);
  }
  stepping = false;
  // The position is the sample itself, also where the clamp to the volume moved the point.
  SetCurrentIndex(index);
  SyncPanoramicColumn();
  UpdateCPRFields();
}

void TDentalCoordinate::ShiftCurve(double amount) {
  const CurveAccess access = Curve();
  if (!access.curve || !access.samples || access.samples->GetSampleCount() < 2 || !std::isfinite(amount)) return;
  if (!access.curve->ShiftOffset(amount)) return;
  double point[3];
  access.curve->GetCurrentSample(point);
  if (GetLayoutType() == kLayoutColouredViews) {
    SetPosition(point, nullptr);
  } else {
    UpdateCrossSections(GetCurrentIndex(), false);
  }
  if (panoramicView) panoramicView->Draw(0);
}

void TDentalCoordinate::FlyStep() {
  const TCurveSource* samples = Samples();
  if (!samples || samples->GetSampleCount() < 2 || !PanoramicHasImage()) return;
  const double columns = flyDirection * flyStep;
  const int index = samples->ClampSampleIndex(GetCurrentIndex() + static_cast<int>(std::lround(columns)));
  double point[3];
  if (!samples->GetSampleFrame(point, nullptr, nullptr, nullptr, index)) return;
  SetPosition(point, panoramicView);
  SetCurrentIndex(index);
  SyncPanoramicColumn();
  UpdateCPRFields();
}

void TDentalCoordinate::ResetCoordinates(int flag) {
  angle = 0;
  tilt = 0;
  if (panoramicView) panoramicView->SetExtraValue(0);
  const CurveAccess access = Curve();
  const int layout = GetLayoutType();
  if (access.samples && access.samples->GetSampleCount() > 1 && layout != kLayoutCustomPanoramic) {
    if (layout == kLayoutPanoramicOrigin && PanoramicHasImage()) {
      double origin[3];
      panoramicView->GetOrigin(origin);
      SetPosition(origin, panoramicView);
    } else {
      UpdateCrossSections(GetCurrentIndex(), false);
    }
    return;
  }
  TCoordinateSystem::ResetCoordinates(flag != 0 ? flag : 1);
}

void TDentalCoordinate::SetPanoStep(double mm) {
  if (std::isfinite(mm) && mm > 0) panoStep = mm;
}
