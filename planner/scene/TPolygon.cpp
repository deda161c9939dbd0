// TPolygon: construction, the derived polygons, the info text, finishing and drawing.  The
// statistics are in TPolygonStatistics.cpp, the mouse in TPolygonMouse.cpp, the sculpting cut
// with the voxel editing (TPolygonCut.cpp).

#include "TPolygon.h"

#include <QPointer>

#include <cmath>

#include "TImageType.h"
#include "TInfoBox.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"

namespace {

constexpr int kInfoLines = 6;
constexpr double kHandleDiameter = 8;
constexpr int kDashed = 2;

// Fixed point with one decimal, right-aligned in at least six characters, C locale.
QString Fixed(double value) { return QString("%1").arg(value, 6, 'f', 1); }

}  // namespace

TPolygon::TPolygon() {
  type = _POLYGON;
  pointCapacity = kMaxPoints;
  TPolygon::Reset();
}

TPolygon::~TPolygon() = default;

void TPolygon::Reset() {
  type = _POLYGON;
  inverted = 0;
  area = minimum = maximum = average = stdDev = perimeter = 0;
  pixelCount = 0;
  imagePolygon.clear();
  screenPolygon.clear();
  screenEnclosesArea = false;
  pointCapacity = kMaxPoints;
  TItem2D::Reset();
  tInfo->SetLineCount(kInfoLines);
}

void TPolygon::SetSculpting(int value) { type = value ? _SCULPTING_POLYGON : _POLYGON; }

void TPolygon::SetSelected(int value) { SetSelectedInColour(value); }

// ---- derived polygons ---------------------------------------------------------------------------

TWidget2D* TPolygon::PolygonView() const {
  const std::vector<TPresenterWindow*> owners = GetViews();
  if (owners.empty()) return nullptr;
  // The current widget, else the middle one: a cross-section row without a current widget
  // measures in its middle view, and a 3D pane has its one overlay widget.
  return owners.front()->GetWidget2D();
}

void TPolygon::UpdatePolygons() {
  screenPolygon.clear();
  imagePolygon.clear();
  if (TWidget2D* view = PolygonView()) {
    TPresenter2D* presenter = view->GetPresenter();
    for (int i = 0; i < pointCount; ++i) {
      const double* point = points[static_cast<size_t>(i)].data();
      double screen[2];
      view->WorldToScreen(point, screen);
      screenPolygon << QPointF(screen[0], screen[1]);
      if (presenter) {
        double image[2];
        presenter->WorldToImage(point, image);
        imagePolygon << QPointF(image[0], image[1]);
      }
    }
  }
  screenEnclosesArea = EnclosesArea(screenPolygon);
  if (!drawing && !IsSculpting()) ComputeStatistics();
}

bool TPolygon::ContainsOddEven(const QPolygonF& outline, double x, double y) {
  const int n = outline.size();
  // Fewer than three corners enclose nothing; NaN compares false everywhere below.
  if (n < 3) return false;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const QPointF& a = outline[i];
    const QPointF& b = outline[j];
    // The half-open rule counts a vertex on the ray once, so the count stays even for a closed
    // outline; TPolygonStatistics fills rows with the same rule.
    if ((a.y() > y) != (b.y() > y) &&
        x < (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) + a.x()) {
      inside = !inside;
    }
  }
  return inside;
}

bool TPolygon::EnclosesArea(const QPolygonF& outline) {
  if (outline.size() < 3) return false;
  // The point farthest from the first spans the line all points would lie on.
  const QPointF a = outline[0];
  QPointF b = a;
  double farthest = 0;
  for (const QPointF& p : outline) {
    const double d = std::hypot(p.x() - a.x(), p.y() - a.y());
    if (d > farthest) {
      farthest = d;
      b = p;
    }
  }
  if (!(farthest > 0)) return false;
  for (const QPointF& p : outline) {
    const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
    if (std::abs(cross) / farthest > 1e-6) return true;
  }
  return false;
}

bool TPolygon::IsInside(double x, double y) const {
  // A degenerate outline selects nothing, inverted or not: inverted, it would select the whole
  // view and cut away everything.
  if (!screenEnclosesArea) return false;
  return ContainsOddEven(screenPolygon, x, y) != (inverted != 0);
}

// ---- info text ----------------------------------------------------------------------------------

