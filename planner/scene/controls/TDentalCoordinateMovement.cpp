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
#include "ErrorReporting.h"
#include "MessageBoxes.h"
#include "PlaneFunctions.h"
#include "TFlyCamera.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TThinslab.h"
#include "TToothMarker.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

double SignOf(double value) { return value < 0 ? -1.0 : 1.0; }

}  // namespace

// The fold has to come before the limit. 150 degrees folds to -30 and is kept, whereas limiting
// first would turn it into the positive maximum. 100 degrees folds to -80 and is then cut to the
// negative maximum.
double TDentalCoordinate::FoldCrossSectionAngle(double value) {
  if (!std::isfinite(value)) return 0;
  // A section turned beyond a right angle shows the same plane as its supplement, seen from the
  // other side.
  if (std::fabs(value) > kPi / 2) value = (std::fabs(value) - kPi) * SignOf(value);
  if (std::fabs(value) > kMaxCrossSectionAngle) value = SignOf(value) * kMaxCrossSectionAngle;
  return value;
}

// Unlike the section angle, the tilt is not folded: beyond kMaxTilt it stops at the limit with its
// sign kept.
double TDentalCoordinate::LimitTilt(double value) {
  if (!std::isfinite(value)) return 0;
  return std::fabs(value) > kMaxTilt ? SignOf(value) * kMaxTilt : value;
}

void TDentalCoordinate::SetCrossSectionAngle(double value, TWidget2D* widget) {
  if (!std::isfinite(value)) return;
  // Just the panorama with an image is handled here. A turn made in any other view, or without a
  // view, goes to the base class, with the value neither folded nor limited at this point.
  if (!widget || widget != panoramicView || !PanoramicHasImage()) {
    TCoordinateSystem::SetCrossSectionAngle(value, widget);
    return;
  }
  SyncPanoramicColumn();
  // The folded angle is stored before the sections are placed, and the same value is handed to the
  // panoramic view, so the view and the sections agree. Without a curve frame the angle is still
  // kept and shown, but nothing is placed.
  angle = FoldCrossSectionAngle(value);
  panoramicView->SetExtraValue(angle);
  double point[3];
  if (GetCurveFrame(point, nullptr, nullptr, nullptr, -1)) PlaceSections(point, angle, tilt, true);
  UpdateCPRFields();
}

void TDentalCoordinate::SetDisplayAngle(double radians) {
  if (!std::isfinite(radians)) return;
  const TCPRCurve* curve = Curve().curve;
  // Takes the angle as the user reads it and applies the jaw-dependent sign, as ApplyAngleText
  // does for typed text. A missing curve counts as jaw 0.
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
  // The comparison uses the limited value, so pushing further against the limit emits no signal
  // and redraws nothing. The false result tells the caller that the tilt did not change.
  if (limited == tilt) return false;
  tilt = limited;
  // The signal goes out after the member is set, so a receiver that reads the tilt back sees the
  // new value. It is emitted even when there is no curve to section.
  emit tiltChanged(tilt);
  const TCurveSource* samples = Samples();
  if (samples && samples->GetSampleCount() > 1) {
    TPresenterWindow2D* pane = CrossSectionPane();
    // The sections are updated with the pane in interactive mode. That mode is switched off again
    // before the refresh, and the timers are started last.
    if (pane) pane->SetInteractive(1);
    UpdateCrossSections(GetCurrentIndex(), false);
    if (pane) {
      pane->SetInteractive(0);
      pane->RefreshViews();
    }
    StartFullQualityTimers();
  }
  return true;
}

void TDentalCoordinate::StartFullQualityTimers() {
  TPlannerServices& services = PlannerServices();
  // Without a 3D window neither timer is started, the first one included.
  if (!services.Get3DPresenterWindow()) return;
  StartTimer();
  services.Start3DViewHighQualityTimer();
}

void TDentalCoordinate::CentreReceivers() {
  for (TPresenterWindow* pane : GetViews()) {
    // 3D panes are left out; the remaining panes are first centred and then made to follow the
    // current point.
    if (!pane || pane->GetImageType() == IMAGE_3D) continue;
    pane->CenterOnCurrentPoint(true);
    pane->FollowCurrentPoint();
  }
}

