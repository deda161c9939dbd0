/*
 * Turns mouse input in a 2D view into a two-point segment and derives from it a length label, a
 * grey value profile and the drawn line. MousePress steps interactionMode from drawing through
 * placing the end to finished; later presses let FindPoint choose what is dragged, and MouseMove
 * then acts on the mode. UpdateMeasurement and UpdateProfile read the current points, so they have
 * to run after a point has been changed. ProjectOnLine serves both picking and the cursor drag
 * along the line.
 */
#include "TDistance.h"

#include <QAction>
#include <QMenu>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Geometry2D.h"
#include "MeasurementFormat.h"
#include "TBitmap.h"
#include "TImageType.h"
#include "TInfoBox.h"
#include "TInfoGraph.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

namespace {

// Shorter segments have no direction: no profile, no cursor position.
constexpr double kMinSegment = 1e-5;
// Up to this length (mm) the distance is drawn as a plain line without end marks.
constexpr double kPlainLineMm = 0.5;
constexpr double kArrowSize = 5;
constexpr double kCursorDiscDiameter = 15;
constexpr int kDashed = 2;

}  // namespace

TDistance::TDistance() {
  type = _DISTANCE;
  pointCapacity = 2;
  TDistance::Reset();
}

TDistance::~TDistance() = default;

void TDistance::Reset() {
  type = _DISTANCE;
  pointCapacity = 2;
  TItem2D::Reset();
  AllocateAllPoints();
  // The graph is reached through tInfo without a test, so an info box has to exist once the base
  // reset has run.
  TInfoGraph* graph = tInfo->GetGraph();
  graph->visible = false;
  graph->SetCursorColor(color);
}

// ---- measurement --------------------------------------------------------------------------------

double TDistance::GetLength() {
  if (pointCount < 2) return 0;
  const double* p0 = points[0].data();
  const double* p1 = points[1].data();
  const std::vector<TPresenterWindow*> owners = GetViews();
  TWidget2D* widget = owners.empty() ? nullptr : owners.front()->GetWidget2D();
  // Only the first view decides how the length is measured. widget is null when owners is empty,
  // so testing it first also keeps owners.front() from being called on an empty vector. Without a
  // presenter the 3D distance is used, even in a panoramic view.
  if (!widget || owners.front()->GetImageType() != CPR || !widget->GetPresenter()) {
    return Distance(p0, p1);
  }
  // In the panoramic image each point maps through the plane of its nearest curve sample.
  double image0[2];
  double image1[2];
  // Each projection must stay directly ahead of the WorldToImage of its own point, because the
  // mapping uses the plane chosen last. Projecting both points first would map p0 through the
  // plane of p1.
  widget->ProjectToCPR(p0);
  widget->GetPresenter()->WorldToImage(p0, image0);
  widget->ProjectToCPR(p1);
  widget->GetPresenter()->WorldToImage(p1, image1);
  return Distance2(image0, image1);
}

double TDistance::GetLengthMm() { return ModelLengthToMm(GetLength()); }

void TDistance::UpdateMeasurement() {
  if (tInfo) tInfo->SetLine(FormatMillimetres(GetLengthMm(), 1), 0);
}

void TDistance::UpdateProfile(TWidget2D* widget) {
  if (!widget || !widget->GetPresenter() || pointCount < 2 || !tInfo) return;
  const double* p0 = points[0].data();
  double direction[3];
  PointSub(points[1].data(), p0, direction);
  // The negated comparison also returns for a NaN length, which a plain "less than or equal" test
  // would let through to Normalize.
  if (!(Norm(direction) > kMinSegment)) return;
  Normalize(direction);
  const double length = Distance(p0, points[1].data());
  // A length of 4.5 gives n = 5 and a step of 0.9, so the samples lie at 0, 0.9, 1.8, 2.7 and 3.6;
  // point 1 itself is not sampled. A length of 0.6 gives n = 1 and ends here.
  const int n = static_cast<int>(std::floor(length + 1));
  if (n <= 1) return;
  const double step = length / n;
  std::vector<double> x(static_cast<size_t>(n));
  std::vector<double> y(static_cast<size_t>(n));
  TPresenter2D* presenter = widget->GetPresenter();
  for (int i = 0; i < n; ++i) {
    double sample[3];
    PointScale(direction, i * step, sample);
    PointAdd(sample, p0);
    double screen[2];
    presenter->WorldToScreen(sample, screen);
    x[static_cast<size_t>(i)] = i;
    // The grey value is looked up by screen position, so the profile depends on the view that is
    // passed in and not on the two points alone.
    y[static_cast<size_t>(i)] = presenter->GetValueAtScreen(screen[0], screen[1]);
  }
  tInfo->GetGraph()->SetData(n, x.data(), y.data());
}

