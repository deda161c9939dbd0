// TDentalCoordinate: state, view binding and the frame on the curve.

#include "TDentalCoordinate.h"

#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "PlaneFunctions.h"
#include "RotationFunctions.h"
#include "PlannerGlobals.h"
#include "TCPRCurve.h"
#include "T2DProvider.h"
#include "TCPRProvider.h"
#include "TCurveSource.h"
#include "TFlyCamera.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TRenderWindow.h"
#include "TPresenter2D.h"
#include "TPresenter3D.h"
#include "TThinslab.h"
#include "VectorFunctions.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

bool Finite3(const double p[3]) { return p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

TWidget2D* FirstWidgetOf(TPresenterWindow* window) {
  return window && window->GetWidget2DCount() > 0 ? window->GetWidget2DAt(0) : nullptr;
}

}  // namespace

TDentalCoordinate::TDentalCoordinate() { TDentalCoordinate::Reset(); }

// The controls on the panorama are the frame's: they go with it.
TDentalCoordinate::~TDentalCoordinate() { DeleteCPRControls(); }

void TDentalCoordinate::Reset() {
  TCoordinateSystem::Reset();
  type = _DENTAL_CONTROL;
  name = "DentalControl";
  // The controls stay children of the panoramic view, which deletes them.
  panoramicView = nullptr;
  crossSectionView = nullptr;
  tangentialView = nullptr;
  axialView = nullptr;
  leftButton = rightButton = upperLeftButton = upperRightButton = nullptr;
  positionField = angleField = nullptr;
  panoStep = 1.0;
  angle = 0;
  tilt = 0;
  resetPan = ReadSettingInt(QString(), QStringLiteral("ResetCrosssectionPan"), 1);
  flyDirection = 1;
  const double step = ReadSettingDouble(QString(), QStringLiteral("CPRFlyStep"), 5.0);
  flyStep = std::isfinite(step) && step > 0 ? step : 5.0;
  stepping = false;
  currentIndex = 0;
}

// ---- binding ------------------------------------------------------------------------------------

void TDentalCoordinate::ConnectToViews() {
  TPlannerServices& services = PlannerServices();
  const int layout = GetLayoutType();
  ClearViews();
  if (layout == 7 || layout == 8) {
    for (int windowType : {AXIAL, SAGITTAL, CPR})
      if (TPresenterWindow* window = services.GetPresenterWindow(windowType, 0)) AddView(window);
    crossSectionView = FirstWidgetOf(services.GetPresenterWindow(AXIAL, 1));
    axialView = FirstWidgetOf(services.GetPresenterWindow(SAGITTAL, 1));
  } else {
    const struct {
      int windowType;
      int includeHidden;
    } order[] = {{AXIAL, 1}, {CORONAL, 1}, {SAGITTAL, 0}, {CPR, 1}};
    for (const auto& entry : order)
      if (TPresenterWindow* window = services.GetPresenterWindow(entry.windowType, entry.includeHidden))
        AddView(window);
    tangentialView = FirstWidgetOf(services.GetPresenterWindow(SAGITTAL, 1));
    crossSectionView = FirstWidgetOf(services.GetPresenterWindow(CORONAL, 1));
    axialView = FirstWidgetOf(services.GetPresenterWindow(AXIAL, 1));
  }
  if (TPresenterWindow* window3D = services.Get3DPresenterWindow())
    if (window3D->isVisible()) AddView(window3D);
  panoramicView = FirstWidgetOf(services.GetPresenterWindow(CPR, 1));
  reportedUnbound = false;
  CreateCPRControls();
}

void TDentalCoordinate::BindViews(TWidget2D* panoramic, TWidget2D* crossSection, TWidget2D* tangential,
                                  TWidget2D* axial) {
  ClearViews();
  for (TWidget2D* widget : {axial, crossSection, tangential, panoramic}) {
    TPresenterWindow* window = WindowOf(widget);
    if (window && !HasView(window)) AddView(window);
  }
  panoramicView = panoramic;
  crossSectionView = crossSection;
  tangentialView = tangential;
  axialView = axial;
  reportedUnbound = false;
  CreateCPRControls();
}

