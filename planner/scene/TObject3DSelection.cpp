/*
 * Holds a group of scene objects and moves them together, either by a mouse drag or in steps
 * through arrow buttons. Members are weak pointers, so objects destroyed elsewhere drop out, and
 * the mouse and button handlers do nothing with fewer than two live ones. A drag runs through
 * MousePress, MouseMove and MouseUp, with interactionMode carrying the state between them. While
 * hovering, MouseMove brings up the buttons near the group's screen centre and records their view,
 * which naviButtonPressed later needs to choose its axes. The world centre is averaged from the
 * implants when membership is toggled, then shifted along with the moves.
 */
#include "TObject3DSelection.h"

#include "PlannerGlobals.h"
#include "T2DProvider.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TItemNaviButtons.h"
#include "TNaviButtons.h"
#include "TNaviButtonsControl.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>
#include <memory>

namespace {

// Without raw data there is no scale to apply, so the millimetre value is returned unchanged.
double MmToModel(double mm) { return xRawDataGlobal ? xRawDataGlobal->MmToModel(mm) : mm; }

}  // namespace

TObject3DSelection::TObject3DSelection() { TObject3DSelection::Reset(); }

TObject3DSelection::~TObject3DSelection() { members.clear(); }

void TObject3DSelection::Reset() {
  TItem3D::Reset();
  // Set after the base Reset, so it replaces whatever type the base leaves behind.
  type = _SELECTION;
  // The group's own step buttons: the arrows shift every member.
  auto buttons = std::make_unique<TItemNaviButtons>();
  // Must come before the std::move below, which leaves the local pointer null.
  connect(buttons->GetButtons(), &TNaviButtons::naviButtonSignal, this, &TObject3DSelection::naviButtonPressed);
  SetNaviButtons(std::move(buttons));
}

void TObject3DSelection::Draw(TWidget2D* widget, TPresenterWindow*) {
  auto* control = dynamic_cast<TItemNaviButtons*>(GetNaviButtons());
  if (!control || !widget) return;
  TNaviButtons* buttons = control->GetButtons();
  // The buttons are built on the first draw that needs them, not in Reset.
  if (!buttons->IsBuilt()) buttons->Build();
  // A member may have been destroyed since the last draw, so the count is checked again here and
  // buttons still showing are closed.
  if (GetMemberCount() < 2 || !control->IsEnabled()) {
    if (control->IsShown()) control->Close();
    return;
  }
  // The arrows around the group's centre, in the view the mouse showed them in.
  double centre[2] = {0, 0};
  GetScreenCentre(centre, widget);
  buttons->Place(widget, QPointF(centre[0], centre[1]), false, false, true, true);
}

// ---- membership ----------------------------------------------------------------------------

void TObject3DSelection::Prune() { members.removeAll(QPointer<TObject3D>()); }

void TObject3DSelection::Toggle(TObject3D* object) {
  if (!object) return;
  // Dead entries are dropped before the lookup, so the list does not gather null pointers as
  // objects come and go.
  Prune();
  const int index = IndexOf(object);
  if (index >= 0) {
    members.removeAt(index);
  } else {
    members.append(object);
  }
  UpdateCentre();
}

// Empties the group and hides its buttons; the stored centre keeps its last value.
void TObject3DSelection::Clear() {
  members.clear();
  if (naviButtons && naviButtons->IsShown()) naviButtons->MarkHidden();
}

int TObject3DSelection::IndexOf(TObject3D* object) const {
  // A dead member also reads as null, so without this test a null argument would match it. The
  // index counts dead entries as well, which is what removeAt needs.
  if (!object) return -1;
  for (int i = 0; i < members.size(); ++i) {
    if (members[i].data() == object) return i;
  }
  return -1;
}

int TObject3DSelection::GetMemberCount() const {
  int count = 0;
  // Counts live members only, so the result can be smaller than members.size().
  for (const QPointer<TObject3D>& member : members) count += member ? 1 : 0;
  return count;
}

// Returns a separate list, so a caller's loop is not disturbed if members changes meanwhile. The
// pointers in it are plain ones and should not be kept.
QList<TObject3D*> TObject3DSelection::GetMembers() const {
  QList<TObject3D*> live;
  for (const QPointer<TObject3D>& member : members) {
    if (member) live.append(member.data());
  }
  return live;
}

// ---- centre --------------------------------------------------------------------------------

void TObject3DSelection::UpdateCentre() {
  // With fewer than two members the previous centre stays in place.
  if (GetMemberCount() < 2) return;
  double sum[3] = {0, 0, 0};
  int count = 0;
  for (TObject3D* member : GetMembers()) {
    auto* implant = dynamic_cast<TImplant*>(member);
    // Only implants count towards the centre: two with origins at x = 10 and x = 20 give 15,
    // whatever other objects are in the group.
    if (!implant) continue;
    double origin[3];
    implant->GetOrigin(origin);
    for (int c = 0; c < 3; ++c) sum[c] += origin[c];
    ++count;
  }
  if (count == 0) return;
  for (int c = 0; c < 3; ++c) centre[c] = sum[c] / count;
}

