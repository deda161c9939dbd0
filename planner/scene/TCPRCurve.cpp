/*
 * Keeps a list of control points, the curves derived from them and the mouse handling that edits
 * them. An edit changes the points first, then calls RebuildCurve, which makes the input curve and
 * takes the provider's resampled curve, and then UpdateReferenceCurves, which freezes copies of
 * both. Offset shifts start from those frozen copies and rebuild without refreshing them. The
 * cross-section position is held twice, as an index into the current resampled curve and as one
 * into the reference copy, and is scaled between the two by their sample counts. A press picks the
 * interaction mode; the move and release handlers act on that mode.
 */
#include "TCPRCurve.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "MessageBoxes.h"
#include "PlannerGlobals.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TInfoBox.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPanoramicSink.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The order matches the vectors arrays in SaveToXML and LoadFromXML: origin, normal, S, T.
// Reordering one without the others would swap the stored vectors.
const char* const kOwnerKeys[4] = {"OWNER_O::", "OWNER_N::", "OWNER_S::", "OWNER_T::"};
// The spelling is part of the stored format; with a corrected key, the jaw saved in existing data
// would no longer be found.
const char* const kJawKey = "Maxiilla_0_Mandibla::";

bool Finite3(const double v[3]) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

}  // namespace

// A constructor runs this class's version of a virtual method even when a further class overrides
// it, and the qualified name says so. The call also creates the three curve sources that the other
// methods dereference without a null check.
TCPRCurve::TCPRCurve() { TCPRCurve::Reset(); }

TCPRCurve::~TCPRCurve() {
  DetachFromProvider();
  // Points into inputCurve, which is destroyed before the base destructor runs, so the base must
  // not be left with a dangling pointer.
  curveSource = nullptr;
}

int TCPRCurve::RestoreUndoState(int index) {
  if (TCurve3D::RestoreUndoState(index) != 1) return 0;
  // The provider's curve is derived data, so it is made anew from the restored points. The
  // reference copies follow only afterwards, because they are taken from the result of the
  // rebuild.
  RebuildCurve(0);
  if (inputCurve->GetSampleCount() > 1) UpdateReferenceCurves();
  PlannerServices().Draw(nullptr);
  return 1;
}

void TCPRCurve::Reset() {
  TCurve3D::Reset();
  type = _CPR_CURVE;
  pointCount = 0;
  offset = 0;
  crossSectionIndex = 0;
  referenceCrossSectionIndex = 0;
  angle = 0;
  inputCurve = std::make_unique<TCurveSource>();
  referenceInput = std::make_unique<TCurveSource>();
  referenceResampled = std::make_unique<TCurveSource>();
  // Not an owner, just the base's view of inputCurve, so it has to be set again whenever
  // inputCurve is replaced.
  curveSource = inputCurve.get();
  resampled = nullptr;
  ownerPlaneDefined = 0;
  jaw = 0;
}

// ---- views and drawing ---------------------------------------------------------------------

TWidget2D* TCPRCurve::ViewOfType(int imageType) {
  TPresenterWindow* window = PlannerServices().GetPresenterWindow(imageType, 0);
  return window ? window->GetWidget2D() : nullptr;
}

// Layout 10 shows the curve in the axial view without needing an own view. In the other layouts
// the own view must exist and be visible: layout 6 then allows all three slice views, 7 and 8
// axial and sagittal, the rest axial alone. The mouse handlers ask this too, so a view that does
// not draw the curve does not edit it.
int TCPRCurve::IsDrawnIn(TWidget2D* widget) {
  if (!widget || !shown) return 0;
  const int imageType = widget->GetImageType();
  if (ownerLayout == 10) return visible && imageType == AXIAL ? 1 : 0;
  if (!ownView || !ownView->isVisible() || !visible) return 0;
  if (ownerLayout == 6) return imageType == AXIAL || imageType == CORONAL || imageType == SAGITTAL;
  if (imageType == AXIAL) return 1;
  return imageType == SAGITTAL && (ownerLayout == 7 || ownerLayout == 8) ? 1 : 0;
}

// Null covers both a missing provider and an empty curve, so callers need one check before they
// read the sample count.
const double (*TCPRCurve::ResampledPoints() const)[3] {
  if (!resampled || resampled->GetSampleCount() == 0) return nullptr;
  return reinterpret_cast<const double(*)[3]>(resampled->GetSamplePoints());
}