void TDentalCoordinate::SetCurveQuery(CurveQuery query) { curveQuery = std::move(query); }

TDentalCoordinate::CurveAccess TDentalCoordinate::Curve() const {
  if (curveQuery) return curveQuery();
  CurveAccess access;
  if (TItem3DCollection* items = PlannerServices().GetItem3DCollection()) {
    access.curve = items->GetCurrentCPR();
    access.samples = items->GetCurrentCPRSource();
  }
  return access;
}

const TCurveSource* TDentalCoordinate::Samples() const {
  const TCurveSource* samples = Curve().samples;
  return samples && samples->GetSampleCount() > 0 ? samples : nullptr;
}

int TDentalCoordinate::GetCurrentIndex() const {
  const CurveAccess access = Curve();
  const int index = access.curve ? access.curve->GetCrossSectionIndex() : currentIndex;
  return access.samples ? access.samples->ClampSampleIndex(index) : index;
}

void TDentalCoordinate::SetCurrentIndex(int index) {
  currentIndex = index;
  if (TCPRCurve* curve = Curve().curve) curve->SetCrossSectionIndex(index);
}

TPresenterWindow2D* TDentalCoordinate::CrossSectionPane() const {
  return crossSectionView ? qobject_cast<TPresenterWindow2D*>(WindowOf(crossSectionView)) : nullptr;
}

TWidget2D* TDentalCoordinate::CentralSection() const {
  if (TPresenterWindow2D* pane = CrossSectionPane()) {
    const std::vector<TWidget2D*> grid = pane->GridWidgets();
    if (!grid.empty()) return grid[grid.size() / 2];
  }
  return crossSectionView;
}

bool TDentalCoordinate::PanoramicHasImage() const { return panoramicView && panoramicView->HasImage(); }

int TDentalCoordinate::PanoramicMiddleRow() const {
  if (!panoramicView) return 0;
  int rows = 0;
  if (const T2DProvider* provider = panoramicView->GetProvider()) rows = provider->GetHeight();
  if (rows <= 0)
    if (const TPresenter2D* presenter = panoramicView->GetPresenter())
      rows = static_cast<int>(presenter->GetImageRect().height());
  return std::max(rows, 0) / 2;
}

int TDentalCoordinate::FindPoint(const double[2], TWidget2D*) { return -1; }

// ---- the frame on the curve -----------------------------------------------------------------------

int TDentalCoordinate::GetCurveFrame(double point[3], double normal[3], double minusBinormal[3],
                                     double tangent[3], int index) const {
  const TCurveSource* samples = Samples();
  if (!samples) return 0;
  const int i = index == -1 ? GetCurrentIndex() : index;
  return samples->GetSampleFrame(point, normal, minusBinormal, tangent, i) ? 1 : 0;
}

int TDentalCoordinate::GetAngleSign(int jaw, double, int index) const {
  double normal[3];
  if (!GetCurveFrame(nullptr, normal, nullptr, nullptr, index)) return 1;
  // The side of the arch: r = (N.z, 0, -N.x) points up where N points to -x.
  const double length = std::hypot(normal[2], normal[0]);
  int side = 0;
  if (length > 1e-5) side = -normal[0] / length > 0 ? -1 : 1;
  return (jaw == 1 || jaw == -1) && jaw == side ? -1 : 1;
}

bool TDentalCoordinate::GetCrossSectionAxes(double normal[3], double yAxis[3]) const {
  TWidget2D* section = CentralSection();
  if (!section) return false;
  if (normal) section->GetNormal(normal);
  if (yAxis) section->GetYAxis(yAxis);
  return true;
}

