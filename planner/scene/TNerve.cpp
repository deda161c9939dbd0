/*
 * Keeps a nerve curve's points in step with a spline sampled from them and two tubes built on the
 * samples, one at the nerve's radius and one wider by the warning distance. Undo, point deletion
 * and loading go through RebuildTubes, while SetRadius only resizes the existing tubes. The nerve
 * tube caches its slice cuts, so changes of points, radius or colour drop that cache. SetRadius
 * and SetColor mark the item modified, which LoadFromXML and ResetWarning reverse afterwards.
 */
#include "TNerve.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "T2DProvider.h"
#include "TBitmap.h"
#include "TCurveVTK.h"
#include "TImageType.h"
#include "TInfoBox.h"
#include "TItem3DCollection.h"
#include "TKochanekSpline.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TWidget2D.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

const QColor kNerveColor(246, 170, 51, 255);
const char* const kRadiusKey = "RADIUS";
constexpr double kMarkerRadius = 6;

// Without raw data there is no scale to apply, so millimetres pass through unchanged: 1.5 stays
// 1.5.
double MmToModel(double mm) { return xRawDataGlobal ? xRawDataGlobal->MmToModel(mm) : mm; }

vtkRenderer* ViewRenderer() {
  TRenderWindow* window = PlannerServices().GetRenderWindow();
  return window ? window->GetRenderer() : nullptr;
}

}  // namespace

// The class must declare tube before warningTube, because members initialise in declaration order
// and warningTube takes its renderer from tube. Reset runs last since it needs the spline and both
// tubes.
TNerve::TNerve()
    : spline(std::make_unique<TKochanekSpline>()),
      tube(std::make_unique<TCurveVTK>(ViewRenderer())),
      warningTube(std::make_unique<TCurveVTK>(tube->GetRenderer())) {
  TNerve::Reset();
}

TNerve::~TNerve() {
  // curveSource points at the spline owned here, so it is cleared before the spline goes and the
  // base destructor finds null instead of a dangling pointer.
  curveSource = nullptr;
  spline.reset();
  tube.reset();
  warningTube.reset();
}

// ---- undo and reset ------------------------------------------------------------------------

int TNerve::RestoreUndoState(int index) {
  if (TCurve3D::RestoreUndoState(index) != 1) return 0;
  RebuildTubes();
  SetModified(1);
  UpdateLength();
  PlannerServices().Draw(nullptr);
  PlannerServices().UpdateObjectRow(this);
  return 1;
}

void TNerve::Reset() {
  TCurve3D::Reset();
  type = _NERVE;
  curveSource = spline.get();
  WriteSettingDouble("Nerve", "Radius", kDefaultRadius);
  radius = ReadSettingDouble("Nerve", "Radius", kDefaultRadius);
  if (!std::isfinite(radius) || radius <= 0) radius = kDefaultRadius;
  sliceTolerance = radius;
  RebuildTubes();
}

void TNerve::ConnectToViews() {
  TItem3D::ConnectToViews();
  AddView(PlannerServices().Get3DPresenterWindow());
}

// ---- tubes and radius ----------------------------------------------------------------------

double TNerve::GetWarningDistanceMm() {
  const double mm =
      ReadSettingDouble("Implant", "Nerve_Warning_Distance", kDefaultWarningDistanceMm);
  // Zero is accepted and makes the warning tube as wide as the nerve; a negative, infinite or NaN
  // setting falls back to the default.
  return std::isfinite(mm) && mm >= 0 ? mm : kDefaultWarningDistanceMm;
}

const double (*TNerve::SplineSamples() const)[3] {
  // Null when there are no samples, so test the count before indexing the result. The cast views
  // the spline's flat x, y, z array as triples.
  if (spline->GetSampleCount() == 0) return nullptr;
  return reinterpret_cast<const double(*)[3]>(spline->GetSamplePoints());
}

int TNerve::SplineSampleCount() const { return spline->GetSampleCount(); }

