/*
 * Places, draws and drags an angle of three points, where point 0 is the vertex and points 1 and 2
 * are the arm ends. StartDrawing arms the item; the presses then move interactionMode and
 * placingPhase forward, while mouse moves drag the end being placed. Once placed, presses and
 * moves go to the inherited drag and hover handling. The angle is not stored: each draw measures
 * it from screen positions and writes it into the info box before that box is drawn.
 */
#include "TAngle.h"

#include <algorithm>
#include <cmath>

#include "MeasurementFormat.h"
#include "TImageType.h"
#include "TInfoBox.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

namespace {

constexpr double kHandleDiameter = 8;
constexpr int kArcBox = 30;
constexpr int kDashed = 2;

// Counter-clockwise on the screen from pointing right: screen y grows downward.
double ArmDirection(const double v[2], const double p[2]) {
  // The y difference is taken as vertex minus point to undo the downward axis: from (10, 10) a
  // point at (10, 0) lies above and gives 90. A point on the vertex gives 0.
  return std::atan2(v[1] - p[1], p[0] - v[0]) * 180 / vl::kPi;
}

// Whole degrees as Qt's sixteenths, saturated far outside any real angle.
int Sixteenths(double degrees) { return static_cast<int>(std::clamp(degrees, -1e6, 1e6) * 16); }

}  // namespace

TAngle::ScreenAngle TAngle::MeasureOnScreen(const double v[2], const double a[2],
                                            const double b[2]) {
  ScreenAngle angle;
  angle.first = ArmDirection(v, a);
  angle.second = ArmDirection(v, b);
  angle.turn = angle.second - angle.first;
  // Arms at 170 and -170 give -340, hence a turn of 20. Swapped, they give 340, shown as 20 too,
  // and the arc again starts at 170.
  if (angle.turn < 0) angle.turn += 360;
  angle.shown = angle.turn <= 180 ? angle.turn : 360 - angle.turn;
  // Arcs run counter-clockwise from their start; above a half turn the shorter way leads from B to
  // A, so B is the start.
  angle.arcStart = static_cast<int>(std::floor(angle.turn > 180 ? angle.second : angle.first));
  return angle;
}

void TAngle::DrawAngleArcs(TWidget2D* widget, const double vertex[3], const double a[3],
                           const double b[3], const QColor& colour, TInfoBox* box) {
  if (!widget) return;
  widget->ProjectToCPR(vertex);
  double v[2];
  double pa[2];
  double pb[2];
  widget->WorldToScreen(vertex, v);
  widget->WorldToScreen(a, pa);
  widget->WorldToScreen(b, pb);
  const ScreenAngle angle = MeasureOnScreen(v, pa, pb);
  if (box) box->SetLine(FormatDegrees(angle.shown), 0);

  // Centres the 30 pixel box on the vertex, so x 100 gives left 85. The clamp keeps far-off
  // positions within int before the cast.
  const int left = static_cast<int>(std::clamp(v[0] - kArcBox / 2, -1e9, 1e9));
  const int top = static_cast<int>(std::clamp(v[1] - kArcBox / 2, -1e9, 1e9));
  const int start = Sixteenths(angle.arcStart);
  // The second arc covers the first, so half of it is drawn twice.
  widget->DrawArc(left, top, kArcBox, kArcBox, start, Sixteenths(std::floor(angle.shown * 0.5)),
                  colour);
  widget->DrawArc(left, top, kArcBox, kArcBox, start, Sixteenths(std::floor(angle.shown)), colour);
}

QString TAngle::StatusText(int code) {
  switch (code) {
    case 0:
      return QObject::tr("Idle");
    case 1:
      return QObject::tr("Moving Point");
    case 2:
      return QObject::tr("Click to move angle point");
    case 3:
      return QObject::tr("Moving Info");
    case 4:
      return QObject::tr("Click to move the Info position");
    case kModePlacing:
      return QObject::tr("Click to define the Side of the angle.");
    default:
      return QString();
  }
}