void TCPRCurve::Draw(TWidget2D* widget, TPresenterWindow*) {
  if (!IsDrawnIn(widget) || !IsStayOnTop()) return;
  if (enabled) {
    for (int i = 0; i < pointCount; ++i) {
      const QColor c = i == activePoint ? QColor(Qt::green) : color;
      widget->DrawCircle(points[static_cast<size_t>(i)].data(), 6, c, c, true);
    }
  }
  if (pointCount > 1) {
    // Without a provider the input curve stands in for the resampled one.
    const TCurveSource* line = resampled ? resampled : inputCurve.get();
    // The kInfoBoxHit value doubles as the mark for a hovered line, set in Hover; it matches no
    // point index, so no control point turns green with it.
    const QColor c = activePoint == kInfoBoxHit ? QColor(Qt::green) : color;
    const TCurveSource::Vec3* s = line->GetSamplePoints();
    for (int i = 1; i < line->GetSampleCount(); ++i) widget->DrawLine(s[i - 1].data(), s[i].data(), c, 1);
  }
  if (tInfo) tInfo->Draw(widget);
}

// Example: 301 reference samples put both indices at 150. With one sample or none the indices stay
// as they are.
void TCPRCurve::GeometryChanged(int) {
  if (referenceResampled->GetSampleCount() > 1) {
    crossSectionIndex = referenceResampled->GetSampleCount() / 2;
    referenceCrossSectionIndex = crossSectionIndex;
  }
}

// ---- the curves ----------------------------------------------------------------------------

void TCPRCurve::CrateInputSpline() {
  double up[3] = {0, 0, 1};
  bool hasUp = false;
  const int upView = subType == kSubTypeAirway ? SAGITTAL
                     : (subType == kSubTypeCustom || subType == kSubTypeDental) ? AXIAL
                                                                                 : -1;
  if (upView >= 0) {
    if (TWidget2D* view = ViewOfType(upView)) {
      // The normal of the view the curve belongs to serves as the spline's up direction. If that
      // view is absent, or the sub type has none, null is passed instead of the default in up.
      view->GetNormal(up);
      hasUp = true;
    }
  }
  const auto* list = reinterpret_cast<const double(*)[3]>(points.data());
  if (TSimpleLogger* log = GlobalLogger()) log->LogPoints("CrateInputSpline::aInputPoint", list, pointCount);

  // The reversal works on a copy, so the control points keep the order in which they were placed.
  // Example: a dental curve from x = 120 to x = 40 is reversed here, and control point 0 then
  // belongs to the last input sample.
  std::vector<std::array<double, 3>> copy(points.begin(), points.begin() + pointCount);
  if (pointCount >= 2 && subType == kSubTypeDental && copy.front()[0] > copy.back()[0]) {
    std::reverse(copy.begin(), copy.end());
  }
  inputCurve->SetSimpleSpline(pointCount, copy.empty() ? nullptr : copy.front().data(),
                              hasUp ? up : nullptr);
}

// The steps depend on each other: the binormals are tilted on the fresh spline, since building it
// anew starts without the tilt, and the provider must update before its resampled curve is taken.
// The reference copies are left alone, which is what ShiftOffset and ResetOffset rely on; edits
// call UpdateReferenceCurves themselves.
void TCPRCurve::RebuildCurve(int flag) {
  CrateInputSpline();
  if (panoramicSink) panoramicSink->SetInputCurve(inputCurve.get());
  if (pointCount > 1 && angle != 0) inputCurve->RotateBinormals(angle);
  if (panoramicSink) {
    panoramicSink->UpdateImage(flag == 0 ? 1 : 0);
    resampled = panoramicSink->GetResampledCurve();
  } else {
    resampled = nullptr;
  }
  UpdateLength();
  DropDependentSliceCuts();
}

void TCPRCurve::DropDependentSliceCuts() {
  // Implants and nerves cache their cuts of the panoramic surface, which followed the curve.
  if (TItem3DCollection* collection = PlannerServices().GetItem3DCollection()) {
    collection->DropSliceCuts();
  }
}