// Nearness is judged in screen pixels, but the index is measured in model units: with point 0 at
// the origin, point 1 at (10, 0, 0) and the mouse at (3.7, 0.4, 0), the projection is 3.7 and the
// index 3. The result is not limited to the segment, so it can be negative or lie beyond the last
// sample.
int TDistance::ProjectOnLine(const double pos[2], TWidget2D* widget) {
  if (!widget || pointCount < 2) return -1;
  const double* p0 = points[0].data();
  const double* p1 = points[1].data();
  double s0[2];
  double s1[2];
  widget->WorldToScreen(p0, s0);
  widget->WorldToScreen(p1, s1);
  double mouse[3];
  widget->ScreenToWorld(pos[0], pos[1], mouse);
  // While the cursor is dragged along the line the test is skipped, so the cursor keeps following
  // a mouse that strays from the segment.
  if (interactionMode != kModeCursorOnLine && !PointNearSegment2D(s0, s1, pos)) return -1;
  double direction[3];
  PointSub(p1, p0, direction);
  if (Norm(direction) > kMinSegment) Normalize(direction);
  double offset[3];
  PointSub(mouse, p0, offset);
  const double along = Dot(offset, direction);
  // A position far off the line must not overflow the index.
  return std::isfinite(along) ? static_cast<int>(std::clamp(std::trunc(along), -1e9, 1e9)) : -1;
}

// ---- drawing ------------------------------------------------------------------------------------

void TDistance::Draw(TWidget2D* widget, TPresenterWindow*) {
  if (!widget || pointCount < 2 || !IsShownIn(widget)) return;
  const double* p0 = points[0].data();
  const double* p1 = points[1].data();
  TPlannerServices& services = PlannerServices();

  // This is the 3D distance, not GetLength, so the choice of line style does not change with the
  // panoramic measurement shown in the label.
  if (ModelLengthToMm(Distance(p0, p1)) > kPlainLineMm) {
    const double arrow = services.GetDisplayMode() ? 0 : kArrowSize;
    // Twice, so that both ends get their mark.
    widget->DrawDimensionLine(p0, p1, color, arrow);
    widget->DrawDimensionLine(p1, p0, color, arrow);
  } else {
    widget->DrawThinLine(p0, p1, color);
  }

  if (tInfo) {
    tInfo->SetFont(services.GetViewTextFont());
    tInfo->Draw(widget);
    double anchor[3];
    tInfo->GetAnchor(anchor);
    widget->DrawTranslucentLine(p0, anchor, Qt::white, kDashed);
    double cursor[3];
    if (tInfo->GetGraphCursorPoint(p0, p1, cursor)) {
      DrawDisc(widget, cursor, kCursorDiscDiameter, color);
    }
  }
}

void TDistance::SetSelected(int value) { SetSelectedInColour(value); }

// The codes mix interaction modes (0, 1, 3 and the placing mode) with the hover codes from
// HoverStatus (2, 4, 5 and 6). For another code, including the two cursor drags, the function
// returns early and sends no message.
void TDistance::ShowStatusText(int code) {
  QString text;
  switch (code) {
    case 0:
      text = QObject::tr("Idle");
      break;
    case 1:
      text = QObject::tr("Moving distance");
      break;
    case 2:
      text = QObject::tr("Click to move the Point");
      break;
    case 3:
      text = QObject::tr("Moving Info");
      break;
    case 4:
      text = QObject::tr("Click to move the Info position");
      break;
    case 5:
      text = tr("Object over graph");
      break;
    case 6:
      text = tr("Object over movable graph point");
      break;
    case kModePlacingEnd:
      text = QObject::tr("Click to define the End Point of the distance measurement.");
      break;
    default:
      return;
  }
  PlannerServices().ShowStatusMessage(text);
}

// ---- picking and the mouse ----------------------------------------------------------------------

int TDistance::FindPoint(const double pos[2], TWidget2D* widget) {
  if (tInfo && tInfo->GetGraph()->visible) {
    // With 10 samples, indices 1 to 7 count as a line hit, while 0, 8 and 9 go on to the graph and
    // then to the base picking. An empty graph never yields a line hit, and neither does the -1 of
    // a distant mouse.
    const int along = ProjectOnLine(pos, widget);
    // Near either end the point wins over the line.
    if (along > 0 && along < tInfo->GetGraph()->GetCount() - 2) return kLineHit;
    if (tInfo->GraphHitTest(pos[0], pos[1])) return kGraphHit;
  }
  return TItem2D::FindPoint(pos, widget);
}

void TDistance::FinishDrawing() {
  TItem2D::FinishDrawing();
  emit distFinish(static_cast<TObjectType>(type));
}