void TDentalCoordinate::StepAlongCurve(double mm, TWidget2D* widget) {
  // Steps are accepted from CPR views only, and the raw data is required because the step arrives
  // in millimetres but the curve is indexed in model units.
  if (!widget || widget->GetImageType() != CPR || !std::isfinite(mm) || !xRawDataGlobal) return;
  const TCurveSource* samples = Samples();
  if (!samples) return;
  SyncPanoramicColumn();
  // Samples lie one model unit apart: the step in columns is the step in model units.
  const int columns = static_cast<int>(std::lround(xRawDataGlobal->MmToModel(mm)));
  const int index = samples->ClampSampleIndex(GetCurrentIndex() + columns);
  double point[3];
  if (!samples->GetSampleFrame(point, nullptr, nullptr, nullptr, index)) return;
  // The flag is raised just around the placement. There is no return between setting and clearing
  // it, and one added there would leave it set.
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
  // Stepping through the panorama, the user follows the sections from pane to pane: each keeps
  // its new point in view.
  if (panoramicView && panoramicView->isVisible()) CentreReceivers();
  StartFullQualityTimers();
}

void TDentalCoordinate::ShiftCurve(double amount) {
  const CurveAccess access = Curve();
  if (!access.curve || !access.samples || access.samples->GetSampleCount() < 2 || !std::isfinite(amount)) return;
  // When the curve refuses the shift, the views stay as they are and no offsetChanged is emitted.
  if (!access.curve->ShiftOffset(amount)) return;
  double point[3];
  access.curve->GetCurrentSample(point);
  // In the coloured layout the position itself moves to the shifted sample. The other layouts keep
  // the index and only have their sections rebuilt at it.
  if (GetLayoutType() == kLayoutColouredViews) {
    SetPosition(point, nullptr);
  } else {
    UpdateCrossSections(GetCurrentIndex(), false);
  }
  emit offsetChanged(access.curve->GetOffset());
  if (panoramicView) panoramicView->Draw(0);
}

void TDentalCoordinate::FlyStep() {
  const TCurveSource* samples = Samples();
  if (!samples || samples->GetSampleCount() < 2 || !PanoramicHasImage()) return;
  const double columns = flyDirection * flyStep;
  // flyDirection carries the sign and flyStep the size of the step. The clamp keeps the flight on
  // the curve: at an end the index simply stops changing.
  const int index = samples->ClampSampleIndex(GetCurrentIndex() + static_cast<int>(std::lround(columns)));
  double point[3];
  if (!samples->GetSampleFrame(point, nullptr, nullptr, nullptr, index)) return;
  SetPosition(point, panoramicView);
  // The index is written after SetPosition for the same reason as in StepAlongCurve: the position
  // is to be this very sample.
  SetCurrentIndex(index);
  SyncPanoramicColumn();
  UpdateCPRFields();
}