void TCPRCurve::UpdateReferenceCurves() {
  if (inputCurve->GetSampleCount() <= 1) return;
  referenceInput->CopyFrom(*inputCurve);
  if (resampled) {
    referenceResampled->CopyFrom(*resampled);
  } else {
    // Emptied rather than left over from an earlier curve, so that cross-section indices are not
    // scaled against samples that no longer belong to this one.
    referenceResampled->SetSimpleSpline(0, nullptr, nullptr);
  }
  // Taking new references therefore also moves the cross-section position back to the middle of
  // the curve.
  GeometryChanged(0);
}

void TCPRCurve::SetPointsFromVoxels(const int* x, const int* y, const int* z, int count) {
  if (!xRawDataGlobal) return;
  if (!x || !y || !z || count < 0) count = 0;
  ClearPoints();
  // A longer path keeps evenly spread voxels, so the curve still runs its whole length.
  const int kept = std::min(count, kMaxPoints);
  for (int i = 0; i < kept; ++i) {
    // Example: with 1000 voxels and 500 kept, i = 0 takes voxel 0, i = 1 takes lround(999 / 499) =
    // 2 and i = 499 takes voxel 999. The division is reached only when count exceeds kMaxPoints,
    // so kept - 1 is not zero.
    const int source =
        count <= kMaxPoints
            ? i
            : static_cast<int>(std::lround(double(i) * (count - 1) / (kept - 1)));
    const double voxel[3] = {double(x[source]), double(y[source]), double(z[source])};
    double model[3];
    xRawDataGlobal->VoxelToModel(voxel, model);
    points[static_cast<size_t>(i)] = {model[0], model[1], model[2]};
  }
  pointCount = kept;
  FinishDrawing();
  RebuildCurve(0);
  if (inputCurve->GetSampleCount() >= 2) UpdateReferenceCurves();
}

// Takes whatever curve the provider already has; the input curve is not handed over until the next
// RebuildCurve.
void TCPRCurve::SetPanoramicSink(TPanoramicSink* sink) {
  panoramicSink = sink;
  resampled = sink ? sink->GetResampledCurve() : nullptr;
}

void TCPRCurve::DetachFromProvider() {
  if (ownView && panoramicSink) panoramicSink->DetachInput();
  // The resampled curve belongs to the provider, so the pointer is dropped with the connection.
  // GetSampleCount then gives 0 and Draw falls back to the input curve.
  resampled = nullptr;
}

// ---- owner plane, angle, offset, height ----------------------------------------------------

void TCPRCurve::CaptureOwnerPlane(TWidget2D* widget) {
  if (!widget) return;
  widget->GetOrigin(ownerOrigin);
  widget->GetNormal(ownerNormal);
  // T holds the view's Y axis and S its X axis; RestoreOwnerPlane passes them on in the order S,
  // T.
  widget->GetYAxis(ownerT);
  widget->GetXAxis(ownerS);
  ownerPlaneDefined = 1;
}

void TCPRCurve::RestoreOwnerPlane(TWidget2D* widget) {
  if (widget && ownerPlaneDefined) widget->SetSlicePlane(ownerOrigin, ownerNormal, ownerS, ownerT);
}

void TCPRCurve::GetOwnerNormal(double out[3]) const { std::copy(ownerNormal, ownerNormal + 3, out); }

int TCPRCurve::GetAngleDegrees() const {
  return static_cast<int>(std::floor(angle * 180.0 / 3.141592654 + 180.0));
}

