// TDentalCoordinate: moving the frame (angle, tilt, steps along and across the curve, reset).

#include "TDentalCoordinate.h"

#include "PlannerGlobals.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "T2DProvider.h"
#include "VectorFunctions.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double SignOf(double value) { return value < 0 ? -1.0 : 1.0; }

}  // namespace

double TDentalCoordinate::FoldCrossSectionAngle(double value) {
  if (!std::isfinite(value)) return 0;
  // A section turned beyond a right angle shows the same plane as its supplement, seen from the
  // other side.
  if (std::fabs(value) > kPi / 2) value = (std::fabs(value) - kPi) * SignOf(value);
  if (std::fabs(value) > kMaxCrossSectionAngle) value = SignOf(value) * kMaxCrossSectionAngle;
  return value;
}

double TDentalCoordinate::LimitTilt(double value) {
  if (!std::isfinite(value)) return 0;
  return std::fabs(value) > kMaxTilt ? SignOf(value) * kMaxTilt : value;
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

void TDentalCoordinate::RotateByDrag(const QPointF& from, const QPointF& to, TWidget2D* widget) {
  if (!widget || !std::isfinite(to.x()) || !std::isfinite(to.y())) return;
  if (widget == panoramicView) {
    if (GetLayoutType() == kLayoutCustomPanoramic || !PanoramicHasImage() || !widget->GetPresenter()) return;
    SyncPanoramicColumn();
    const int rows = widget->GetProvider() ? widget->GetProvider()->GetHeight() : 0;
    const double image[2] = {double(GetCurrentIndex()), double(rows / 2)};
    double centre[2];
    widget->GetPresenter()->ImageToScreen(image, centre);
    const double dx = centre[0] - to.x(), dy = centre[1] - to.y();
    if (std::hypot(dx, dy) < 1) return;  // on the centre the direction is undefined
    SetCrossSectionAngle(-std::atan2(dx, dy), widget);
    return;
  }
  if (!std::isfinite(from.x()) || !std::isfinite(from.y())) return;
  double origin[3], normal[3], a[3], b[3];
  widget->GetOrigin(origin);
  widget->GetNormal(normal);
  widget->ScreenToWorld(from.x(), from.y(), a);
  widget->ScreenToWorld(to.x(), to.y(), b);
  const double turn = ::GetAngle(a, b, origin, normal);
  if (std::isfinite(turn)) SetCrossSectionAngle(turn, widget);
}

bool TDentalCoordinate::MoveToColumn(int column, TWidget2D* widget) {
  if (!widget || widget != crossSectionView.data() || !PanoramicHasImage()) return false;
  T2DProvider* provider = panoramicView->GetProvider();
  TPresenter2D* presenter = panoramicView->GetPresenter();
  const TCurveSource* samples = Samples();
  if (!provider || !presenter || !samples) return false;
  const int clampedColumn = samples->ClampSampleIndex(column);
  const double image[2] = {double(clampedColumn), double(provider->GetHeight() / 2)};
  double world[3];
  presenter->ImageToWorld(image, world);
  SetPosition(world, panoramicView);
  return true;
}

bool TDentalCoordinate::MoveSlice(double distance, TWidget2D* widget) {
  TPresenterWindow* pane = WindowOf(widget);
  if (!pane || !std::isfinite(distance)) return false;
  auto* central = qobject_cast<TWidget2D*>(pane->GetCentralWidget());
  if (!central) central = widget;
  double origin[3], normal[3];
  central->GetOrigin(origin);
  central->GetNormal(normal);
  const double point[3] = {origin[0] + distance * normal[0], origin[1] + distance * normal[1],
                           origin[2] + distance * normal[2]};
  const bool customPanoramic = GetLayoutType() == kLayoutCustomPanoramic;
  for (TPresenterWindow* receiver : GetViews()) {
    if (!receiver || (!customPanoramic && receiver->GetImageType() == CORONAL)) continue;
    receiver->SetCurrentPoint(point);
    if (receiver == pane) receiver->RefreshViews();
  }
  return true;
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
