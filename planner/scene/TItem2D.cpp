/*
 * Decides which views show a user-drawn overlay, stores and reloads its points, and supplies the
 * mouse steps that subclasses combine into their handlers. Visibility runs from IsShownIn to
 * IsInSlice, which compares the view with the owner widget; FindPoint asks the same question
 * before picking. A drag is spread over several calls that share interactionMode, activePoint and
 * dragStart: TakePressPosition records the start, StartDrag chooses the mode from a pick, the drag
 * steps move by the difference and advance the start, and EndDrag goes back to idle.
 */
#include "TItem2D.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "CXml.h"
#include "TBitmap.h"
#include "TImageType.h"
#include "TInfoBox.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

namespace {

// Prefix "A::" and index 2 give "A::POINT_2::"; saving and loading both build their keys here.
QString PointKey(const QString& prefix, int index) {
  return prefix + "POINT_" + QString::number(index) + "::";
}

// Marks a bookmark stored for a finished 2D item.
constexpr int kItemBookmarkType = 1;

}  // namespace

// A virtual call could not reach a subclass override during construction, so a subclass that
// changes the capacity has to run its own Reset afterwards.
TItem2D::TItem2D() { TItem2D::Reset(); }

TItem2D::~TItem2D() = default;

void TItem2D::Reset() {
  stayOnTop = 0;
  // A negative capacity cast to size_t would ask for a huge table, hence the max.
  points.assign(static_cast<size_t>(std::max(pointCapacity, 0)), {0, 0, 0});
  pointCount = 0;
  tInfo = std::make_unique<TInfoBox>();
  tInfo->SetLineCount(1);
  tInfo->SetLine("(empty)", 0);
  ownerWidget.clear();
}

void TItem2D::AllocateAllPoints() {
  // Ends when AllocatePoint refuses, so an override that never refuses would loop forever.
  while (AllocatePoint()) {
  }
}

void TItem2D::SetOwnerWidget(TWidget2D* widget) {
  TPresenterWindow* window = WindowOf(widget);
  TWidget2D* current = window ? window->GetWidget2D() : nullptr;
  ownerWidget = current ? current : widget;
}

TWidget2D* TItem2D::GetOwnerWidget() const { return ownerWidget.data(); }

// ---- showing ------------------------------------------------------------------------------------

int TItem2D::IsShownIn(TWidget2D* widget) {
  // Comes first, so it overrides the visible flag, the list of views, the image type and the
  // slice.
  if (stayOnTop) return 1;
  if (visible && !GetViews().empty()) return IsInSlice(widget);
  return 0;
}

int TItem2D::IsInSlice(TWidget2D* widget) {
  if (!ownerWidget || !widget) return 0;
  if (ownerWidget->GetImageType() != widget->GetImageType()) return 0;
  const int imageType = widget->GetImageType();
  if (imageType == IMAGE_3D || type == _CPR_SHAPE_INDICATOR) return 1;
  if (imageType == CPR) {
    // This makes the visibility query change state: an UpdateMeasurement that asked IsShownIn
    // about a panoramic view would recurse.
    UpdateMeasurement();
    return 1;
  }
  if (pointCount < 1) return 0;
  double normal[3];
  double origin[3];
  widget->GetNormal(normal);
  widget->GetOrigin(origin);
  // Compares positions along the view normal. With normal (0, 0, 1) and origin z 10, a first point
  // at z 10.9 is shown and one at z 11 is not. The other points are not looked at, so they may lie
  // off the slice.
  return std::abs(Dot(normal, points[0].data()) - Dot(normal, origin)) < 1.0 ? 1 : 0;
}

int TItem2D::FindPoint(const double pos[2], TWidget2D* widget) {
  if (!IsShownIn(widget)) return kNoHit;
  for (int i = 0; i < pointCount; ++i) {
    // Where points overlap on screen, the lowest index wins.
    if (IsPointAt(points[static_cast<size_t>(i)].data(), pos, widget)) return i;
  }
  return kNoHit;
}

// ---- project store ------------------------------------------------------------------------------

void TItem2D::SaveToXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TObject3D::SaveToXML(store, prefix);
  // Table entries beyond pointCount are allocated but not in use, so they are not written.
  for (int i = 0; i < pointCount; ++i) {
    store->SetDoubleArrayData(PointKey(prefix, i), points[static_cast<size_t>(i)].data(), 3);
  }
}