int TCPRCurve::ShiftOffset(double step) {
  DropDependentSliceCuts();
  if (pointCount <= 1) return 1;
  if (!xRawDataGlobal) return 0;
  // The limit in millimetres becomes model units. Example: a minimum spacing of 0.25 gives 40
  // units; from offset 39 a step of 3 is cut to 40, and the next positive step returns 0. The
  // exact comparison works because the cut assigns this same computed value.
  const double limit = kOffsetLimitMm / xRawDataGlobal->GetMinSpacing();
  if ((offset == limit && step >= 0) || (offset == -limit && step < 0)) return 0;
  offset += step;
  if (std::fabs(offset) > limit) offset = offset > 0 ? limit : -limit;
  const int n = std::min(pointCount, referenceInput->GetSampleCount());
  const TCurveSource::Vec3* p = referenceInput->GetSamplePoints();
  const TCurveSource::Vec3* nrm = referenceInput->GetNormals();
  for (int i = 0; i < n; ++i) {
    // Each point is placed from the reference curve with the total offset, not moved from its
    // present position, so repeated steps add up no rounding errors and the normals do not change
    // along the way.
    for (size_t c = 0; c < 3; ++c) points[static_cast<size_t>(i)][c] = p[i][c] + nrm[i][c] * offset;
  }
  RebuildCurve(1);
  const int refCount = referenceResampled->GetSampleCount();
  if (refCount > 0) {
    // Keeps the same relative place when the shifted curve has another length. Example: index 150
    // of 300 reference samples becomes 160 when the new curve has 320. The reference index itself
    // is not touched, so rounding does not build up over many shifts.
    crossSectionIndex = static_cast<int>(double(referenceCrossSectionIndex) / refCount * GetSampleCount());
  }
  return 1;
}

void TCPRCurve::ResetOffset() {
  if (pointCount < 2) {
    Refresh(nullptr, 0);
    return;
  }
  DropDependentSliceCuts();
  offset = 0;
  const int n = std::min(pointCount, referenceInput->GetSampleCount());
  const TCurveSource::Vec3* p = referenceInput->GetSamplePoints();
  // The reference points are those at zero offset, so copying them back undoes the shifts made
  // since the references were taken.
  for (int i = 0; i < n; ++i) points[static_cast<size_t>(i)] = p[i];
  RebuildCurve(1);
  const int refCount = referenceResampled->GetSampleCount();
  if (refCount > 0) {
    crossSectionIndex = static_cast<int>(double(referenceCrossSectionIndex) / refCount * GetSampleCount());
  }
}

// The provider's value wins while there is one; otherwise the stored setting is read, with 50 as
// its default.
double TCPRCurve::GetCPRHeight() const {
  return panoramicSink ? panoramicSink->GetImageHeightMm() : ReadSettingDouble("", "CPRHeight", 50);
}

void TCPRCurve::SetCPRHeight(double heightMm) {
  if (!xRawDataGlobal || !std::isfinite(heightMm)) return;
  double extent[3];
  xRawDataGlobal->GetModelExtent(extent);
  const double h = xRawDataGlobal->ModelToMm(extent[2]);
  // Example: a volume 80 mm high allows 20 to 80, so a request for 100 stores 80 and one for 10
  // stores 20.
  const double stored = std::max(0.25 * h, std::min(h, heightMm));
  if (panoramicSink) panoramicSink->SetImageHeightMm(stored);
  WriteSettingDouble("", "CPRHeight", stored);
}

// ---- cross sections ------------------------------------------------------------------------

void TCPRCurve::SetCrossSectionIndex(int index) {
  crossSectionIndex = index;
  const int count = GetSampleCount();
  // The inverse of the scaling in GetCurrentSample. Example: index 80 of 160 samples becomes 150
  // of 300 reference samples. The index is not clamped here; GetCurrentSample does that when it
  // reads a sample.
  referenceCrossSectionIndex =
      count > 0 ? static_cast<int>(double(referenceResampled->GetSampleCount()) * index / count) : 0;
}

// Derives the current index from the reference index again, so it also updates crossSectionIndex.
// When either curve is empty, out is left unchanged and the caller must have set it beforehand.
void TCPRCurve::GetCurrentSample(double out[3]) {
  const int refCount = referenceResampled->GetSampleCount();
  const int count = GetSampleCount();
  if (refCount <= 0 || count <= 0) return;
  crossSectionIndex = std::clamp(
      static_cast<int>(double(referenceCrossSectionIndex) / refCount * count), 0, count - 1);
  const TCurveSource::Vec3& p = resampled->GetSamplePoints()[crossSectionIndex];
  std::copy(p.begin(), p.end(), out);
}

int TCPRCurve::GetSampleCount() const { return resampled ? resampled->GetSampleCount() : 0; }

// Counts each resampled sample as one model unit of width, so the result depends on the number of
// samples and not on the distances between them.
double TCPRCurve::GetPanoramicWidthMm() const {
  return xRawDataGlobal ? xRawDataGlobal->ModelToMm(GetSampleCount()) : 0;
}