void TNerve::RebuildTubes() {
  std::vector<double> flat;
  flat.reserve(static_cast<size_t>(3 * pointCount));
  for (int i = 0; i < pointCount; ++i) {
    const std::array<double, 3>& point = points[static_cast<size_t>(i)];
    flat.insert(flat.end(), point.begin(), point.end());
  }
  // Points go in as one flat x, y, z list, so four points make twelve doubles; without points the
  // spline gets null.
  spline->SetInputPoints(pointCount, flat.empty() ? nullptr : flat.data(), nullptr);
  const int count = SplineSampleCount();
  const double* samples = count > 0 ? SplineSamples()[0] : nullptr;
  if (tube) {
    tube->SetPoints(count, samples, radius);
    tube->SetColor(color.redF(), color.greenF(), color.blueF());
    tube->ResetCutCache();
    tube->DropSliceCache();
  }
  if (warningTube) {
    // The nerve's own radius is added to the distance: with 2 mm, a radius of 1.5 and no raw data
    // the result is 3.5. Each rebuild also hides this tube.
    warningTube->SetPoints(count, samples, MmToModel(GetWarningDistanceMm()) + radius);
    warningTube->SetVisible(0);
  }
  UpdateLength();
}

void TNerve::SetRadius(double value) {
  if (!std::isfinite(value) || value <= 0) return;
  radius = value;
  sliceTolerance = value;
  if (tube) {
    tube->SetRadius(value);
    tube->DropSliceCache();
  }
  if (warningTube) warningTube->SetRadius(MmToModel(GetWarningDistanceMm()) + value);
  WriteSettingDouble("Nerve", "Radius", value);
  SetModified(1);
}

// A diameter of 3 mm becomes a radius of 1.5 mm before the conversion to model units.
void TNerve::SetDiameterMm(double diameterMm) { SetRadius(MmToModel(diameterMm * 0.5)); }

int TNerve::ResetWarning() {
  const int wasWarned = warning != 0 || warnedMark != 0 ? 1 : 0;
  warning = 0;
  warnedMark = 0;
  // SetColor marks the nerve modified, but clearing a warning must not count as an edit, so the
  // earlier flag is put back.
  const int keptModified = modified;
  SetColor(kNerveColor);
  modified = keptModified;
  return wasWarned;
}

void TNerve::UpdateTubeCut() {
  if (tube) tube->DropSliceCache();
}

int TNerve::IsTubeVisible() { return tube ? tube->IsVisible() : 0; }

int TNerve::GetOpacityPercent() { return tube ? tube->GetOpacityPercent() : 0; }

// ---- state changes -------------------------------------------------------------------------

void TNerve::SetVisible(int value) {
  TCurve3D::SetVisible(value);
  if (tube) tube->SetVisible(value);
  if (PlannerServices().Get3DPresenterWindow()) PlannerServices().RequestRenderWindowRender();
  if (TItem3DCollection* collection = PlannerServices().GetItem3DCollection()) {
    collection->CheckCollisions(nullptr, 0);
  }
}

void TNerve::SetColor(const QColor& colour) {
  TCurve3D::SetColor(colour);
  if (tube) {
    tube->SetColor(colour.redF(), colour.greenF(), colour.blueF());
    tube->DropSliceCache();
  }
  SetModified(1);
  PlannerServices().UpdateObjectRow(this);
}

int TNerve::DeletePointAtMouse(QMouseEvent* event, TWidget2D* widget) {
  const int removed = TCurve3D::DeletePointAtMouse(event, widget);
  if (removed) {
    RebuildTubes();
    Refresh(widget, 0);
  }
  return removed;
}

// ---- persistence ---------------------------------------------------------------------------

void TNerve::SaveToXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TCurve3D::SaveToXML(store, prefix);
  store->SetDoubleData(prefix + kRadiusKey, tube ? tube->GetRadius() : radius);
}

void TNerve::LoadFromXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TCurve3D::LoadFromXML(store, prefix);
  // A project without the key (or with an unusable value) keeps the radius the nerve has.
  double stored = radius;
  if (store->GetDoubleData(prefix + kRadiusKey, stored) != 0 || !std::isfinite(stored) ||
      stored <= 0) {
    stored = radius;
  }
  // The tubes are rebuilt from the loaded points first; SetRadius then resizes them and also
  // writes the loaded radius to the settings. Because it marks the nerve modified, SetModified(0)
  // has to stay last.
  RebuildTubes();
  SetRadius(stored);
  // The stored visibility was read into the item; the tube shows what it says.
  if (tube) tube->SetVisible(visible);
  if (tInfo && pointCount > 0) tInfo->SetAnchor(points[0].data());
  FinishDrawing();
  SetModified(0);
}

