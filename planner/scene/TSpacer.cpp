/*
 * Measures the distance between two points and, in angle mode, the angle at a third, with the
 * buttons of a measurement panel choosing which point the mouse sets. In points, index 0 is the
 * start, 1 the end and 2 the vertex of the angle. The first press puts all three on one spot, and
 * later presses move the end and then the vertex away from it. placedCount records that progress
 * and gates what Draw and the panel show. Once placing is over and no button is checked, presses
 * go to the inherited dragging.
 */
#include "TSpacer.h"

#include <algorithm>

#include "ImageTypeNames.h"
#include "MeasurementFormat.h"
#include "TAngle.h"
#include "TInfoBox.h"
#include "TMeasurementPanel.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

namespace {

constexpr double kDiscDiameter = 8;
// The values of the two modes double as the number of points in use: SetSubType derives pointCount
// from them.
constexpr int kDistanceMode = 2;
constexpr int kAngleMode = 3;
// getActiveMode of a panel in distance mode.
constexpr int kPanelDistanceMode = 1;

// The panel's checked point button, -1 without a panel or for an answer that names no point.
int ActivePoint(TMeasurementPanel* panel) {
  // A null panel also gives -1, so code that runs only for another answer may use the panel
  // without testing it.
  const int point = panel ? panel->GetActivePoint() : -1;
  return point >= 0 && point <= 2 ? point : -1;
}

}  // namespace

TSpacer::TSpacer() {
  pointCapacity = 3;
  TSpacer::Reset();
}

TSpacer::~TSpacer() = default;

void TSpacer::Reset() {
  pointCapacity = 3;
  TItem2D::Reset();
  // Draw returns early with fewer than three points and the first press writes indices 0 to 2, so
  // all must exist before any mouse event, in distance mode too.
  AllocateAllPoints();
  placedCount = 0;
  distanceBox = std::make_unique<TInfoBox>();
  distanceBox->SetLineCount(1);
  tInfo->SetLine("", 0);
  type = _SPACER;
  name = "Spacer";
}

void TSpacer::SetSubType(int value) {
  // Any value but 2 selects angle mode: 2 gives two points in use, 3 or 7 gives three.
  subType = value == kDistanceMode ? kDistanceMode : kAngleMode;
  // The points stay allocated; only the count in use changes.
  pointCount = std::min(subType, static_cast<int>(points.size()));
  Refresh(nullptr, 0);
}

void TSpacer::StartDrawing() { interactionMode = kModeDrawing; }

void TSpacer::FinishDrawing() { TObject3D::FinishDrawing(); }

void TSpacer::SetSelected(int value) { SetSelectedInColour(value); }

void TSpacer::ShowStatusText(int code) {
  ShowStatusMessage(TAngle::StatusText(code));
}

void TSpacer::UpdateMeasurement() {
  if (!distanceBox || points.size() < 2) return;
  distanceBox->SetLine(
      FormatMillimetres(ModelLengthToMm(Distance(points[0].data(), points[1].data())), 1), 0);
}

// ---- panel --------------------------------------------------------------------------------------

bool TSpacer::UpdatePanel() {
  TMeasurementPanel* panel = PlannerServices().GetMeasurementPanel();
  if (!panel || placedCount < 1) return false;
  // Only the distance is recomputed here; the angle text is read from tInfo as it stands.
  UpdateMeasurement();
  TWidget2D* owner = GetOwnerWidget();
  const QString view = owner ? ImageTypeName(owner->GetImageType()) : QString();
  panel->SetResultTexts(distanceBox->GetLine(0), tInfo->GetLine(0), view, view);
  return true;
}

bool TSpacer::UpdatePanelPoints() {
  TMeasurementPanel* panel = PlannerServices().GetMeasurementPanel();
  if (!panel || placedCount <= 0) return false;
  // The smaller count wins: in distance mode with placedCount 3 the index passed is min(2, 3) - 1
  // = 1.
  panel->UpdatePoints(1, std::min(pointCount, placedCount) - 1, QString());
  return true;
}

// ---- drawing ------------------------------------------------------------------------------------

void TSpacer::Draw(TWidget2D* widget, TPresenterWindow*) {
  if (!widget || points.size() < 3) return;
  const double* start = points[0].data();
  const double* end = points[1].data();
  const double* vertex = points[2].data();

  // Tested before IsShownIn, so the disc does not depend on the item being shown in this view.
  if (interactionMode == kModeDrawing) {
    // Nothing placed yet: the start disc follows the mouse.
    DrawDisc(widget, start, kDiscDiameter, Qt::green);
    return;
  }
  if (!IsShownIn(widget)) return;

  const QFont viewFont = PlannerServices().GetViewTextFont();
  if (subType == kAngleMode) {
    // Until the vertex is placed it coincides with the start or the end, so one blue arm has no
    // length and the other lies under the red line drawn later.
    widget->DrawThinLine(start, vertex, Qt::blue);
    widget->DrawThinLine(end, vertex, Qt::blue);
    if (placedCount > 1) {
      DrawDisc(widget, vertex, kDiscDiameter, Qt::blue);
      if (tInfo) {
        tInfo->SetFont(viewFont);
        tInfo->SetAnchor(vertex);
        TAngle::DrawAngleArcs(widget, vertex, start, end, Qt::blue, tInfo.get());
        tInfo->Draw(widget);
      }
    }
  }

  widget->DrawThinLine(start, end, Qt::red);
  UpdateMeasurement();
  distanceBox->SetFont(viewFont);
  distanceBox->SetAnchor(start);
  distanceBox->Draw(widget);

  if (placedCount > 0) {
    DrawDisc(widget, start, kDiscDiameter, Qt::green);
    DrawDisc(widget, end, kDiscDiameter, Qt::red);
  }
}

