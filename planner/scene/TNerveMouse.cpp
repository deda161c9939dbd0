// TNerve: picking, the mouse handlers and the context menu.

#include "TNerve.h"

#include "MessageBoxes.h"
#include "PlannerGlobals.h"
#include "TImageType.h"
#include "TInfoBox.h"
#include "TItem3DCollection.h"
#include "TKochanekSpline.h"
#include "TPlannerServices.h"
#include "TRawData.h"
#include "TWidget2D.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QVariant>

#include <algorithm>
#include <cmath>

int TNerve::FindPoint(const double pos[2], TWidget2D* widget) {
  if (!enabled || !visible) return kNoHit;
  const int hit = TCurve3D::FindPoint(pos, widget);
  if (hit != kNoHit) return hit;
  if (SplineSampleCount() > 2) {
    const int j = FindListPoint(pos, widget, SplineSamples(), SplineSampleCount(), 0);
    if (j >= 0) return pointCount + j;
  }
  return kNoHit;
}

int TNerve::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  std::copy(pos, pos + 2, mousePosition);
  std::copy(pos, pos + 2, dragStart);
  if (widget->GetImageType() == CPR) widget->SelectCPRSampleAt(pos[0], pos[1]);
  // A right press while drawing removes the last point on release.
  if (event->button() == Qt::RightButton && interactionMode == kModeDrawing) return 1;
  const int r = FindPoint(pos, widget);
  if (r == kInfoBoxHit) {
    interactionMode = kModeMoveInfo;
  } else if (r >= 0 && r < pointCount) {
    widget->ClearMouseState();
    interactionMode = kModeMovePoint;
    activePoint = r;
    undoStep = PlannerServices().StartUndoOperation(this, "Move Nerve Point", 0);
    Refresh(widget, 0);
  } else if (r >= pointCount) {
    interactionMode = kModeInsertOnLine;
  } else if (!IsDrawing()) {
    interactionMode = kModeIdle;
    return 0;
  }
  return 1;
}

int TNerve::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  std::copy(pos, pos + 2, mousePosition);
  if (widget->GetImageType() == CPR) widget->SelectCPRSampleAt(pos[0], pos[1]);

  if (interactionMode == kModeMovePoint) {
    MovePointBy(activePoint, dragStart, pos, widget);
    RebuildTubes();
    UpdateLength();
    dragStart[0] = std::round(pos[0]);
    dragStart[1] = std::round(pos[1]);
    ShowStatusText(kModeMovePoint);
    Refresh(widget, 0);
    PlannerServices().UpdateObjectRow(this);
    return 1;
  }
  if (interactionMode == kModeMoveInfo) {
    if (tInfo) {
      tInfo->MoveBy(static_cast<int>(dragStart[0] - pos[0]),
                    static_cast<int>(dragStart[1] - pos[1]), widget);
    }
    dragStart[0] = std::round(pos[0]);
    dragStart[1] = std::round(pos[1]);
    ShowStatusText(kModeMoveInfo);
    Refresh(widget, 0);
    return 1;
  }

  const int r = FindPoint(pos, widget);
  const int before = activePoint;
  if (r == kInfoBoxHit) {
    ShowStatusText(kModeMoveInfo);
    activePoint = -1;
    return 1;
  }
  if (r == kNoHit) {
    activePoint = -1;
    if (before != activePoint) Refresh(widget, 0);
    if (!IsDrawing()) return 0;
    widget->setCursor(Qt::ArrowCursor);
    ShowStatusText(kModeDrawing);
    return 1;
  }
  if (r < pointCount) {
    activePoint = r;
    if (before != activePoint) Refresh(widget, 0);
    ShowStatusText(kModeMovePoint);
    return 1;
  }
  // The nerve line: drawn highlighted while the mouse is over it.
  activePoint = kInfoBoxHit;
  if (before != activePoint) Refresh(widget, 0);
  ShowStatusText(kModeHoverLine);
  return 1;
}

void TNerve::SelectPointNear(const double pos[2], TWidget2D* widget) {
  const auto* controlPoints = reinterpret_cast<const double(*)[3]>(points.data());
  activePoint = pointCount == 1 ? 0 : FindCurveSample(pos, widget, controlPoints, pointCount);
}