TAngle::TAngle() {
  type = _ANGLE;
  pointCapacity = 3;
  // Named with its class because a virtual call from a constructor would not reach an override in
  // a derived class anyway.
  TAngle::Reset();
}

TAngle::~TAngle() = default;

void TAngle::Reset() {
  type = _ANGLE;
  pointCapacity = 3;
  TItem2D::Reset();
  AllocateAllPoints();
  placingPhase = 1;
}

void TAngle::StartDrawing() { interactionMode = kModeDrawing; }

void TAngle::FinishDrawing() {
  // The base finish comes first, so directly connected slots of angleFinish run after it is done.
  TItem2D::FinishDrawing();
  emit angleFinish(static_cast<TObjectType>(type));
}

void TAngle::SetSelected(int value) { SetSelectedInColour(value); }

void TAngle::ShowStatusText(int code) {
  ShowStatusMessage(StatusText(code));
}

void TAngle::Draw(TWidget2D* widget, TPresenterWindow*) {
  // Fewer than three points would make the fixed indices below invalid.
  if (!widget || pointCount < 3 || !IsShownIn(widget)) return;
  const double* vertex = points[0].data();
  const double* first = points[1].data();
  const double* second = points[2].data();

  DrawDisc(widget, vertex, kHandleDiameter, color);
  DrawDisc(widget, first, kHandleDiameter, color);
  widget->DrawThinLine(vertex, first, color);
  widget->DrawThinLine(vertex, second, color);
  DrawDisc(widget, second, kHandleDiameter, color);

  if (tInfo) {
    tInfo->SetFont(PlannerServices().GetViewTextFont());
    double anchor[3];
    tInfo->GetAnchor(anchor);
    widget->DrawTranslucentLine(vertex, anchor, Qt::white, kDashed);
    DrawAngleArcs(widget, vertex, first, second, color, tInfo.get());
    tInfo->Draw(widget);
  }
}

int TAngle::MousePress(QMouseEvent* event, TWidget2D* widget) {
  double pos[2];
  TakePressPosition(event, pos);

  if (interactionMode == kModeDrawing) {
    for (int i = 0; i < 3; ++i) SetPoint(pos, widget, i);
    placingPhase = 1;
    interactionMode = kModePlacing;
    tInfo->SetAnchor(points[0].data());
    RefreshIn(widget);
    return 1;
  }
  if (interactionMode == kModePlacing && placingPhase == 1) {
    SetPoint(pos, widget, 1);
    // The second arm starts on top of the first, an angle of 0, until the mouse moves.
    SetPoint(pos, widget, 2);
    placingPhase = 2;
    tInfo->SetAnchor(points[0].data());
    RefreshIn(widget);
    return 1;
  }
  if (interactionMode == kModePlacing && placingPhase == 2) {
    SetPoint(pos, widget, 2);
    // Set before FinishDrawing, so slots of angleFinish already read phase 3.
    placingPhase = 3;
    FinishDrawing();
    RefreshIn(widget);
    return 0;
  }

  return StartDrag(FindPoint(pos, widget), widget);
}

int TAngle::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  double pos[2];
  TakeMovePosition(event, pos);

  if (interactionMode == kModePlacing) {
    // The phase doubles as the index of the point that follows the mouse; the range check keeps
    // phase 3 from addressing a fourth point. During phase 1, point 2 stays on the vertex.
    if (placingPhase >= 1 && placingPhase <= 2) SetPoint(pos, widget, placingPhase);
    ShowStatusText(kModePlacing);
    SetArrowCursor(widget);
    RefreshIn(widget);
    return 1;
  }
  if (interactionMode == kModeMovePoint) return DragActivePoint(pos, widget);
  if (interactionMode == kModeMoveInfo) return DragInfoBox(pos, widget);
  return Hover(pos, widget);
}

int TAngle::MouseUp(QMouseEvent*, TWidget2D*) { return EndDrag(); }