void TItem2D::LoadFromXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TObject3D::LoadFromXML(store, prefix);

  damagedPoints = 0;
  int announced = 0;
  store->GetIntData(prefix + "SHAPE_POINTS", announced);
  // Never more than the item can hold, whatever the store announces.
  const int count = std::clamp(announced, 0, pointCapacity);
  for (int i = 0; i < count; ++i) {
    // Points in use are overwritten; new ones are allocated.  Checking the count first keeps an
    // item whose count is below its allocated points (the spacer in distance mode) at its count.
    if (i >= pointCount && !AllocatePoint()) break;
    double value[3] = {0, 0, 0};
    // An answer of 0 means success. Non-finite numbers count as unreadable too: a NaN in the first
    // point would fail the distance comparison in IsInSlice for any slice.
    const bool read = store->GetDoubleArrayData(PointKey(prefix, i), value, 3) == 0 &&
                      std::isfinite(value[0]) && std::isfinite(value[1]) && std::isfinite(value[2]);
    if (!read) {
      // A damaged point stays where it is rather than taking half-read coordinates.
      ++damagedPoints;
      // Later points are still read, so each keeps the index it was stored under.
      continue;
    }
    std::copy(value, value + 3, points[static_cast<size_t>(i)].begin());
  }
  if (damagedPoints > 0) {
    GlobalLog("TItem2D::LoadFromXML " + QString::number(damagedPoints) +
              " unreadable points in object " + name);
  }

  UpdateMeasurement();
  // Set after UpdateMeasurement, so the first point decides the anchor even if that call moved it.
  if (pointCount > 0 && tInfo) tInfo->SetAnchor(points[0].data());

  const std::vector<TPresenterWindow*> owners = GetViews();
  // An item registered first with the 3D view keeps no owner and so stays hidden.
  if (!owners.empty() && owners.front()->GetImageType() != IMAGE_3D) {
    ownerWidget = owners.front()->GetWidget2D();
  }
}

// ---- drawing done ------------------------------------------------------------------------------

void TItem2D::FinishDrawing() {
  if (!loaded) {
    TPlannerServices& services = PlannerServices();
    services.AddBookmarkForItem(name);
    // Applies to the newest bookmark, so it has to follow the add directly.
    services.SetNewestBookmarkType(kItemBookmarkType);
  }
  TObject3D::FinishDrawing();
}

// ---- menu and font ------------------------------------------------------------------------------

void TItem2D::BuildContextMenu(QMouseEvent* event, void* ignored, QMenu* menu) {
  if (!menu) return;
  TObject3D::BuildContextMenu(event, ignored, menu);
  menu->addSeparator();
  // The action is created once and reused; its check mark is set again for each menu because Reset
  // can clear stayOnTop in between.
  if (!stayOnTopAction) {
    stayOnTopAction = NewMenuAction(tr("Always on top?"), "stayontop");
    stayOnTopAction->setCheckable(true);
  }
  stayOnTopAction->setChecked(stayOnTop == 1);
  menu->addAction(stayOnTopAction);
}

void TItem2D::popupTriggered(QAction* action) {
  TObject3D::popupTriggered(action);
  if (!action || action->data().toString() != "stayontop") return;
  if (!action->property("objectpointer").value<QObject*>()) return;
  // Qt toggles a checkable action before it emits triggered, so isChecked already gives the new
  // state.
  stayOnTop = action->isChecked() ? 1 : 0;
  Refresh(nullptr, 0);
  interactionMode = kModeIdle;
}

void TItem2D::SetFont(QFont value) {
  font = value;
  // The box draws with its own copy of the font, so changing the item's font alone would leave its
  // text as it was.
  if (tInfo) tInfo->SetFont(value);
}

// ---- helpers of the subclasses ------------------------------------------------------------------

void TItem2D::RefreshIn(TWidget2D* widget) {
  Refresh(nullptr, 0);
  TPresenterWindow* window = WindowOf(widget);
  // A registered pane was already redrawn by the call above; the HasView test avoids drawing it
  // twice.
  if (window && !HasView(window)) Refresh(widget, 0);
}

void TItem2D::SetArrowCursor(TWidget2D* widget) {
  if (widget) widget->setCursor(Qt::ArrowCursor);
}

void TItem2D::EventPosition(const QMouseEvent* event, double out[2]) {
  out[0] = event ? event->localPos().x() : 0;
  out[1] = event ? event->localPos().y() : 0;
}