void TDentalCoordinate::SyncPanoramicColumn() {
  if (!Samples() || !panoramicView) return;
  if (auto* provider = dynamic_cast<TCPRProvider*>(panoramicView->GetProvider()))
    provider->SetCurrentColumn(GetCurrentIndex());
}

void TDentalCoordinate::PlaceSections(const double point[3], double sectionAngle, double sectionTilt,
                                      bool resetPanFlag) {
  TPresenterWindow2D* pane = CrossSectionPane();
  const TCurveSource* samples = Samples();
  if (!pane || !samples) return;
  const int index = samples->FindNearestSample(point);
  double tangent[3];
  if (!samples->GetSampleFrame(nullptr, nullptr, nullptr, tangent, index)) return;
  // The strip follows the curve from the point; the sections get the full frames of their
  // samples, turned by the angle about the curve normal and tilted about the section's Y axis.
  pane->SetStripCurve(samples);
  pane->SetCurrentPoint(point);
  pane->PlaceCrossSections(sectionAngle, sectionTilt, point, tangent, 0, resetPanFlag);
}

int TDentalCoordinate::FindFollowingImplant(const double point[3], double origin[3], double axis[3]) const {
  TItem3DCollection* items = PlannerServices().GetItem3DCollection();
  if (!items || !crossSectionView) return 0;
  double normal[3];
  crossSectionView->GetNormal(normal);
  double e[3], f[3];
  const int found = items->FindFollowingImplant(point, normal, e, f);
  if (found == 0 || !Finite3(e) || !Finite3(f)) return 0;
  const double length = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  if (length < 1e-9) return 0;
  for (int k = 0; k < 3; ++k) {
    origin[k] = e[k];
    axis[k] = f[k] / length;
  }
  return found;
}

void TDentalCoordinate::ApplyImplantPlanes(const double origin[3], const double axis[3], int kind,
                                           bool pinFrame) {
  const double y0[3] = {0, 1, 0};
  const double z0[3] = {0, 0, 1};
  if (kind == 2 && pinFrame) {
    // A pin seen from the side: the axial view stands across the y axis, upright.
    double a[3];
    a[0] = axis[1] * y0[2] - axis[2] * y0[1];
    a[1] = axis[2] * y0[0] - axis[0] * y0[2];
    a[2] = axis[0] * y0[1] - axis[1] * y0[0];
    if (std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) < 1e-6)
      for (int k = 0; k < 3; ++k) a[k] = z0[k];
    if (a[0] * z0[0] + a[1] * z0[1] + a[2] * z0[2] < 0)
      for (double& v : a) v = -v;
    const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (double& value : a) value /= length;
    double b[3], c1[3], c2[3];
    b[0] = y0[1] * a[2] - y0[2] * a[1];
    b[1] = y0[2] * a[0] - y0[0] * a[2];
    b[2] = y0[0] * a[1] - y0[1] * a[0];
    CrossNormalized(axis, y0, c1);
    CrossNormalized(c1, axis, c2);
    if (axialView) axialView->SetFrame(origin, a, y0, b);
    if (tangentialView) tangentialView->SetFrame(origin, axis, c1, c2);
    return;
  }
  if (!crossSectionView) return;
  double n[3], u[3], w[3], v[3], w2[3];
  crossSectionView->GetNormal(n);
  CrossNormalized(axis, n, u);
  CrossNormalized(n, u, w);
  if (tangentialView) tangentialView->SetFrame(origin, u, w, n);
  CrossNormalized(axis, y0, v);
  CrossNormalized(v, axis, w2);
  if (axialView) axialView->SetFrame(origin, axis, w2, v);
}