void TObject3DSelection::GetCentre(double out[3]) const {
  for (int c = 0; c < 3; ++c) out[c] = centre[c];
}

// Averages the implants' pixel positions in this view instead of projecting the stored centre.
// When there is nothing to average, out is left untouched, so callers set it to a start value
// first.
void TObject3DSelection::GetScreenCentre(double out[2], TWidget2D* view) {
  if (!view || GetMemberCount() < 2) return;
  double sum[2] = {0, 0};
  int count = 0;
  for (TObject3D* member : GetMembers()) {
    auto* implant = dynamic_cast<TImplant*>(member);
    if (!implant) continue;
    double screen[2];
    implant->GetScreenPosition(screen, view);
    sum[0] += screen[0];
    sum[1] += screen[1];
    ++count;
  }
  if (count == 0) return;
  out[0] = sum[0] / count;
  out[1] = sum[1] / count;
}

// ---- moves ---------------------------------------------------------------------------------

void TObject3DSelection::MoveBy(TWidget2D* widget, const double from[2], const double to[2]) {
  // Every member takes part in a drag, implant or not. Without a widget the members still get the
  // call, but the centre cannot follow because there is no pixel mapping.
  for (TObject3D* member : GetMembers()) member->MoveBy(widget, from, to);
  if (!widget) return;
  double a[3];
  double b[3];
  widget->ScreenToWorld(from[0], from[1], a);
  widget->ScreenToWorld(to[0], to[1], b);
  // Only the difference of the two mapped points is added, so a fixed offset in the mapping has no
  // effect.
  for (int c = 0; c < 3; ++c) centre[c] += b[c] - a[c];
}

void TObject3DSelection::MoveTo(const double point[3]) {
  for (TObject3D* member : GetMembers()) member->MoveTo(point);
}

void TObject3DSelection::TranslateAlong(const double direction[3], double distanceMm) {
  // A NaN or infinite distance would stay in the centre through every later move, so it is refused
  // before anything changes.
  if (!std::isfinite(distanceMm)) return;
  const double a = MmToModel(distanceMm);
  for (TObject3D* member : GetMembers()) {
    auto* implant = dynamic_cast<TImplant*>(member);
    // ShiftAlong is given the distance in millimetres, while the centre below is moved by the
    // converted value.
    if (implant) implant->ShiftAlong(direction, distanceMm, 1);
  }
  for (int c = 0; c < 3; ++c) centre[c] -= a * direction[c];
}

void TObject3DSelection::RenderView() {
  TRenderWindow* window = PlannerServices().GetRenderWindow();
  if (!window) return;
  // Uses the interactive render while a group mode is active and the full one otherwise, so the
  // caller must set interactionMode first.
  if (interactionMode == kModeMoveGroup || interactionMode == kModeRotate) {
    window->RenderInteractive();
  } else {
    window->Render();
  }
}

// ---- picking and the mouse -----------------------------------------------------------------

void TObject3DSelection::ShowStatusText(int mode) {
  const char* text = nullptr;
  // The macro only marks the text for translation; the lookup happens in translate() below, and
  // its context string must match the one used here. Other modes show nothing.
  if (mode == kModeMoveGroup) text = QT_TRANSLATE_NOOP("TObject3DSelection", "Move Selection");
  if (mode == kModeRotate) text = QT_TRANSLATE_NOOP("TObject3DSelection", "Rotate Selection");
  if (mode == kModeMoveCentre) {
    text = QT_TRANSLATE_NOOP("TObject3DSelection", "Move selection's center of rotation");
  }
  if (!text) return;
  PlannerServices().ShowStatusMessage(QCoreApplication::translate("TObject3DSelection", text));
}

int TObject3DSelection::FindPoint(const double pos[2], TWidget2D* widget) {
  if (GetMemberCount() < 2) return kNoHit;
  for (TObject3D* member : GetMembers()) {
    // Only a hit on a member's body counts for the group; any other hit code from a member is
    // passed over.
    if (member->FindPoint(pos, widget) == kMemberBodyHit) return kGroupHit;
  }
  return kNoHit;
}

int TObject3DSelection::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget || GetMemberCount() < 2) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  // Recorded even when the press misses the group; on a hit, dragStart is where the first MoveBy
  // begins.
  mousePosition[0] = dragStart[0] = pos[0];
  mousePosition[1] = dragStart[1] = pos[1];
  if (FindPoint(pos, widget) != kGroupHit) return 0;
  widget->setCursor(Qt::SizeAllCursor);
  interactionMode = kModeMoveGroup;
  return 1;
}