int TDistance::MousePress(QMouseEvent* event, TWidget2D* widget) {
  double pos[2];
  TakePressPosition(event, pos);

  if (interactionMode == kModeDrawing) {
    // Both points start at the press, so the segment has its two points at once and can be
    // measured and drawn before the mouse moves.
    SetPoint(pos, widget, 0);
    SetPoint(pos, widget, 1);
    interactionMode = kModePlacingEnd;
    tInfo->SetAnchor(points[0].data());
    UpdateMeasurement();
    return 1;
  }
  // The second press does not set a point: the end stays where the last MouseMove put it. This
  // branch answers 0, unlike the first press.
  if (interactionMode == kModePlacingEnd) {
    FinishDrawing();
    tInfo->SetAnchor(points[0].data());
    return 0;
  }

  const int pick = FindPoint(pos, widget);
  if (pick == kGraphHit) {
    SetArrowCursor(widget);
    interactionMode = kModeCursorInGraph;
    tInfo->GetGraph()->SetCursorFromX(static_cast<int>(pos[0]));
    ShowStatusText(kModeCursorInGraph);
    RefreshIn(widget);
    return 1;
  }
  if (pick == kLineHit) {
    // The mode is changed only after this call, and FindPoint has just accepted the same position,
    // so the index is the one that made it a line hit.
    tInfo->GetGraph()->cursorIndex = ProjectOnLine(pos, widget);
    interactionMode = kModeCursorOnLine;
    RefreshIn(widget);
    return 1;
  }
  return StartDrag(pick, widget);
}

int TDistance::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  double pos[2];
  TakeMovePosition(event, pos);

  switch (interactionMode) {
    case kModeMovePoint:
      MoveActivePoint(pos, widget);
      UpdateMeasurement();
      UpdateProfile(widget);
      break;
    case kModeMoveInfo:
      // Unlike the angle's box, the distance's keeps the exact position as its drag start.
      MoveInfoBox(pos, widget);
      SetArrowCursor(widget);
      break;
    case kModePlacingEnd:
      SetPoint(pos, widget, 1);
      ShowStatusText(kModePlacingEnd);
      UpdateMeasurement();
      UpdateProfile(widget);
      SetArrowCursor(widget);
      RefreshIn(widget);
      return 1;
    case kModeCursorOnLine:
      tInfo->GetGraph()->SetCursorIndex(ProjectOnLine(pos, widget));
      SetArrowCursor(widget);
      break;
    case kModeCursorInGraph:
      tInfo->GetGraph()->SetCursorFromX(static_cast<int>(pos[0]));
      SetArrowCursor(widget);
      break;
    default:
      return Hover(pos, widget);
  }
  // Shared end of the drags; placing the end and hovering return before it.
  ShowStatusText(interactionMode);
  RefreshIn(widget);
  return 1;
}

int TDistance::MouseUp(QMouseEvent*, TWidget2D*) { return EndDrag(); }

int TDistance::HoverStatus(int pick) const {
  if (pick >= 0) return 2;
  switch (pick) {
    case kInfoBoxHit:
      return 4;
    case kGraphHit:
      return 5;
    case kLineHit:
      return 6;
    default:
      return kNoHit;  // no text
  }
}

bool TDistance::IsDragging() const {
  // The graph cursor's drags end like a point's.
  return TItem2D::IsDragging() || interactionMode == kModeCursorOnLine ||
         interactionMode == kModeCursorInGraph;
}

// ---- menu ---------------------------------------------------------------------------------------

void TDistance::BuildContextMenu(QMouseEvent* event, void* ignored, QMenu* menu) {
  if (!menu) return;
  TItem2D::BuildContextMenu(event, ignored, menu);
  if (!tInfo) return;
  if (!graphAction) {
    graphAction = NewMenuAction(tr("Show HU Graph?"), "showhugraph");
    graphAction->setCheckable(true);
  }
  // The action is created once and reused, while Reset hides the graph without touching it, so the
  // check mark is taken from the graph each time the menu is built.
  graphAction->setChecked(tInfo->GetGraph()->visible);
  menu->addAction(graphAction);
}

void TDistance::popupTriggered(QAction* action) {
  TItem2D::popupTriggered(action);
  if (!action || action->data().toString() != "showhugraph" || !tInfo) return;
  // A missing property and a null pointer both read as null here, and such an action leaves the
  // graph as it is.
  if (!action->property("objectpointer").value<QObject*>()) return;
  // Qt toggles a checkable action before it emits triggered, so isChecked already gives the state
  // the user asked for.
  tInfo->GetGraph()->visible = action->isChecked();
  Refresh(nullptr, 0);
}