void TDentalCoordinate::UpdateCrossSections(int index, bool noImplantFollow) {
  double point[3];
  if (!GetCurveFrame(point, nullptr, nullptr, nullptr, index)) return;
  SetCurrentIndex(index);
  const int layout = GetLayoutType();
  if (layout == kLayoutCustomPanoramic) return;
  double origin[3] = {point[0], point[1], point[2]};
  double axis[3] = {0, 0, 1};
  int follow = 0;
  if (crossSectionView) {
    // An implant that follows the cross sections takes them over when they reach it: they turn
    // about its axis through its origin.
    if (!noImplantFollow) follow = FindFollowingImplant(point, origin, axis);
    const bool resetPanFlag = resetPan != 0 || layout == kLayoutStraightSections;
    if (follow != 0) {
      PlaceSectionsOnImplant(point, origin, axis, follow, resetPanFlag);
    } else {
      PlaceSections(point, angle, tilt, resetPanFlag);
    }
  }
  // The panorama renders again when it takes the point, which may make another column current.
  if (panoramicView && PanoramicHasImage()) panoramicView->SetOrigin(point);
  SyncPanoramicColumn();
  if (axialView) axialView->SetOrigin(point);
  if (layout == kLayoutColouredViews) {
    if (follow == 0) {
      if (TCPRCurve* curve = Curve().curve) curve->ApplyStoredPlane(axialView);
      if (axialView) axialView->SetOrigin(point);
    }
    ApplyColouredViewPlanes(point, origin, axis, follow, false);
  }
  UpdateCPRFields();
}

void TDentalCoordinate::ApplyColouredViewPlanes(const double point[3], const double origin[3],
                                                const double axis[3], int follow, bool pinFrame) {
  if (follow != 0) {
    ApplyImplantPlanes(origin, axis, follow, pinFrame);
    return;
  }
  if (!crossSectionView || !tangentialView) return;
  // No implant: the section stands straight and the tangential view looks along its X axis.
  angle = 0;
  double n[3], y[3], x[3];
  crossSectionView->GetNormal(n);
  crossSectionView->GetYAxis(y);
  crossSectionView->GetXAxis(x);
  tangentialView->SetFrame(point, x, y, n);
}

void TDentalCoordinate::PlaceSectionsOnImplant(const double point[3], const double origin[3],
                                               const double axis[3], int kind, bool resetPanFlag) {
  TPresenterWindow2D* pane = CrossSectionPane();
  const TCurveSource* samples = Samples();
  if (!pane || !samples) return;
  pane->SetStripCurve(samples);
  pane->SetCurrentPoint(point);
  pane->PlaceCrossSections(angle, tilt, origin, axis, kind, resetPanFlag);
}