// ---- mouse --------------------------------------------------------------------------------------

void TSpacer::AdoptView(TWidget2D* widget) {
  SetOwnerWidget(widget);
  AddView(WindowOf(widget));
}

void TSpacer::PlacePoint(const double pos[2], TWidget2D* widget, int index) {
  // Point 2 exists in distance mode too, above the count.
  if (index < 0 || index >= static_cast<int>(points.size())) return;
  SetPoint(pos, widget, index);
}

int TSpacer::MousePress(QMouseEvent* event, TWidget2D* widget) {
  double pos[2];
  TakePressPosition(event, pos);
  TMeasurementPanel* panel = PlannerServices().GetMeasurementPanel();
  const int active = ActivePoint(panel);

  if (interactionMode == kModeDrawing && active != -1) {
    AdoptView(widget);
    // Stacking all three points here gives the ones not yet placed a defined position, the start.
    for (int i = 0; i < 3; ++i) PlacePoint(pos, widget, i);
    ++placedCount;
    panel->UpdatePoints(1, 0, QString());  // the end-point button is next
    FinishDrawing();
    // Set after FinishDrawing so that placing is the mode that remains, whatever the finish does
    // to it.
    interactionMode = kModePlacing;
    distanceBox->SetAnchor(points[0].data());
    tInfo->SetAnchor(points[0].data());
    RefreshIn(widget);
    return 1;
  }

  if (interactionMode == kModePlacing) {
    switch (active) {
      case 0:
        PlacePoint(pos, widget, 0);
        panel->UpdatePoints(1, 0, QString());
        ++placedCount;
        break;
      case 1:
        panel->UpdatePoints(1, 1, QString());  // the angle-point button is next
        PlacePoint(pos, widget, 1);
        // The vertex starts on the end point and leaves it when point 2 is placed.
        PlacePoint(pos, widget, 2);
        tInfo->SetAnchor(points[2].data());
        ++placedCount;
        // Distance mode is complete with the end point, so it finishes here at placedCount 2
        // without waiting for the third press.
        if (panel->getActiveMode() == kPanelDistanceMode) FinishDrawing();
        break;
      case 2:
        panel->UpdatePoints(1, 2, QString());  // no button stays checked
        PlacePoint(pos, widget, 2);
        ++placedCount;
        break;
      default:
        break;
    }
    // In angle mode, start, end and vertex bring the count to 1, 2 and 3, and the third press
    // finishes.
    if (placedCount >= 3) FinishDrawing();
    tInfo->SetAnchor(points[0].data());
    RefreshIn(widget);
    UpdatePanel();
    return 1;
  }

  if (active == -1) return StartDrag(FindPoint(pos, widget), widget);

  // A point button is checked: that point moves here.
  PlacePoint(pos, widget, active);
  SetArrowCursor(widget);
  // Repositioning a point marks the measurement complete: 2 in distance mode, 3 in angle mode.
  placedCount = pointCount;
  RefreshIn(widget);
  panel->UpdatePoints(1, placedCount, QString());  // no button stays checked
  UpdatePanel();
  return 1;
}

int TSpacer::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  double pos[2];
  TakeMovePosition(event, pos);
  const int active = ActivePoint(PlannerServices().GetMeasurementPanel());

  if (interactionMode == kModeDrawing && active != -1) {
    AdoptView(widget);
    PlacePoint(pos, widget, 0);
    SetArrowCursor(widget);
    if (widget) widget->Draw(0);
    UpdatePanel();
    return 1;
  }
  const bool shown = IsShownIn(widget) != 0;
  if (interactionMode == kModePlacing && shown && active != -1) {
    // The next point to place follows the mouse.
    PlacePoint(pos, widget, placedCount);
    ShowStatusText(kModePlacing);
    SetArrowCursor(widget);
    RefreshIn(widget);
    UpdatePanel();
    return 1;
  }
  // After placing, a checked button keeps its point on the mouse until a press drops it and
  // unchecks the button.
  if (shown && active != -1) {
    PlacePoint(pos, widget, active);
    SetArrowCursor(widget);
    RefreshIn(widget);
    UpdatePanel();
    return 1;
  }
  if (interactionMode == kModeMovePoint) {
    DragActivePoint(pos, widget);
    UpdatePanel();
    return 1;
  }
  if (interactionMode == kModeMoveInfo) return DragInfoBox(pos, widget);
  return Hover(pos, widget);
}

int TSpacer::MouseUp(QMouseEvent*, TWidget2D*) { return EndDrag(); }