// ---- persistence ---------------------------------------------------------------------------

void TCPRCurve::SaveToXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TCurve3D::SaveToXML(store, prefix);
  if (ownerPlaneDefined) {
    const double* vectors[4] = {ownerOrigin, ownerNormal, ownerS, ownerT};
    for (int i = 0; i < 4; ++i) store->SetDoubleArrayData(prefix + kOwnerKeys[i], vectors[i], 3);
  }
  store->SetIntData(prefix + kJawKey, jaw);
}

void TCPRCurve::LoadFromXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TCurve3D::LoadFromXML(store, prefix);
  if (subType == kSubTypeDental) {
    // A plane with a missing or broken vector would later put the axial view on a degenerate
    // plane; such a curve simply has no owner plane.
    double read[4][3];
    bool complete = true;
    // The vectors are read into a local buffer and copied only when all four are good, so a partly
    // readable plane cannot mix with the values already held. A return of 0 counts as success.
    for (int i = 0; i < 4; ++i) {
      complete = complete && store->GetDoubleArrayData(prefix + kOwnerKeys[i], read[i], 3) == 0 &&
                 Finite3(read[i]);
    }
    if (complete) {
      double* vectors[4] = {ownerOrigin, ownerNormal, ownerS, ownerT};
      for (int i = 0; i < 4; ++i) std::copy(read[i], read[i] + 3, vectors[i]);
      ownerPlaneDefined = 1;
    }
  }
  // Set before the read so that data without the key ends up with 1.
  jaw = 1;
  store->GetIntData(prefix + kJawKey, jaw);
  visible = 0;
  SetModified(0);
}

// ---- interaction ---------------------------------------------------------------------------

void TCPRCurve::ShowStatusText(int mode) {
  if (mode == 1 || mode == 2 || mode == kModeDrawing) {
    PlannerServices().ShowStatusMessage(QCoreApplication::translate(
        "TCPRCurve",
        "ADD or MOVE point using left mouse button. DELETE point with right mouse button. "
        "FINISH drawing curve by pressing CPR button."));
  }
}

// The result carries the kind of hit: below pointCount it is a control point, from pointCount on
// it is a sample of the curve line. Example: with 5 points, a hit on sample 12 returns 17. The
// base is asked first, so a control point lying on the line wins over the line.
int TCPRCurve::FindPoint(const double pos[2], TWidget2D* widget) {
  if (!enabled || !widget) return kNoHit;
  const int imageType = widget->GetImageType();
  bool suits = false;
  if (subType == kSubTypeDental) suits = imageType == AXIAL;
  if (subType == kSubTypeAirway) suits = imageType == AXIAL || imageType == SAGITTAL;
  if (subType == kSubTypeCustom) {
    suits = imageType == AXIAL || imageType == CORONAL || imageType == SAGITTAL;
  }
  if (!suits || !IsDrawnIn(widget)) return kNoHit;
  const int hit = TCurve3D::FindPoint(pos, widget);
  if (hit != kNoHit) return hit;
  if (const auto* samples = ResampledPoints()) {
    const int j = FindListPoint(pos, widget, samples, resampled->GetSampleCount(), 0);
    if (j >= 0) return pointCount + j;
  }
  return kNoHit;
}

void TCPRCurve::FinishDrawing() {
  TCurve3D::FinishDrawing();
  if (!PlannerServices().HasLayoutManager()) return;
  // The plane is taken when drawing ends, while the axial view still shows the slice that was
  // drawn on. A hidden curve takes none, since the view need not be on its slice.
  if (subType == kSubTypeDental && visible) {
    if (TWidget2D* axial = ViewOfType(AXIAL)) CaptureOwnerPlane(axial);
  }
  if (TPresenterWindow* panoramic = PlannerServices().GetPresenterWindow(CPR, 0)) {
    PlannerServices().Draw(panoramic);
  }
}