// ---- drawing -------------------------------------------------------------------------------

void TNerve::DrawMarker(TWidget2D* widget, int index, bool panoramic) {
  const double* point = points[static_cast<size_t>(index)].data();
  if (panoramic) {
    widget->ProjectToCPR(point);
  } else if (!IsPointNearSlice(widget, point, radius)) {
    return;
  }
  const QColor c = index == activePoint ? QColor(Qt::green) : color;
  widget->DrawCircle(point, kMarkerRadius, c, c, true);
}

QRect TNerve::GetSideBand(TWidget2D* widget) {
  if (!widget || widget->GetImageType() != CPR || !enabled) return QRect();
  if (PlannerServices().GetLayoutType() != kLayoutNerveEditing) return QRect();
  if (!PlannerServices().IsNerveSideShadingOn()) return QRect();
  if (subType != kSubTypeLeft && subType != kSubTypeRight) return QRect();
  TPresenter2D* presenter = widget->GetPresenter();
  T2DProvider* provider = widget->GetProvider();
  if (!presenter || !provider) return QRect();
  // Integer halving picks the middle image column, so a width of 801 gives 400; the presenter
  // turns it into the widget column where left and right shading meet.
  const double image[2] = {double(provider->GetWidth() / 2), 0};
  double screen[2];
  presenter->ImageToScreen(image, screen);
  const int c = static_cast<int>(screen[0]);
  // A middle beyond the left edge gives width 0, an empty band that Draw skips. With c at 300 the
  // left band covers columns 0 to 299.
  if (subType == kSubTypeLeft) return QRect(0, 0, std::max(c, 0), widget->height());
  return QRect(c, 0, widget->width() / 2, widget->height());
}

void TNerve::Draw(TWidget2D* widget, TPresenterWindow*) {
  if (!widget || !visible) return;
  const bool panoramic = widget->GetImageType() == CPR;
  if (pointCount == 1) {
    // A lone point has no tube cut to show, so its marker stands for the nerve; on the panorama it
    // appears even while the nerve is disabled.
    if (panoramic || enabled) DrawMarker(widget, 0, panoramic);
  } else if (pointCount > 1) {
    if (enabled) {
      for (int i = 0; i < pointCount; ++i) DrawMarker(widget, i, panoramic);
    }
    if (tube) tube->DrawViewCut(widget, activePoint == kInfoBoxHit ? QColor(Qt::green) : color, 2);
  }
  if (tInfo && IsInfoVisible()) {
    tInfo->Draw(widget);
    if (pointCount > 0) {
      widget->DrawTranslucentLine(points[0].data(), tInfo->GetAnchorData(), Qt::white,
                                  Qt::SolidLine);
    }
  }
  const QRect band = GetSideBand(widget);
  if (!band.isEmpty() && widget->GetBitmap()) {
    QColor shade = color;
    shade.setAlpha(color.alpha() / 4);
    widget->GetBitmap()->FillRect(band.x(), band.y(), band.width(), band.height(), shade);
  }
}

// ---- status --------------------------------------------------------------------------------

void TNerve::ShowStatusText(int mode) {
  // QT_TRANSLATE_NOOP merely marks the literals for extraction; the lookup happens once at the end
  // and must use the same context, TNerve. Unlisted modes leave the current message alone, and
  // kModeDrawKey hands over its key without a lookup here.
  const char* text = nullptr;
  switch (mode) {
    case kModeMovePoint:
      text = QT_TRANSLATE_NOOP("TNerve", "Move Nerve Point");
      break;
    case kModeHoverLine:
      text = QT_TRANSLATE_NOOP("TNerve", "Click to Insert Nerve Point");
      break;
    case kModeMoveInfo:
      text = QT_TRANSLATE_NOOP("TNerve", "Move Nerve Info");
      break;
    case kModeDrawing:
      text = QT_TRANSLATE_NOOP("TNerve", "Add Nerve Point");
      break;
    case kModeDrawKey:
      PlannerServices().ShowStatusMessage("NERVE_OBJECT_DRAW");
      return;
    default:
      return;
  }
  PlannerServices().ShowStatusMessage(QCoreApplication::translate("TNerve", text));
}