void TDentalCoordinate::SetPosition(const double point[3], TWidget2D* sender) {
  if (!Finite3(point)) return;
  resetPan = 0;
  TWidget2D* panoramic = panoramicView;
  if (!sender) sender = panoramic;
  if (sender && sender == panoramic && !PanoramicHasImage()) return;
  const int layout = GetLayoutType();
  const TCurveSource* samples = Samples();
  if (layout == kLayoutNoPosition || !samples) return;

  double clamped[3] = {point[0], point[1], point[2]};
  if (xRawDataGlobal) xRawDataGlobal->ClampToModelExtent(clamped);
  TCoordinateSystem::SetCentre(clamped);
  TThinslab* slab = EnabledThinSlab();
  if (slab && slab->IsAttached() && sender != panoramic && layout != kLayoutStraightSections) {
    // A slab attached to the 3D camera keeps its orientation: the views go through the point and
    // the slab is centred on it.
    for (TWidget2D* view : {crossSectionView.data(), axialView.data(), tangentialView.data()})
      if (view && view->HasImage()) view->SetOrigin(clamped);
    if (TRenderWindow* window = PlannerServices().GetRenderWindow())
      window->SetThinSlab(true, clamped, nullptr, nullptr, -1);
    UpdateCPRFields();
    return;
  }
  const int index = samples->FindNearestSample(clamped);
  double sample[3];
  if (!samples->GetSampleFrame(sample, nullptr, nullptr, nullptr, index)) return;

  if (layout == kLayoutStraightSections) {
    if (crossSectionView) crossSectionView->SetOrigin(clamped);
    if (PanoramicHasImage()) panoramic->SetOrigin(clamped);
    PlaceSections(sample, 0, 0, true);
    SetCurrentIndex(index);
    SyncPanoramicColumn();
    UpdateCPRFields();
    return;
  }

  if (curveHit && sender == axialView && layout == kLayoutColouredViews) {
    // Dragged along the curve: the frame stays on it, and the selection goes.
    if (TItem3DCollection* items = PlannerServices().GetItem3DCollection()) items->DeselectAll();
    for (int k = 0; k < 3; ++k) clamped[k] = sample[k];
    if (TCPRCurve* curve = Curve().curve) curve->ApplyStoredPlane(axialView);
  }
  const bool fromSections = sender && (sender == crossSectionView || sender == tangentialView);
  if (fromSections) {
    // A click in a section keeps the sections where they are: the other views go through it.
    for (TWidget2D* view : {panoramic, axialView.data(), tangentialView.data()})
      if (view && view != sender && view->HasImage()) view->SetOrigin(clamped);
  } else {
    // From the axial or the panoramic view the section goes through the point where it meets the
    // curve, not merely to the sample nearest to the point.
    const double nearestSample[3] = {sample[0], sample[1], sample[2]};
    const int crossing = CrossingIndex(clamped, index);
    if (crossing != index) samples->GetSampleFrame(sample, nullptr, nullptr, nullptr, crossing);
    SetCurrentIndex(crossing);
    // In the implant layouts an implant that follows the sections turns them about its axis.
    double origin[3], axis[3];
    const bool implantLayout = layout == kLayoutImplant || layout == kLayoutColouredViews;
    // A step along the curve passes implants by: only placing the frame on one follows it.
    const int follow = implantLayout && !stepping ? FindFollowingImplant(nearestSample, origin, axis) : 0;
    if (follow != 0) {
      PlaceSectionsOnImplant(sample, origin, axis, follow, false);
    } else {
      PlaceSections(sample, angle, tilt, false);
    }
    if (PanoramicHasImage()) panoramic->SetOrigin(clamped);
    if (axialView && axialView != sender) axialView->SetOrigin(clamped);
    if (layout == kLayoutColouredViews) {
      ApplyColouredViewPlanes(clamped, origin, axis, follow, true);
      // The other panes centre on their views' new point.
      TPresenterWindow* senderPane = sender ? WindowOf(sender) : nullptr;
      for (TPresenterWindow* pane : GetViews())
        if (pane && pane != senderPane) pane->CenterOnCurrentPoint(true);
    }
  }
  SyncPanoramicColumn();
  RefreshReceivers(sender);
  // A flying 3D camera travels with the frame, looking at the point along the curve.
  if (TItem3DCollection* items = PlannerServices().GetItem3DCollection()) {
    auto* camera = dynamic_cast<TFlyCamera*>(items->FindItemOfType(_FLY_CAMERA));
    double tangent[3];
    if (camera && camera->IsEnabled() &&
        samples->GetSampleFrame(nullptr, nullptr, nullptr, tangent, GetCurrentIndex())) {
      for (double& value : tangent) value *= flyDirection;
      camera->LookAt(clamped, tangent);
    }
  }
  FollowWithThinSlab(clamped, sender);
  // Last: a redraw of the panorama may render it again, which may make another column current.
  SyncPanoramicColumn();
  UpdateCPRFields();
}

namespace {

// The slab's planes through the section's origin along its normal, the section's up (its y axis
// points down the screen) as the slab's up; the frame is handed back for the caller's next step.
void PlaceSlabInSection(TWidget2D* section, TRenderWindow* window, double origin[3], double normal[3],
                        double viewUp[3]) {
  double yAxis[3];
  section->GetOrigin(origin);
  section->GetNormal(normal);
  section->GetYAxis(yAxis);
  for (int k = 0; k < 3; ++k) viewUp[k] = -yAxis[k];
  window->SetThinSlabPlanes(origin, normal, viewUp);
}

}  // namespace