bool TCPRCurve::AppendPoint(const double pos[2], TWidget2D* widget) {
  if (ownerLayout == 5 || ownerLayout == 16) {
    TWidget2D* axial = ViewOfType(AXIAL);
    if (ownerLayout == 5 && pointCount == 0) CaptureOwnerPlane(axial);
    // In layouts 5 and 16 the axial view is put back on the owner plane before the mouse position
    // is used, so the points share one plane even if the user scrolled in between. In layout 5 the
    // first point defines that plane.
    if (ownerPlaneDefined) RestoreOwnerPlane(axial);
  }
  return TCurve3D::AppendPoint(pos, widget);
}

bool TCPRCurve::InsertPointOnCurve(const double pos[2], TWidget2D* widget,
                                   const double (*samples)[3], int count) {
  if (pointCount >= kMaxPoints) {
    // The base would refuse an appended point silently; say why nothing happens.
    ShowInformationMessage(QCoreApplication::translate("TCPRCurve", "Too many points in polygon."),
                           PlannerServices().GetMainWindow());
    return false;
  }
  // The samples are used up before the rebuild, because the rebuild lets the provider resample the
  // very curve they may come from.
  const bool added = TCurve3D::InsertPointOnCurve(pos, widget, samples, count);
  RebuildCurve(0);
  UpdateReferenceCurves();
  return added;
}

int TCPRCurve::DeletePointAtMouse(QMouseEvent* event, TWidget2D* widget) {
  const int removed = TCurve3D::DeletePointAtMouse(event, widget);
  if (removed) {
    RebuildCurve(0);
    UpdateReferenceCurves();
    Refresh(widget, 0);
  }
  return removed;
}

int TCPRCurve::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  std::copy(pos, pos + 2, mousePosition);
  std::copy(pos, pos + 2, dragStart);
  // A press in the own view or in a view without the curve edits nothing, but is still reported as
  // handled while drawing is under way.
  if (widget == ownView || !IsDrawnIn(widget)) return IsDrawing() ? 1 : 0;
  const bool right = event->button() == Qt::RightButton;
  // Only swallowed here; the last point is removed on the release in MouseUp.
  if (right && interactionMode == kModeDrawing) return 1;
  const int r = FindPoint(pos, widget);
  if (r == kInfoBoxHit) {
    interactionMode = kModeMoveInfo;
  } else if (r >= 0 && r < pointCount) {
    widget->ClearMouseState();
    // The undo step opens before the first movement and stays open through the drag, so one undo
    // takes back the whole move. MouseUp closes it through undoStep.
    undoStep = PlannerServices().StartUndoOperation(this, "Move CPR Point", 0);
    interactionMode = kModeMovePoint;
    activePoint = r;
  } else if (r >= pointCount) {
    interactionMode = kModeInsertOnLine;
  } else if (!(interactionMode == kModeDrawing && event->button() == Qt::LeftButton)) {
    activePoint = -1;
    interactionMode = kModeIdle;
    return 0;
  }
  return 1;
}

int TCPRCurve::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  if (!IsDrawnIn(widget)) return 0;
  if (interactionMode == kModeMovePoint) {
    MovePointBy(activePoint, dragStart, pos, widget);
    RebuildCurve(0);
    UpdateReferenceCurves();
    // The next move is measured from here; without this the distance already covered would be
    // applied again on each event.
    std::copy(pos, pos + 2, dragStart);
    ShowStatusText(kModeMovePoint);
    Refresh(widget, 0);
    if (ownView) ownView->Draw(0);
    return 1;
  }
  if (interactionMode == kModeMoveInfo) {
    // The difference passed is old position minus new, the reverse of the mouse's direction.
    if (tInfo) tInfo->MoveBy(static_cast<int>(dragStart[0] - pos[0]), static_cast<int>(dragStart[1] - pos[1]), widget);
    dragStart[0] = std::round(pos[0]);
    dragStart[1] = std::round(pos[1]);
    ShowStatusText(kModeMoveInfo);
    Refresh(widget, 0);
    return 1;
  }
  Hover(pos, widget);
  if (IsDrawing()) {
    ShowStatusText(kModeDrawing);
    return 1;
  }
  return 0;
}

