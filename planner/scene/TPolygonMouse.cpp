// TPolygon: the mouse.  Drawing (mode 13) adds points with left presses and freehand drags,
// removes the last with right presses and finishes with a middle press; a pending sculpt
// (mode 27) follows the mouse to choose inside or outside and cuts on the next press.

#include <QMouseEvent>
#include <QPointer>

#include <cstdlib>

#include "MessageBoxes.h"
#include "TImageType.h"
#include "TInfoBox.h"
#include "TPlannerServices.h"
#include "TPolygon.h"
#include "TWidget2D.h"
#include "ViewPointFunctions.h"

int TPolygon::FindPoint(const double pos[2], TWidget2D* widget) {
  // Only what the view shows can be picked: a polygon of another slice has no handles here.
  if (widget && !IsShownIn(widget)) return kNoHit;
  // The info box is drawn only for a finished area measurement; a box that is not drawn must
  // not swallow the presses that add points.
  if (drawing || IsSculpting()) {
    for (int i = 0; i < pointCount; ++i) {
      if (IsPointNearScreenPos(points[static_cast<size_t>(i)].data(), pos, widget)) return i;
    }
    return kNoHit;
  }
  return TObject3D::FindPoint(pos, widget);
}

int TPolygon::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  double pos[2];
  TakePressPosition(event, pos);
  lastFreehand[0] = event->pos().x();
  lastFreehand[1] = event->pos().y();
  freehandRefused = false;

  if (IsSculpting() && widget->GetImageType() != IMAGE_3D) return 0;

  const Qt::MouseButtons buttons = event->buttons();
  const int pick = FindPoint(pos, widget);
  if (pick == kInfoBoxHit) {
    SetArrowCursor(widget);
    interactionMode = kModeMoveInfo;
    return 1;
  }
  if (pick >= 0 && (buttons & Qt::LeftButton)) {
    SetArrowCursor(widget);
    interactionMode = kModeMovePoint;
    activePoint = pick;
    return 1;
  }

  switch (interactionMode) {
    case kModeDrawing:
      if (buttons & Qt::RightButton) {
        FinishDrawing();
        return 0;
      }
      AppendPoint(pos, widget);
      interactionMode = kModePlacing;
      RefreshIn(widget);
      return 1;

    case kModePlacing:
      if (pointCount >= 2 && (buttons & Qt::MiddleButton)) {
        if (!IsSculpting() && tInfo) tInfo->SetAnchor(points[0].data());
        FinishDrawing();
        return 0;
      }
      if (buttons & Qt::RightButton) {
        widget->ClearMouseState();
        if (pointCount > 0) --pointCount;
        interactionMode = kModePlacing;
        RefreshIn(widget);
        // The main window deletes the sculpting item there, possibly this one: nothing of this
        // object may be touched afterwards.
        if (pointCount == 0) PlannerServices().CancelSculpting();
        return 1;
      }
      if (AppendPoint(pos, widget)) RefreshIn(widget);
      interactionMode = kModePlacing;
      return 1;

    case kModeSculptPending:
      if (pick >= 0) {
        SetArrowCursor(widget);
        interactionMode = kModeMovePoint;
        activePoint = pick;
        return 1;
      }
      if (!EnclosesArea(screenPolygon)) {
        // Two points or fewer, or all on one line, enclose nothing: there is nothing to cut.
        ShowInformationMessage(tr("The sculpting area needs at least three points."),
                               PlannerServices().GetMainWindow());
        return 0;
      }
      CutVolume();
      return 0;

    default:
      return 0;
  }
}

int TPolygon::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  double pos[2];
  TakeMovePosition(event, pos);

  switch (interactionMode) {
    case kModeMovePoint:
      MoveActivePoint(pos, widget);
      ShowStatusText(kModeMovePoint);
      UpdatePolygons();
      RefreshIn(widget);
      return 1;
    case kModeMoveInfo:
      return DragInfoBox(pos, widget);

    case kModePlacing: {
      ShowStatusText(kModePlacing);
      if (!(event->buttons() & Qt::LeftButton)) {
        if (FindPoint(pos, widget) >= 0) {
          SetArrowCursor(widget);
          ShowStatusText(2);
        } else {
          widget->unsetCursor();
        }
        return 1;
      }
      const QPoint at = event->pos();
      if (std::abs(at.x() - lastFreehand[0]) > kFreehandStep ||
          std::abs(at.y() - lastFreehand[1]) > kFreehandStep) {
        if (pointCount >= pointCapacity) {
          // A full outline says so once per stroke, not at every move of the drag.
          if (freehandRefused) return 1;
          freehandRefused = true;
        }
        AppendPoint(pos, widget);
        RefreshIn(widget);
        lastFreehand[0] = at.x();
        lastFreehand[1] = at.y();
      }
      return 1;
    }

    case kModeSculptPending:
      SetArrowCursor(widget);
      inverted = ContainsOddEven(screenPolygon, event->pos().x(), event->pos().y()) ? 0 : 1;
      ShowStatusText(kModeSculptPending);
      RefreshIn(widget);
      return 1;

    default:
      return Hover(pos, widget);
  }
}

int TPolygon::MouseUp(QMouseEvent*, TWidget2D* widget) {
  if (widget) widget->releaseMouse();
  switch (interactionMode) {
    case kModeMovePoint:
    case kModeMoveInfo:
      activePoint = -1;
      interactionMode = kModeIdle;
      if (widget) widget->unsetCursor();
      // Still drawing: back to adding points, and the item keeps the mouse.
      if (drawing) {
        interactionMode = kModePlacing;
        return 1;
      }
      return 0;
    case kModeIdle:
      if (widget) widget->unsetCursor();
      return 0;
    case kModePlacing:
      return 1;
    default:
      return interactionMode == kModeSculptPending ? 1 : 0;
  }
}