void TItem2D::DrawDisc(TWidget2D* widget, const double point[3], double diameter,
                       const QColor& colour) {
  if (!widget || !widget->GetBitmap()) return;
  // Has to precede WorldToScreen, which in a panoramic view maps through the plane chosen here.
  widget->ProjectToCPR(point);
  double screen[2];
  widget->WorldToScreen(point, screen);
  widget->GetBitmap()->DrawGradientCircle(screen[0], screen[1], diameter, colour, true);
}

void TItem2D::ShowStatusMessage(const QString& text) {
  if (!text.isEmpty()) PlannerServices().ShowStatusMessage(text);
}

void TItem2D::SetSelectedInColour(int value) {
  // The qualified call bypasses subclass overrides, so an override of SetSelected can call this
  // method without recursing.
  TItem2D::SetSelected(value);
  color = value ? QColor(Qt::yellow) : QColor(Qt::red);
  Refresh(nullptr, 0);
}

// ---- mouse steps of the measurements ------------------------------------------------------------

void TItem2D::TakePressPosition(const QMouseEvent* event, double pos[2]) {
  TakeMovePosition(event, pos);
  dragStart[0] = pos[0];
  dragStart[1] = pos[1];
}

void TItem2D::TakeMovePosition(const QMouseEvent* event, double pos[2]) {
  EventPosition(event, pos);
  mousePosition[0] = pos[0];
  mousePosition[1] = pos[1];
}

int TItem2D::StartDrag(int pick, TWidget2D* widget) {
  // FindPoint of this class answers an index or kNoHit; this branch serves overrides that also
  // test the info box.
  if (pick == kInfoBoxHit) {
    SetArrowCursor(widget);
    interactionMode = kModeMoveInfo;
    return 1;
  }
  if (pick >= 0) {
    SetArrowCursor(widget);
    interactionMode = kModeMovePoint;
    activePoint = pick;
    return 1;
  }
  interactionMode = kModeIdle;
  return 0;
}

void TItem2D::MoveActivePoint(const double pos[2], TWidget2D* widget) {
  const double delta[2] = {pos[0] - dragStart[0], pos[1] - dragStart[1]};
  MovePoint(delta, activePoint, widget);
  // Advancing the start makes each step incremental: from 100, moves to 104 and 107 give 4 and 3.
  // With a fixed start the second would give 7 and the point would overshoot.
  dragStart[0] = pos[0];
  dragStart[1] = pos[1];
  SetArrowCursor(widget);
}

void TItem2D::MoveInfoBox(const double pos[2], TWidget2D* widget) {
  if (tInfo) {
    // MoveBy subtracts its arguments, hence start minus position: from 100 to 104 passes -4, and
    // the box moves 4 pixels right.
    tInfo->MoveBy(static_cast<int>(dragStart[0] - pos[0]), static_cast<int>(dragStart[1] - pos[1]),
                  widget);
  }
  dragStart[0] = pos[0];
  dragStart[1] = pos[1];
}

int TItem2D::DragActivePoint(const double pos[2], TWidget2D* widget) {
  MoveActivePoint(pos, widget);
  ShowStatusText(kModeMovePoint);
  RefreshIn(widget);
  return 1;
}

int TItem2D::DragInfoBox(const double pos[2], TWidget2D* widget) {
  MoveInfoBox(pos, widget);
  // Replaces the exact position MoveInfoBox has just stored: 104.6 becomes 105, so a next move to
  // 107 shifts the box by 2.
  dragStart[0] = std::round(pos[0]);
  dragStart[1] = std::round(pos[1]);
  ShowStatusText(kModeMoveInfo);
  RefreshIn(widget);
  return 1;
}

int TItem2D::Hover(const double pos[2], TWidget2D* widget) {
  const int pick = FindPoint(pos, widget);
  if (pick == kNoHit) {
    ShowStatusText(0);
    return 0;
  }
  SetArrowCursor(widget);
  ShowStatusText(HoverStatus(pick));
  return 1;
}

// Hover has already dealt with kNoHit, so a negative pick arriving from there is the info box.
int TItem2D::HoverStatus(int pick) const { return pick >= 0 ? 2 : 4; }

int TItem2D::EndDrag() {
  // IsDragging is virtual, so drag modes added by a subclass end here as well.
  if (IsDragging()) {
    activePoint = -1;
    interactionMode = kModeIdle;
    return 0;
  }
  // Placing survives the release, so the next press can still set a point.
  return interactionMode == kModePlacing ? 1 : 0;
}

bool TItem2D::IsDragging() const {
  return interactionMode == kModeMovePoint || interactionMode == kModeMoveInfo;
}