void TCPRCurve::Hover(const double pos[2], TWidget2D* widget) {
  if (tInfo && tInfo->HitTest(pos[0], pos[1], widget)) {
    ShowStatusText(kModeMoveInfo);
    return;
  }
  if (!enabled) return;
  const int previous = activePoint;
  // The control points themselves, not the input curve's samples: a dental curve drawn from
  // right to left has its input curve reversed, whose index would name the mirrored point.
  const auto* controls = reinterpret_cast<const double(*)[3]>(points.data());
  const int control = FindListPoint(pos, widget, controls, pointCount, 0);
  const auto* samples = ResampledPoints();
  if (control >= 0) {
    activePoint = control;
    ShowStatusText(kModeMovePoint);
  } else if (samples && FindListPoint(pos, widget, samples, resampled->GetSampleCount(), 0) >= 0) {
    activePoint = kInfoBoxHit;  // the line shows highlighted
    ShowStatusText(kModeHoverLine);
  } else {
    activePoint = -1;
    widget->setCursor(Qt::ArrowCursor);
  }
  // Redraws only when the highlight changes, not on every mouse move.
  if (activePoint != previous) Refresh(widget, 0);
}

void TCPRCurve::AddPointAt(const double pos[2], TWidget2D* widget, const QString& undoText) {
  // The first point makes the curve: before it there was none (undo takes it away).
  const int step = PlannerServices().StartUndoOperation(this, undoText, pointCount == 0 ? 1 : 0);
  const auto* samples = ResampledPoints();
  InsertPointOnCurve(pos, widget, samples, samples ? resampled->GetSampleCount() : 0);
  // An inserted point can land between others, so its index is looked up by position instead of
  // being taken as the last one.
  activePoint = pointCount == 1 ? 0
                                : FindCurveSample(pos, widget,
                                                  reinterpret_cast<const double(*)[3]>(points.data()),
                                                  pointCount);
  UpdateInfoText();
  if (tInfo && pointCount > 0) tInfo->SetAnchor(points[0].data());
  Refresh(widget, 0);
  if (ownView) ownView->Draw(0);
  // Reached even when the insertion was refused, so the undo step opened above is closed in every
  // case.
  PlannerServices().EndUndoOperation(step, 0);
}

int TCPRCurve::MouseUp(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget || !IsDrawnIn(widget)) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  switch (interactionMode) {
    case kModeIdle:
      widget->setCursor(Qt::ArrowCursor);
      return 0;
    case kModeMovePoint:
      PlannerServices().EndUndoOperation(undoStep, 0);
      EndDrag(widget);
      return IsDrawing() ? 1 : 0;
    case kModeMoveInfo:
      EndDrag(widget);
      return 0;
    case kModeInsertOnLine:
      AddPointAt(pos, widget, "Insert CPR Point");
      interactionMode = IsDrawing() ? kModeDrawing : kModeIdle;
      return 1;
    case kModeDrawing:
      if (event->button() == Qt::LeftButton) {
        // No point is added until a jaw is chosen; the release still counts as handled.
        if (!PlannerServices().IsJawChosen()) {
          ShowInformationMessage(QCoreApplication::translate("TCPRCurve", "Please select Upper/Lower jaw"),
                                 PlannerServices().GetMainWindow());
          return 1;
        }
        AddPointAt(pos, widget, "Add CPR Point");
        widget->setCursor(Qt::ArrowCursor);
        return 1;
      }
      if (event->button() == Qt::RightButton && pointCount > 0) {
        const int step = PlannerServices().StartUndoOperation(this, "Remove CPR Point", 0);
        RemovePoint(pointCount);
        RebuildCurve(0);
        UpdateReferenceCurves();
        Refresh(widget, 0);
        if (ownView) ownView->Draw(0);
        PlannerServices().EndUndoOperation(step, 0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

// Rows are kept as origin, normal, Y, X, the order in which ApplyStoredPlane passes them to
// SetFrame. This plane is separate from the owner plane, whose axes go to SetSlicePlane with X
// before Y.
void TCPRCurve::SetStoredPlane(const double origin[3], const double normal[3], const double yAxis[3],
                               const double xAxis[3]) {
  const double* parts[4] = {origin, normal, yAxis, xAxis};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) storedPlane[i][k] = parts[i][k];
  hasStoredPlane = true;
}

void TCPRCurve::ApplyStoredPlane(TWidget2D* widget) const {
  if (!hasStoredPlane || !widget) return;
  widget->SetFrame(storedPlane[0], storedPlane[1], storedPlane[2], storedPlane[3]);
}