// During a drag the move is applied without a new hit test, so the group keeps following a pointer
// that has left it. Otherwise this is hovering: cursor, status text and buttons are updated.
int TObject3DSelection::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget || GetMemberCount() < 2) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  mousePosition[0] = pos[0];
  mousePosition[1] = pos[1];
  if (interactionMode == kModeMoveGroup) {
    if (naviButtons) naviButtons->MarkHidden();
    // Each event moves the group by the offset since the previous one. dragStart is advanced
    // straight afterwards; otherwise the distance already covered would be added again.
    MoveBy(widget, dragStart, pos);
    dragStart[0] = std::round(pos[0]);
    dragStart[1] = std::round(pos[1]);
    widget->setCursor(Qt::SizeAllCursor);
    ShowStatusText(kModeMoveGroup);
    Refresh(widget, 0);
    RenderView();
    return 1;
  }

  const bool onGroup = FindPoint(pos, widget) == kGroupHit;
  if (onGroup) {
    widget->setCursor(Qt::SizeAllCursor);
    ShowStatusText(kModeMoveGroup);
  }
  if (naviButtons && naviButtons->IsEnabled()) {
    double screenCentre[2] = {0, 0};
    GetScreenCentre(screenCentre, widget);
    const bool inArea = naviButtons->HitTest(pos, screenCentre, widget);
    // The group's centre need not lie on a member: coming near it brings the buttons up.
    if (inArea != naviButtons->IsShown()) {
      // Done only when the state changes, so hovering does not redraw the view on every event.
      // State and view are set before the draw that follows.
      naviButtons->SetShown(inArea);
      naviButtons->SetView(widget);
      widget->Draw(0);
    }
    if (!inArea) {
      naviButtons->Close();
      // With no view stored, naviButtonPressed ignores any further signal.
      naviButtons->SetView(nullptr);
    }
  }
  // Being near the buttons alone does not claim the move; only a member under the pointer does.
  return onGroup ? 1 : 0;
}

int TObject3DSelection::MouseUp(QMouseEvent*, TWidget2D* widget) {
  if (GetMemberCount() < 2) return 0;
  if (interactionMode == kModeMoveGroup) {
    // Goes idle before RenderView, which then picks the full render to replace the interactive
    // one.
    interactionMode = kModeIdle;
    if (widget) widget->setCursor(Qt::ArrowCursor);
    RenderView();
  }
  return 0;
}

// ---- navigation buttons --------------------------------------------------------------------

bool TObject3DSelection::GetNaviAxes(TWidget2D* view, double xAxis[3], double yAxis[3]) {
  if (!view) return false;
  const bool panoramic = view->GetImageType() == CPR;
  if (panoramic && view->GetPresenter() && view->GetProvider()) {
    // The axes of the panoramic sample under the group's centre.
    double screen[2] = {0, 0};
    GetScreenCentre(screen, view);
    double image[2];
    view->GetPresenter()->ScreenToImage(screen, image);
    // The sample must be selected before the axes are read below, so that they belong to the spot
    // under the group's centre.
    view->GetProvider()->SelectSampleAtImage(image);
  }
  view->GetXAxis(xAxis);
  view->GetYAxis(yAxis);
  if (panoramic) {
    // naviButtonPressed uses one set of signs for all views, so the panoramic axes are reversed
    // here.
    PointScale(xAxis, -1.0);
    PointScale(yAxis, -1.0);
  }
  return true;
}

void TObject3DSelection::naviButtonPressed(int role) {
  // The view is the one MouseMove stored when the buttons came up; without it there are no axes to
  // step along.
  TWidget2D* view = naviButtons ? naviButtons->GetView() : nullptr;
  if (!view || GetMemberCount() < 2) return;
  double xAxis[3];
  double yAxis[3];
  if (!GetNaviAxes(view, xAxis, yAxis)) return;
  const double step = naviButtons->GetStep();
  // TranslateAlong shifts against the direction: down and right move the group along +y and +x
  // of the view (its y axis points down the screen), up and left the other way.
  switch (role) {
    case TNaviButtons::kDown:
      // A step of 0.5 is passed as -0.5, and subtracting that along the y axis moves the group by
      // +0.5 mm.
      TranslateAlong(yAxis, -step);
      break;
    case TNaviButtons::kUp:
      TranslateAlong(yAxis, step);
      break;
    case TNaviButtons::kLeft:
      TranslateAlong(xAxis, step);
      break;
    case TNaviButtons::kRight:
      TranslateAlong(xAxis, -step);
      break;
    default:
      // An unknown role leaves before the refresh, since nothing has moved.
      return;
  }
  Refresh(nullptr, 0);
}