void TPolygon::UpdateMeasurement() {
  if (!tInfo) return;
  if (tInfo->GetLineCount() != kInfoLines) tInfo->SetLineCount(kInfoLines);
  tInfo->SetLine(tr("Area: ") + Fixed(area) + QString("mm") + QChar(0x00B2), 0);
  tInfo->SetLine(tr("Perimeter: ") + Fixed(perimeter) + " mm", 1);
  tInfo->SetLine(tr("Average: ") + Fixed(average), 2);
  tInfo->SetLine(tr("Max: ") + QString::number(maximum, 'g', 6), 3);
  tInfo->SetLine(tr("Min: ") + QString::number(minimum, 'g', 6), 4);
  tInfo->SetLine(tr("Std Dev: ") + Fixed(stdDev), 5);
}

void TPolygon::ShowStatusText(int code) {
  switch (code) {
    case 0:
      ShowStatusMessage(QObject::tr("Idle"));
      break;
    case 1:
      ShowStatusMessage(QObject::tr("Moving Point"));
      break;
    case 2:
      ShowStatusMessage(QObject::tr("Click to move the distance point"));
      break;
    case 3:
      ShowStatusMessage(QObject::tr("Moving Info"));
      break;
    case 4:
      ShowStatusMessage(QObject::tr("Click to move the Info position"));
      break;
    case kModePlacing:
      ShowStatusMessage(
          QObject::tr("Use left click to define the Surface (hold SHIFT key for freehand mode). "
                      "Press Surface button to finish drawing!"));
      break;
    case kModeSculptPending:
      ShowStatusMessage(
          QObject::tr("Use left mouse button to select the sculpting area. ") +
          QObject::tr("Hold CTRL to sculpt with highest instead of lowest intensity value."));
      break;
    default:
      break;
  }
}

// ---- persistence and lifecycle ------------------------------------------------------------------

void TPolygon::LoadFromXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TItem2D::LoadFromXML(store, prefix);
  UpdatePolygons();
  UpdateMeasurement();
}

void TPolygon::FinishDrawing() {
  // A slot of the finish signal may delete the item (the main window ends sculpting there).
  const QPointer<TPolygon> self(this);
  if (IsSculpting()) {
    TObject3D::FinishDrawing();
    emit sculptingFinish(static_cast<TObjectType>(type));
  } else {
    TItem2D::FinishDrawing();
    if (pointCount > 0 && tInfo) tInfo->SetAnchor(points[0].data());
    interactionMode = kModeIdle;
    emit polyFinish(static_cast<TObjectType>(type));
  }
  if (!self) return;
  UpdatePolygons();
  Refresh(nullptr, 0);
}

// ---- drawing ------------------------------------------------------------------------------------

void TPolygon::Draw(TWidget2D* widget, TPresenterWindow*) {
  if (!widget || !IsShownIn(widget)) return;
  for (int i = 0; i + 1 < pointCount; ++i) {
    const double* point = points[static_cast<size_t>(i)].data();
    DrawDisc(widget, point, kHandleDiameter, color);
    widget->DrawThinLine(point, points[static_cast<size_t>(i) + 1].data(), color);
  }
  if (pointCount > 0) {
    const double* last = points[static_cast<size_t>(pointCount) - 1].data();
    widget->DrawThinLine(last, points[0].data(), color);
    DrawDisc(widget, last, kHandleDiameter, color);
  }

  if (IsSculpting()) {
    QPolygonF outline;
    for (int i = 0; i < pointCount; ++i) {
      double screen[2];
      widget->WorldToScreen(points[static_cast<size_t>(i)].data(), screen);
      outline << QPointF(screen[0], screen[1]);
    }
    // Only an outline that encloses something selects an area (see IsInside).
    if (!EnclosesArea(outline)) return;
    QColor fill = color;
    fill.setAlpha(color.alpha() / 4);
    widget->FillPolygonArea(outline, 1, true, inverted != 0, fill, false);
    return;
  }

  if (tInfo && !drawing && pointCount > 0) {
    tInfo->SetFont(PlannerServices().GetViewTextFont());
    UpdateMeasurement();
    double anchor[3];
    tInfo->GetAnchor(anchor);
    widget->DrawTranslucentLine(points[0].data(), anchor, Qt::white, kDashed);
    tInfo->Draw(widget);
  }
}