void TDentalCoordinate::HighResTimeOut() {
  TWidget2D* section = CentralSection();
  TRenderWindow* window = PlannerServices().GetRenderWindow();
  if (EnabledThinSlab() && section && window) {
    double origin[3], normal[3], viewUp[3];
    PlaceSlabInSection(section, window, origin, normal, viewUp);
    window->SetThinSlab(true, origin, nullptr, nullptr, -1);
  }
  TCoordinateSystem::HighResTimeOut();
}

void TDentalCoordinate::FollowWithThinSlab(const double point[3], TWidget2D* sender) {
  TThinslab* slab = EnabledThinSlab();
  TRenderWindow* window = PlannerServices().GetRenderWindow();
  if (!slab || !window) return;
  if (sender != panoramicView && slab->IsAttached()) {
    window->SetThinSlab(true, point, nullptr, nullptr, -1);
    return;
  }
  TWidget2D* section = CentralSection();
  if (!section) return;
  // The slab takes the panoramic frame's orientation at the current sample (the curve's walking
  // direction, the cross sections' turn about the curve normal) ...
  const TCurveSource* samples = Samples();
  double curveNormal[3], tangent[3], turn[3][4];
  if (panoramicView && samples &&
      samples->GetSampleFrame(nullptr, curveNormal, nullptr, tangent, GetCurrentIndex()) &&
      AxisRotationMatrix(curveNormal, angle, turn)) {
    for (double& value : tangent) value *= flyDirection;
    slab->FollowPanoramicFrame(tangent, panoramicView, turn);
  }
  // ... and stands in the cross section: its planes through the section's origin along its
  // normal, the section's up as the slab's up, and the 3D camera looks at the section.
  double origin[3], normal[3], viewUp[3];
  PlaceSlabInSection(section, window, origin, normal, viewUp);
  window->SetThinSlab(true, origin, normal, viewUp, -1);
  if (auto* presenter = dynamic_cast<TPresenter3D*>(window)) presenter->LookAt(origin, normal, viewUp);
}

int TDentalCoordinate::CrossingIndex(const double point[3], int nearest) const {
  const TCurveSource* samples = Samples();
  const int count = samples ? samples->GetSampleCount() : 0;
  if (count < 3 || nearest < 0 || nearest >= count) return nearest;
  // The section through the point: the plane that holds the curve normal and the binormal turned
  // by the angle about that normal.  Above or below the curve, with a turned section, it meets the
  // curve away from the sample under the point.
  double axis[3] = {samples->GetNormals()[nearest][0], samples->GetNormals()[nearest][1],
                    samples->GetNormals()[nearest][2]};
  double rotation[3][4];
  // The matrix turns clockwise for a positive angle; the sections turn the other way.
  if (!AxisRotationMatrix(axis, -angle, rotation)) return nearest;
  double direction[3];
  if (RotateVectorByMatrixTo(samples->GetBinormals()[nearest].data(), rotation, direction) <= 0) return nearest;
  std::unique_ptr<double[][3]> points(new double[count][3]);
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) points[i][k] = samples->GetSamplePoints()[i][k];
  double crossing[3];
  const int index = NearestPolylineCrossing(direction, point, points.get(), count, crossing);
  if (index < 0) return nearest;
  if (index == 0 && nearest != 0) {
    // 0 also means "no crossing": then only a crossing in the first chord makes it the start.
    double chord[3];
    for (int k = 0; k < 3; ++k) chord[k] = points[2][k] - points[0][k];
    double along = 0, before = 0, after = 0;
    for (int k = 0; k < 3; ++k) along += chord[k] * direction[k];
    for (int k = 0; k < 3; ++k) chord[k] -= along * direction[k];
    for (int k = 0; k < 3; ++k) {
      before += (points[0][k] - point[k]) * chord[k];
      after += (points[2][k] - point[k]) * chord[k];
    }
    if (before * after > 0) return nearest;
  }
  return index;
}