bool TNerve::AddPointAt(const double pos[2], TWidget2D* widget, const QString& undoText) {
  if (pointCount >= kMaxPoints) {
    // The curve base would refuse the point silently; say why nothing happens.
    ShowInformationMessage(QCoreApplication::translate("TNerve", "Too many points in polygon."),
                           PlannerServices().GetMainWindow());
    return false;
  }
  // The first point makes the nerve: before it there was none (undo takes it away).
  undoStep = PlannerServices().StartUndoOperation(this, undoText, pointCount == 0 ? 1 : 0);
  if (!InsertPointOnCurve(pos, widget, SplineSamples(), SplineSampleCount())) {
    PlannerServices().EndUndoOperation(undoStep, 0);
    return false;
  }
  RebuildTubes();
  return true;
}

void TNerve::Advance(QMouseEvent* event) {
  const bool shift = event && (event->modifiers() & Qt::ShiftModifier);
  if (shift || !PlannerServices().IsAutoAdvanceOn()) {
    advanceStep = 0;
  } else {
    const double step = xRawDataGlobal ? xRawDataGlobal->MmToModel(stepDistance) : stepDistance;
    advanceStep = std::isfinite(step) ? static_cast<int>(step) : 0;
  }
  PlannerServices().CenterCoordinateSystemOn(this);
}

int TNerve::MouseUp(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  switch (interactionMode) {
    case kModeIdle:
      widget->setCursor(Qt::ArrowCursor);
      return 0;
    case kModeMovePoint:
      PlannerServices().EndUndoOperation(undoStep, 0);
      EndDrag(widget);
      return 1;
    case kModeMoveInfo:
      EndDrag(widget);
      return 0;
    case kModeInsertOnLine:
      if (AddPointAt(pos, widget, "Insert Nerve Point")) {
        UpdateInfoText();
        SelectPointNear(pos, widget);
        Advance(event);
        Refresh(widget, 0);
        if (tInfo && pointCount > 0) tInfo->SetAnchor(points[0].data());
        Refresh(widget, 0);
        PlannerServices().EndUndoOperation(undoStep, 0);
      }
      interactionMode = IsDrawing() ? kModeDrawing : kModeIdle;
      return 1;
    case kModeDrawing:
      if (event->button() == Qt::RightButton) {
        if (pointCount > 0) {
          const int step = PlannerServices().StartUndoOperation(this, "Remove Nerve Point", 0);
          RemovePoint(pointCount);
          RebuildTubes();
          PlannerServices().EndUndoOperation(step, 0);
          Refresh(widget, 0);
        }
      } else if (event->button() == Qt::LeftButton) {
        if (AddPointAt(pos, widget, "Add Nerve Point")) {
          SelectPointNear(pos, widget);
          UpdateInfoText();
          if (tInfo && pointCount > 0) tInfo->SetAnchor(points[0].data());
          UpdateLength();
          Refresh(widget, 0);
          PlannerServices().EndUndoOperation(undoStep, 0);
          if (TItem3DCollection* collection = PlannerServices().GetItem3DCollection()) {
            collection->SetMode(TItem3DCollection::kModeNerve);
          }
          PlannerServices().UpdateObjectRow(this);
          activePoint = pointCount - 1;
          Advance(event);
          Refresh(widget, 0);
        }
      }
      widget->setCursor(Qt::ArrowCursor);
      return 1;
    default:
      return 0;
  }
}

void TNerve::popupTriggered(QAction* action) {
  TCurve3D::popupTriggered(action);
  if (!action || action->data().toString() != "editnerve") return;
  auto* nerve = qobject_cast<TNerve*>(action->property("objectpointer").value<QObject*>());
  if (!nerve) return;
  PlannerServices().SetLayoutType(kLayoutNerveEditing);
  if (TItem3DCollection* collection = PlannerServices().GetItem3DCollection()) {
    collection->SetActiveItem(nerve);
    collection->ActivateWizardNerve();
  }
  nerve->Refresh(nullptr, 0);
}