void TDentalCoordinate::RotateByDrag(const QPointF& from, const QPointF& to, TWidget2D* widget) {
  if (!widget || !std::isfinite(to.x()) || !std::isfinite(to.y())) return;
  if (widget == panoramicView) {
    if (GetLayoutType() == kLayoutCustomPanoramic || !PanoramicHasImage() || !widget->GetPresenter()) return;
    SyncPanoramicColumn();
    const double image[2] = {double(GetCurrentIndex()), double(PanoramicMiddleRow())};
    double centre[2];
    widget->GetPresenter()->ImageToScreen(image, centre);
    // The angle is measured from the vertical through the current column. With the centre at (200,
    // 100), a pointer at (200, 50) gives 0 and one at (250, 50) gives 45 degrees. Straight below
    // the centre the result is -180 degrees, which folds back to 0.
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
  // Elsewhere the turn is the angle between the two pointer positions around the view's origin,
  // measured about its normal. A result that is not finite is dropped.
  const double turn = ::GetAngle(a, b, origin, normal);
  if (std::isfinite(turn)) SetCrossSectionAngle(turn, widget);
}

bool TDentalCoordinate::MoveToColumn(int column, TWidget2D* widget) {
  // The request has to come from the cross section view, although the move itself is made in the
  // panorama.
  if (!widget || widget != crossSectionView.data() || !PanoramicHasImage()) return false;
  T2DProvider* provider = panoramicView->GetProvider();
  TPresenter2D* presenter = panoramicView->GetPresenter();
  const TCurveSource* samples = Samples();
  if (!provider || !presenter || !samples) return false;
  const int clampedColumn = samples->ClampSampleIndex(column);
  // The column goes through the panorama's middle row to a world point. Clamping it first keeps
  // the lookup on a column the curve has.
  const double image[2] = {double(clampedColumn), double(PanoramicMiddleRow())};
  double world[3];
  presenter->ImageToWorld(image, world);
  SetPosition(world, panoramicView);
  return true;
}

bool TDentalCoordinate::MoveSlice(double distance, TWidget2D* widget) {
  TPresenterWindow* pane = WindowOf(widget);
  if (!pane || !std::isfinite(distance)) return false;
  // The slice is measured from the pane's central widget. The widget that was passed in stands in
  // when the centre is no TWidget2D.
  auto* central = qobject_cast<TWidget2D*>(pane->GetCentralWidget());
  if (!central) central = widget;
  double origin[3], normal[3];
  central->GetOrigin(origin);
  central->GetNormal(normal);
  const double point[3] = {origin[0] + distance * normal[0], origin[1] + distance * normal[1],
                           origin[2] + distance * normal[2]};
  const bool customPanoramic = GetLayoutType() == kLayoutCustomPanoramic;
  for (TPresenterWindow* receiver : GetViews()) {
    // Coronal panes keep their point except in the custom panoramic layout. The others all receive
    // the new point, but only the pane that was scrolled is refreshed here.
    if (!receiver || (!customPanoramic && receiver->GetImageType() == CORONAL)) continue;
    receiver->SetCurrentPoint(point);
    if (receiver == pane) receiver->RefreshViews();
  }
  return true;
}

void TDentalCoordinate::ResetCoordinates(int flag) {
  angle = 0;
  // The old state is remembered before the tilt is cleared, so tiltChanged is emitted only when
  // there was a tilt to remove.
  const bool tilted = tilt != 0;
  tilt = 0;
  if (tilted) emit tiltChanged(tilt);
  if (panoramicView) panoramicView->SetExtraValue(0);
  // The pane's tilt slider goes back to 0 with the tilt.
  if (TPresenterWindow2D* pane = CrossSectionPane()) pane->resetImplantLayoutSlider();
  const CurveAccess access = Curve();
  const int layout = GetLayoutType();
  // A curve with at least two samples is reset in place. Without one, or in the custom panoramic
  // layout, the base class resets the frame instead.
  if (access.samples && access.samples->GetSampleCount() > 1 && layout != kLayoutCustomPanoramic) {
    if (access.curve) {
      access.curve->ApplyStoredPlane(axialView);
      access.curve->SetDirectionAngle(0);
    }
    if (layout == kLayoutPanoramicOrigin && PanoramicHasImage()) {
      double origin[3];
      panoramicView->GetOrigin(origin);
      SetPosition(origin, panoramicView);
    } else {
      UpdateCrossSections(GetCurrentIndex(), false);
    }
    return;
  }
  // The base class never receives 0 from here: a flag of 0 is passed on as 1.
  TCoordinateSystem::ResetCoordinates(flag != 0 ? flag : 1);
}

void TDentalCoordinate::SetPanoStep(double mm) {
  // The step must stay positive, because leftCPRButtonClicked negates it and the wheel multiplies
  // it by the direction; a negative one would swap left and right. Rejected values leave the old
  // step in place.
  if (std::isfinite(mm) && mm > 0) panoStep = mm;
}

// ---- centring on objects, the fly camera and the thin slab's handles ---------------------------------

void TDentalCoordinate::CentreSectionPane() {
  if (TPresenterWindow2D* pane = CrossSectionPane()) pane->CenterOnCurrentPoint(true);
}

void TDentalCoordinate::SetCenter(TObject3D* object, TWidget2D* widget) {
  GlobalLog("SetCenterTDentalCoordinate 1");
  if (!object) {
    CatchException(QStringLiteral("TDentalCoordinate::SetCenter Sender=NULL error!!!"));
    return;
  }
  const TCurveSource* samples = Samples();
  const int count = samples ? samples->GetSampleCount() : 0;
  // From here on count is at least 1, which the point array and the index clamp below rely on.
  if (count < 1) return;
  const int type = object->GetType();
  if (type == _IMPLANT || type == _TOOTH) {
    auto* implant = dynamic_cast<TImplant*>(object);
    if (!implant || !implant->GetImplantMesh()) return;
    double origin[3], axis[3];
    implant->GetOrigin(origin);
    implant->GetAxisDirection(axis);
    GlobalLog("SetCenterTDentalCoordinate 3");
    const int i = samples->FindNearestSample(origin);
    double sample[3], normal[3], minusB[3], tangent[3];
    if (i < 0 || !samples->GetSampleFrame(sample, normal, minusB, tangent, i)) return;
    double projected[3];
    // The axis is projected onto the plane through the implant's origin with the sample's normal,
    // which leaves the part of its direction that lies within that plane.
    ProjectDirectionOnPlane(origin, axis, normal, origin, projected);
    double centre[3] = {origin[0], origin[1], origin[2]};
    // A fixation pin skips the search: its own origin stays the centre and the current angle is
    // kept.
    if (implant->GetSubType() != _FIXATION_PIN) {
      std::unique_ptr<double[][3]> points(new double[count][3]);
      for (int k = 0; k < count; ++k)
        for (int a = 0; a < 3; ++a) points[k][a] = samples->GetSamplePoints()[k][a];
      // An implant standing across the curve's up direction is found where the curve crosses
      // the plane along the up direction; a tilted one along its own projected axis.
      const bool upright = std::fabs(Dot(axis, minusB)) < 0.2;
      NearestPolylineCrossing(upright ? minusB : projected, origin, points.get(), count, centre);
      if (upright) angle = 0;
      // An implant that sections follow sets the angle from its own axis and is centred on its
      // origin, which overrides the crossing found above. Otherwise the angle returns to 0 unless
      // the implant is selected; then a tilted one keeps the current angle.
      if (implant->GetFollowCrossSections()) {
        angle = -SignedVectorAngle(minusB, projected, normal);
        for (int a = 0; a < 3; ++a) centre[a] = origin[a];
      } else if (!implant->IsSelected()) {
        angle = 0;
      }
      // Beyond a right angle the section turns the short way round (the opposite sign of the
      // angle setter's fold, and no 45-degree limit here).
      if (std::fabs(angle) > kPi / 2) angle = (std::fabs(angle) - kPi) * -(angle > 0 ? 1.0 : -1.0);
    }
    GlobalLog("SetCenterTDentalCoordinate setcenter 1");
    SetPosition(centre, widget);
    GlobalLog("SetCenterTDentalCoordinate setcenter 2");
    if (TPresenterWindow2D* pane = CrossSectionPane()) pane->RefreshViews();
  } else if (type == _TOOTH_MARKER) {
    auto* marker = dynamic_cast<TToothMarker*>(object);
    if (!marker) return;
    double position[3], sample[3];
    marker->GetPosition(position);
    const int i = samples->FindNearestSample(position);
    if (i < 0 || !samples->GetSampleFrame(sample, nullptr, nullptr, nullptr, i)) return;
    // Markers and nerves are centred on the curve sample, not on their own point, so the sections
    // stay on the curve.
    SetPosition(sample, panoramicView);
    CentreSectionPane();
  } else if (type == _NERVE) {
    auto* nerve = dynamic_cast<TNerve*>(object);
    double point[3], sample[3];
    if (!nerve || !nerve->GetSelectedPoint(point)) return;
    int i = samples->FindNearestSample(point);
    if (i < 0) return;
    // The offset runs against the index for the left nerve and with it for the right. The clamp is
    // needed afterwards: nearest sample 5 with an offset of 8 on the left gives -3, which becomes
    // 0.
    if (nerve->GetSubType() == _LEFT_NERVE) i -= nerve->GetIndexOffset();
    if (nerve->GetSubType() == _RIGHT_NERVE) i += nerve->GetIndexOffset();
    i = std::max(0, std::min(count - 1, i));
    if (!samples->GetSampleFrame(sample, nullptr, nullptr, nullptr, i)) return;
    SetPosition(sample, panoramicView);
    CentreSectionPane();
  }
  GlobalLog("SetCenterTDentalCoordinate END");
}

void TDentalCoordinate::FlyStepWithCamera() {
  const TCurveSource* samples = Samples();
  if (!samples || samples->GetSampleCount() < 2 || !PanoramicHasImage()) return;
  TPresenter2D* presenter = panoramicView->GetPresenter();
  if (!presenter) return;
  const double image[2] = {double(flyDirection * flyStep + GetCurrentIndex()), double(PanoramicMiddleRow())};
  double world[3];
  presenter->ImageToWorld(image, world);
  // The column is not clamped before the conversion, so near an end it can lie beyond the curve.
  // The world point is brought back into the volume before it is used.
  if (xRawDataGlobal) xRawDataGlobal->ClampToModelExtent(world);
  double tangent[3];
  if (!samples->GetSampleFrame(nullptr, nullptr, nullptr, tangent, samples->FindNearestSample(world))) return;
  if (TItem3DCollection* items = PlannerServices().GetItem3DCollection()) {
    if (auto* camera = dynamic_cast<TFlyCamera*>(items->FindItemOfType(_FLY_CAMERA))) {
      double position[3];
      // The second camera point lies ahead on the tangent, 50 units away for a tangent of unit
      // length. If there is no fly camera, the position still moves.
      for (int k = 0; k < 3; ++k) position[k] = world[k] + 50.0 * tangent[k];
      camera->SetCameraAndTarget(world, position);
    }
  }
  SetPosition(world, panoramicView);
  RefreshReceivers(nullptr);
}

TThinslab* TDentalCoordinate::EnabledThinSlab() const {
  TItem3DCollection* items = PlannerServices().GetItem3DCollection();
  auto* slab = items ? dynamic_cast<TThinslab*>(items->FindItemOfType(_THIN_SLAB)) : nullptr;
  // A slab that exists but is switched off counts as none, so callers need only one null test.
  return slab && slab->IsEnabled() ? slab : nullptr;
}

void TDentalCoordinate::DragAlongCurveFrom3D(const double offset[3]) {
  const TCurveSource* samples = Samples();
  if (!EnabledThinSlab() || !samples || !panoramicView || !offset) return;
  double point[3];
  panoramicView->GetOrigin(point);
  for (int k = 0; k < 3; ++k) point[k] += offset[k];
  // One sum checks all three coordinates, because a NaN or an infinity in any of them makes it
  // non-finite.
  if (!std::isfinite(point[0] + point[1] + point[2])) return;
  const int i = samples->FindNearestSample(point);
  double sample[3];
  if (i < 0 || !samples->GetSampleFrame(sample, nullptr, nullptr, nullptr, i)) return;
  // The dragged point is snapped to its nearest sample, and that index is stored before the
  // sections are placed. In the custom panoramic layout just the index and the fields follow; the
  // view origins stay.
  SetCurrentIndex(i);
  const int layout = GetLayoutType();
  if (layout != kLayoutCustomPanoramic) {
    PlaceSections(sample, angle, tilt, resetPan != 0 || layout == kLayoutStraightSections);
    if (PanoramicHasImage()) panoramicView->SetOrigin(sample);
    if (axialView) axialView->SetOrigin(sample);
    SyncPanoramicColumn();
  }
  UpdateCPRFields();
  if (TItem3DCollection* items = PlannerServices().GetItem3DCollection()) items->DeselectAll();
  RefreshReceivers(nullptr);
}

void TDentalCoordinate::ChangeThinslabThickenss(const double offset[3], const double /*anchor*/[3]) {
  TThinslab* slab = EnabledThinSlab();
  if (!slab || !offset) return;
  if (!Samples()) {
    ShowInformationMessage(QStringLiteral("ChangeThinslabThickenss::curve == NULL"));
    return;
  }
  TRenderWindow* window = PlannerServices().GetRenderWindow();
  if (!window || !panoramicView) return;
  double normal[3];
  panoramicView->GetNormal(normal);
  // Only the part of the drag along the panoramic normal changes the thickness; sideways movement
  // has no effect.
  double along = Dot(offset, normal);
  if (slab->GetSecondMode() >= 1) along = -along;
  // The absolute value keeps the thickness from going negative: at 10, a drag of -12 gives 2.
  // Results that are practically zero or not finite are dropped below, and the slab keeps its
  // thickness.
  const double thickness = std::fabs(window->GetSlabThickness() + along);
  if (!std::isfinite(thickness) || thickness <= 1e-6) return;
  window->SetThinSlab(true, nullptr, nullptr, nullptr, thickness);
  window->RenderInteractive();
  RefreshReceivers(nullptr);
}