int TDentalCoordinate::GetReceiverWidgets(std::vector<TWidget2D*>& out, TWidget2D* sender) const {
  out.clear();
  const int layout = GetLayoutType();
  const bool limited = layout == kLayoutCustomPanoramic || layout == kLayoutPanoramicOrigin || layout == 21;
  for (TPresenterWindow* pane : GetViews()) {
    if (!pane) continue;
    bool holdsSender = false;
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) holdsSender |= pane->GetWidget2DAt(i) == sender;
    if (holdsSender) continue;
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) {
      TWidget2D* widget = pane->GetWidget2DAt(i);
      if (!widget) continue;
      const int type = widget->GetImageType();
      if (type == IMAGE_3D || type == CPR || (!limited && type == SAGITTAL)) continue;
      if (limited && out.size() == 2) return 3;  // a third one: the caller's views are not as expected
      out.push_back(widget);
    }
  }
  return static_cast<int>(out.size());
}

int TDentalCoordinate::GetReceiverIndices(std::vector<int>& out, TWidget2D* sender) const {
  out.clear();
  const std::vector<TPresenterWindow*> panes = GetViews();
  for (int index = 0; index < static_cast<int>(panes.size()); ++index) {
    TPresenterWindow* pane = panes[index];
    if (!pane) continue;
    TWidget2D* first = nullptr;
    bool holdsSender = false;
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) {
      holdsSender |= pane->GetWidget2DAt(i) == sender;
      if (!first) first = pane->GetWidget2DAt(i);
    }
    if (holdsSender || !first) continue;
    const int type = first->GetImageType();
    if (type == IMAGE_3D || type == SAGITTAL || first->GetFilterMode() == 4) continue;
    out.push_back(index);
  }
  return static_cast<int>(out.size());
}

void TDentalCoordinate::RefreshReceivers(TWidget2D* except) {
  for (TWidget2D* view : {panoramicView.data(), axialView.data(), tangentialView.data()})
    if (view && view != except && view->HasImage()) view->Draw(0);
}

namespace {

// Three points of the frame per view: its origin (held inside the volume), its normal and its
// y axis.
void PlanesOf(TWidget2D* const planes[3], double points[][3]) {
  for (int p = 0; p < 3; ++p) {
    planes[p]->GetOrigin(points[3 * p]);
    if (xRawDataGlobal) xRawDataGlobal->ClampToModelExtent(points[3 * p]);
    planes[p]->GetNormal(points[3 * p + 1]);
    planes[p]->GetYAxis(points[3 * p + 2]);
  }
}

}  // namespace

bool TDentalCoordinate::GetOriginAndOrientation(double points[kFramePoints][3]) {
  const std::vector<TPresenterWindow*> receivers = GetViews();
  if (GetLayoutType() == kLayoutCustomPanoramic && receivers.size() >= 3) {
    // The custom panoramic layout: the central views of the first three receivers.
    TWidget2D* planes[3] = {nullptr, nullptr, nullptr};
    for (int p = 0; p < 3; ++p) {
      TPresenterWindow* pane = receivers[static_cast<size_t>(p)];
      TWidget2D* central = pane ? qobject_cast<TWidget2D*>(pane->GetCentralWidget()) : nullptr;
      planes[p] = central ? central : (pane ? pane->GetWidget2D() : nullptr);
    }
    if (planes[0] && planes[1] && planes[2]) {
      PlanesOf(planes, points);
      return true;
    }
  }
  if (!axialView || !crossSectionView) {
    if (!reportedUnbound) CatchException(QStringLiteral("Dental Coordinate System is not initialised properly!"));
    reportedUnbound = true;
    return false;
  }
  TWidget2D* section = CentralSection();
  TWidget2D* const planes[3] = {axialView, section, section};
  PlanesOf(planes, points);
  return true;
}
