// TImplant: the mouse in the 2D views.  The hotspot moves the implant, the rotate handles (the
// ring of surface objects) turn it, CTRL moves a surface object's centre of rotation, the info box
// is dragged; hovering unfolds the navigation buttons around the hotspot.  Every drag is one undo
// step.  GUI thread only.

#include "TImplant.h"

#include "ImplantMath.h"
#include "PlaneFunctions.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TImageType.h"
#include "TImplantVTK.h"
#include "TInfoBox.h"
#include "TItem3DCollection.h"
#include "TNaviButtonsControl.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow2D.h"
#include "TWidget2D.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>

#include <cmath>

namespace {

// The layout whose views keep the selection where it is after a move.
constexpr int kLineLayout = 19;

// Loads the picture from disk at each call, relative to the executable's folder. If it cannot be
// read, a plain cross stands in, so a rotation still has its own cursor.
QCursor RotateCursor() {
  const QPixmap picture(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/cursors/CURSOR-03a.png"));
  if (picture.isNull()) return QCursor(Qt::CrossCursor);
  // The hot spot is the middle of the picture, so the pointer position used for turning lies at
  // its centre.
  return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

// The modifiers of the event being handled, for the hit tests it makes; cleared afterwards so
// that a later hit test from outside reads the keyboard instead.
class ModifierScope {
 public:
  // Holds a reference to the slot, which must outlive the scope. A null event counts as no
  // modifiers.
  ModifierScope(int& slot, const QMouseEvent* event) : slot(slot) {
    slot = event ? static_cast<int>(event->modifiers()) : 0;
  }
  // Sets 0 and does not bring back an earlier value, so a scope nested inside another on the same
  // slot would leave the outer one without its modifiers.
  ~ModifierScope() { slot = 0; }
  // The destructor of a copy would clear the slot while the handler is still using it.
  ModifierScope(const ModifierScope&) = delete;
  ModifierScope& operator=(const ModifierScope&) = delete;

 private:
  int& slot;
};

// Works on a copy because ProjectToCPR changes its argument in place; the caller's world point
// must stay as it is.
void ScreenPoint(TWidget2D* view, const double world[3], double out[2]) {
  double p[3] = {world[0], world[1], world[2]};
  view->ProjectToCPR(p);
  view->WorldToScreen(p, out);
}

// The cast yields null when there is no coronal window or it is of another class, and then nothing
// is reset.
void ResetCoronalSlider() {
  if (auto* coronal = qobject_cast<TPresenterWindow2D*>(PlannerServices().GetPresenterWindow(CORONAL, 1)))
    coronal->resetImplantLayoutSlider(0);
}

}  // namespace

// The pointer goes with the implant when the views re-centre on it: to its hotspot, which is the
// middle of the view when the view panned to it and stays under the pointer when it did not (not
// in panoramic views, whose implant does not come to the middle).
void TImplant::PointerToHotspot(TWidget2D* view) {
  if (!view || view->GetImageType() == CPR) return;
  double h[2];
  // Leaves the pointer alone when the hotspot has no screen position or lies outside the view,
  // since moving there would take the pointer out of the widget.
  if (!GetHotspotScreenPosition(h, view) || !view->rect().contains(QPoint(qRound(h[0]), qRound(h[1])))) return;
  QCursor::setPos(view->mapToGlobal(QPoint(qRound(h[0]), qRound(h[1]))));
}

// Joins the modifiers of the running event with the live keyboard state, so CTRL counts if either
// reports it. Outside an event the slot is 0 and the keyboard alone decides.
bool TImplant::IsControlHeld() const {
  const int held = eventModifiers | static_cast<int>(QGuiApplication::keyboardModifiers());
  return (held & Qt::ControlModifier) != 0;
}

// Tells what lies under a widget position. The tests run in order of priority and the first match
// wins, so moving a test changes which target is grabbed where several overlap.
int TImplant::FindPoint(const double pos[2], TWidget2D* widget) {
  if (!enabled || !visible || !body || !widget || widget->GetImageType() == IMAGE_3D) return kNoHit;
  // Without a section of the body in this view there is nothing to grab, not even the info box.
  if (!body->GetViewSection(widget)) return kNoHit;
  const auto near = [this, pos](const double s[2]) { return IsWithinPickDistance(s, pos) != 0; };
  const auto onInfo = [this, pos, widget] {
    return (infoVisible || boneDensityFlag) && tInfo && tInfo->HitTest(pos[0], pos[1], widget);
  };
  // Implants: the hotspot beats the two handles, the handles beat the unfolded buttons, and the
  // info box comes last. CTRL plays no part here.
  if (implantType == 0) {
    double h[2], a[3], b[3], sa[2], sb[2];
    GetHotspotScreenPosition(h, widget);
    GetRotateHandlePoints(a, b, 1);
    ScreenPoint(widget, a, sa);
    ScreenPoint(widget, b, sb);
    if (near(h)) return kHitHotspot;
    if (near(sa)) return kHitRotateA;
    if (near(sb)) return kHitRotateB;
    if (naviButtons && naviButtons->HitTest(pos, h, widget)) return kHitNaviButtons;
    if (onInfo()) return kInfoBoxHit;
    return kNoHit;
  }
  if (subType != _MESH_OBJECT && implantType != 1) return kNoHit;
  const bool ctrl = IsControlHeld();
  double h[2], c[2];
  GetHotspotScreenPosition(h, widget);
  GetPivotScreenPosition(c, widget);
  // With CTRL the pivot goes before the hotspot, so it can still be picked up when both lie on the
  // same spot; without CTRL the hotspot wins there.
  if (ctrl && near(c)) return kHitPivotCtrl;
  if (near(h)) return kHitHotspot;
  // From here on CTRL is not held: with it, each point away from pivot and hotspot gives this
  // code, which a press takes as the start of a rotation.
  if (ctrl) return kHitCtrlElsewhere;
  double ring[2];
  if (selected && GetRotationRingSize(ring, widget)) {
    // The ring size projects the pivot into the view's surface and keeps it there.
    double centre[2];
    widget->WorldToScreen(rotationPivot, centre);
    const double r = std::hypot(pos[0] - centre[0], pos[1] - centre[1]);
    // The ring values are diameters, hence the halves. With 80 and 100, a pointer 45 pixels from
    // the centre hits, while 40 or 50 exactly does not.
    if (ring[0] / 2 < r && r < ring[1] / 2) return kHitRotateA;
  }
  if (onInfo()) return kInfoBoxHit;
  // The pivot without CTRL only serves the hover hint; a press on it falls to the default case and
  // starts no drag.
  if (near(c)) return kHitPivot;
  return kNoHit;
}

// Picks the drag mode from what lies under the pointer; MouseMove then works by that mode and
// MouseUp ends it. Returns 1 when the press was used by the implant.
int TImplant::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  ModifierScope scope(eventModifiers, event);
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  mousePosition[0] = dragStart[0] = pos[0];
  mousePosition[1] = dragStart[1] = pos[1];
  TPlannerServices& services = PlannerServices();

  if (interactionMode == kStateFirstClick) {
    // The z axis stays as the direction when there is no collection to supply the default one.
    double world[3], direction[3] = {0, 0, 1};
    widget->ScreenToWorld(pos[0], pos[1], world);
    if (TItem3DCollection* collection = services.GetItem3DCollection())
      collection->GetDefaultImplantDirection(direction);
    PlaceAtPoint(world, direction);
    interactionMode = kModeIdle;
    return 0;
  }

  const bool right = event->button() == Qt::RightButton;
  const int code = FindPoint(pos, widget);
  switch (code) {
    case kHitRotateA:
    case kHitRotateB:
    case kHitCtrlElsewhere:
      widget->setCursor(RotateCursor());
      interactionMode = kStateRotate;
      pressPosition[0] = dragStart[0];
      pressPosition[1] = dragStart[1];
      rotationOriginSelector = code;
      StartRotateDrag(event->pos(), widget);
      return 1;
    case kHitHotspot: {
      if (right) break;
      // Must be read before SetSelected below, which would make every press look like one on a
      // selected implant.
      const bool wasSelected = selected != 0;
      if (selected && enabled) {
        interactionMode = kStateMove;
        rotationOriginSelector = kHitHotspot;
        // The step stays open over all the moves of the drag; MouseUp closes it through
        // dragStepOpen.
        undoIndex = services.StartUndoOperation(this, tr("Move Object"), 0);
        dragStepOpen = true;
        widget->setCursor(Qt::SizeAllCursor);
      }
      if (services.GetLayoutType() == kLineLayout) {
        SetSelected(1);
        return 1;
      }
      if (wasSelected) return 1;
      // The first press on an implant only selects it and brings the cross sections to it; the
      // next press moves it.
      TControl3DCollection* controls = services.GetViewControls();
      TCoordinateSystem* system = controls ? controls->GetCoordinateSystem(widget) : nullptr;
      SetSelected(1);
      if (system) {
        // The centre has to be set before the views are recentred on it, and the pointer follows
        // last because the hotspot's screen position depends on where the views have panned.
        system->SetCenter(this, widget);
        system->KeepCenterVisible(nullptr);
        system->RecenterViews();
      }
      PointerToHotspot(widget);
      ResetCoronalSlider();
      RedrawViews();
      return 1;
    }
    case kHitPivotCtrl:
      if (right) break;
      widget->setCursor(Qt::SizeAllCursor);
      rotationOriginSelector = kHitPivotCtrl;
      interactionMode = kStateMovePivot;
      undoIndex = services.StartUndoOperation(this, tr("Move Object"), 0);
      dragStepOpen = true;
      return 1;
    // No undo step is opened here, so MouseUp ends this mode without closing one.
    case kInfoBoxHit:
      widget->setCursor(Qt::ArrowCursor);
      interactionMode = kStateMoveInfo;
      return 1;
    case kHitNaviButtons:
      return 1;
    default:
      break;
  }
  // Reached by a press that misses and by a right press on the hotspot or the pivot. It also ends
  // kModePlacing.
  interactionMode = kModeIdle;
  return 0;
}

// Called on a press and again from MouseMove while the left button is not down, so it may run many
// times in one drag. Each run makes the given position the new starting point.
void TImplant::StartRotateDrag(const QPoint& position, TWidget2D* view) {
  mousePosition[0] = dragStart[0] = position.x();
  mousePosition[1] = dragStart[1] = position.y();
  if (!view) return;
  double h[2];
  if (naviButtons && GetHotspotScreenPosition(h, view) && naviButtons->HitTest(mousePosition, h, view)) return;
  view->setCursor(RotateCursor());
  interactionMode = kStateRotate;
  pressPosition[0] = dragStart[0];
  pressPosition[1] = dragStart[1];
  rotationOriginSelector = 1;
  // A rotation restarted within the same drag stays in the step already open.
  if (!dragStepOpen) {
    undoIndex = PlannerServices().StartUndoOperation(this, tr("Rotate Object"), 0);
    dragStepOpen = true;
  }
  RedrawViews();
}

// Modes that change the implant's place or angle leave the switch by break and share the steps at
// the end; the others return from within it.
int TImplant::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  ModifierScope scope(eventModifiers, event);
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  mousePosition[0] = pos[0];
  mousePosition[1] = pos[1];
  const bool surface = subType == _MESH_OBJECT || implantType == 1;
  double from[3], to[3];
  // dragStart is moved up after each handled move, so from and to span only the last step. A
  // pointer going 100, 104, 109 gives steps of 4 and 5, not 4 and 9.
  widget->ScreenToWorld(dragStart[0], dragStart[1], from);
  widget->ScreenToWorld(pos[0], pos[1], to);

  switch (interactionMode) {
    case kStateMove:
      if (naviButtons) naviButtons->Close();
      Move(widget, from, to);
      dragStart[0] = pos[0];
      dragStart[1] = pos[1];
      widget->setCursor(Qt::SizeAllCursor);
      ShowStatusText(kStateMove);
      break;
    case kStateMoveInfo:
      if (naviButtons) naviButtons->Close();
      if (tInfo) {
        // The offset is old minus new: a pointer going 5 pixels to the right passes -5.
        tInfo->MoveBy(static_cast<int>(dragStart[0] - pos[0]), static_cast<int>(dragStart[1] - pos[1]), widget);
      }
      dragStart[0] = pos[0];
      dragStart[1] = pos[1];
      ShowStatusText(kStateMoveInfo);
      RedrawViews();
      return 1;
    case kStateRotate: {
      if (naviButtons) naviButtons->Close();
      // Without the left button nothing turns; the start follows the pointer, so a later turn
      // begins from there and does not jump.
      if (!(event->buttons() & Qt::LeftButton)) {
        StartRotateDrag(event->pos(), widget);
        return 1;
      }
      double origin[3], normal[3];
      if (body && GetRotationOrigin(origin, rotationOriginSelector)) {
        // The origin is brought into the view's surface first, since the plane for both pointer
        // positions is laid through it.
        widget->ProjectToCPR(origin);
        widget->GetNormal(normal);
        // Both points go onto the plane through the origin at right angles to the view normal, so
        // that only the turn within the view is left between them.
        ProjectPointOnPlane(from, from, normal, origin);
        ProjectPointOnPlane(to, to, normal, origin);
        // Implants turn about the rotation origin drawn while they turn (the base of the
        // prosthetic axis for the handles), surface objects about their pivot.
        RotateImplantAboutPoint(from, to, normal, surface ? rotationPivot : origin);
      }
      dragStart[0] = pos[0];
      dragStart[1] = pos[1];
      widget->setCursor(RotateCursor());
      ShowStatusText(kStateRotate);
      break;
    }
    case kStateMovePivot:
      // Only the pivot moves. The body stays where it is, so this case returns without a collision
      // check.
      for (int i = 0; i < 3; ++i) rotationPivot[i] += to[i] - from[i];
      widget->setCursor(Qt::SizeAllCursor);
      ShowStatusText(kStateMovePivot);
      dragStart[0] = pos[0];
      dragStart[1] = pos[1];
      RedrawViews();
      return 1;
    case kModePlacing:
      SetPoint(pos, widget, 1);
      ShowStatusText(kModePlacing);
      RedrawViews();
      widget->setCursor(Qt::ArrowCursor);
      return 1;
    case kStateFirstClick:
      ShowStatusText(kStateFirstClick);
      widget->setCursor(Qt::ArrowCursor);
      return 1;
    case kModeIdle: {
      const int code = FindPoint(pos, widget);
      switch (code) {
        case kHitHotspot:
          widget->setCursor(enabled ? Qt::SizeAllCursor : Qt::ArrowCursor);
          ShowStatusText(kStateMove);
          HoverNaviButtons(pos, widget);
          return 1;
        case kHitPivotCtrl:
          ShowStatusText(kStateMovePivot);
          widget->setCursor(Qt::SizeAllCursor);
          return 1;
        case kHitNaviButtons:
          HoverNaviButtons(pos, widget);
          return 1;
        case kHitPivot:
          ShowStatusText(kStateHoldCtrl);
          widget->setCursor(Qt::SizeAllCursor);
          return 1;
        case kInfoBoxHit:
          widget->setCursor(Qt::ArrowCursor);
          ShowStatusText(kStateMoveInfo);
          return 1;
        // Left unhandled, with cursor and status text untouched, although a press here would start
        // a rotation.
        case kHitCtrlElsewhere:
          return 0;
        case kHitRotateA:
        case kHitRotateB:
          ShowStatusText(kStateRotate);
          widget->setCursor(RotateCursor());
          return 1;
        default:
          // Called even when nothing was hit, because this is what folds the buttons up once the
          // pointer has left them.
          return HoverNaviButtons(pos, widget) ? 1 : 0;
      }
    }
    default:
      return 0;
  }

  // A move or a rotation: the warnings follow silently, the view shows the new place, and the 3D
  // view's full-quality render waits until the drag ends.
  TPlannerServices& services = PlannerServices();
  if (TItem3DCollection* collection = services.GetItem3DCollection()) collection->CheckCollisions(this, 0);
  Refresh(widget, 0);
  services.Stop3DViewHighQualityTimer();
  return 1;
}

// Returns whether the pointer is on the buttons or the hotspot. It runs at hover moves, so it
// redraws only when something changes.
bool TImplant::HoverNaviButtons(const double pos[2], TWidget2D* view) {
  TNaviButtonsControl* control = naviButtons.get();
  if (!control) return false;
  if (!selected || !control->IsEnabled()) {
    // Buttons of an implant that may not show them leave every view.
    if (control->GetView()) {
      control->Close();
      // With the view cleared, this clean-up happens once and is skipped at the following moves.
      control->SetView(nullptr);
    }
    return false;
  }
  double h[2];
  if (!GetHotspotScreenPosition(h, view)) return false;
  // Buttons unfolded in another view answer only for the hotspot square there; the hotspot in
  // this view brings them here.
  const bool on = control->HitTest(pos, h, view);
  // The pointer is on the control, but it belongs to another view, or to none yet.
  const bool moved = on && control->GetView() != view;
  if (on == control->IsShown() && !moved) return on;
  // The view is switched before the buttons are shown, so they unfold in the view under the
  // pointer.
  if (moved) control->SetView(view);
  if (on) {
    control->SetShown(true);
  } else {
    control->Close();
  }
  Refresh(view, 0);
  return on;
}

int TImplant::MouseUp(QMouseEvent*, TWidget2D* widget) {
  TPlannerServices& services = PlannerServices();
  const auto closeStep = [this, &services] {
    // Ends a step only if one was opened, so undoIndex from an earlier drag is never closed twice.
    if (dragStepOpen) services.EndUndoOperation(undoIndex, 0);
    dragStepOpen = false;
    rotationOriginSelector = -1;
    interactionMode = kModeIdle;
  };
  const auto arrow = [widget] {
    if (widget) widget->setCursor(Qt::ArrowCursor);
  };
  switch (interactionMode) {
    case kStateMove:
      closeStep();
      arrow();
      // In kLineLayout the cross sections and the pointer stay, and the bone density is not
      // updated here.
      if (services.GetLayoutType() != kLineLayout) {
        CenterCrossSectionsOnObject(this, widget);
        PointerToHotspot(widget);
        if (boneDensityFlag) UpdateBoneDensity(1);
      }
      RedrawViews();
      RenderAfterInteraction();
      RefreshImplantMeasurement();
      return 0;
    case kStateRotate:
    case kStateMovePivot: {
      closeStep();
      // Unlike a move, a rotation recentres the cross sections only when they are set to follow
      // the implant.
      if (followCrossSections) CenterCrossSectionsOnObject(this, widget);
      if (boneDensityFlag) UpdateBoneDensity(1);
      RedrawViews();
      RenderAfterInteraction();
      arrow();
      if (TItem3DCollection* collection = services.GetItem3DCollection()) {
        // The parallel reference measures the others again from its new axis.
        if (warningFlag) {
          collection->SetMainImplant(this);
        } else {
          collection->CheckOrientationOnRelease(this);
        }
      }
      RefreshImplantMeasurement();
      return 0;
    }
    // Resets the mode by hand, as there is no undo step to close and the implant itself has not
    // changed.
    case kStateMoveInfo:
      rotationOriginSelector = -1;
      interactionMode = kModeIdle;
      arrow();
      return 0;
    case kModeIdle:
      arrow();
      return 0;
    // The mode is kept on purpose of the placement: a release does not end it, only a press does.
    case kModePlacing:
    case kStateFirstClick:
      arrow();
      return 1;
    default:
      return 0;
  }
}

// Shifts the implant by the difference of the two points, not to the pointer itself, so grabbing
// the hotspot off its middle causes no jump.
void TImplant::Move(TWidget2D*, const double from[3], const double to[3]) {
  if (!body) return;
  double origin[3];
  BodyCentre(origin);
  for (int i = 0; i < 3; ++i) {
    const double d = to[i] - from[i];
    origin[i] += d;
    // The pivot takes the same shift as the body; otherwise surface objects would turn about the
    // place they were dragged from.
    rotationPivot[i] += d;
  }
  SetPosition(origin);
  DropSliceCaches();
}

void TImplant::MoveTo(const double point[3]) {
  if (!body) return;
  double origin[3];
  BodyCentre(origin);
  // The pivot keeps its offset from the body, so the old centre must be read before SetPosition.
  // With the centre at 10, the target at 14 and the pivot at 12, the pivot goes to 16.
  for (int i = 0; i < 3; ++i) rotationPivot[i] += point[i] - origin[i];
  SetPosition(point);
  PlannerServices().UpdateObjectRow(this);
}

// Moves body and pivot by a distance in millimetres. The distance is negated below, so a positive
// value goes against the given direction.
void TImplant::MoveAlongAxis(const double direction[3], double mm, int followUp) {
  if (!body) return;
  const double s = implantmath::MmToModel(mm);
  double origin[3];
  BodyCentre(origin);
  implantmath::Along(origin, direction, -s, origin);
  implantmath::Along(rotationPivot, direction, -s, rotationPivot);
  SetPosition(origin);
  // With followUp 0 only the positions change; slice caches, rendering, cross sections, bone
  // density and collisions are then left to the caller.
  if (!followUp) return;
  DropSliceCaches();
  RenderAfterInteraction();
  if (followCrossSections) CenterCrossSectionsOnObject(this, nullptr);
  if (boneDensityFlag) UpdateBoneDensity(1);
  if (TItem3DCollection* collection = PlannerServices().GetItem3DCollection()) collection->CheckCollisions(this, 0);
}

// The state here only selects a text and need not be the current mode: hovering passes the mode a
// press would lead to, and kStateHoldCtrl is just a hint.
void TImplant::ShowStatusText(int state) {
  QString text;
  switch (state) {
    case kStateMove:
      text = subType == _MESH_OBJECT ? tr("Move Object or Hold CTRL to Move Center of Rotation") : tr("Move Object");
      break;
    case kStateMoveInfo:
      text = tr("Move Implant Info");
      break;
    case kStateRotate:
      text = tr("Rotate Object");
      break;
    case kStateMovePivot:
      text = tr("Move center of rotation");
      break;
    case kStateHoldCtrl:
      text = tr("Hold CTRL to move center of rotation");
      break;
    case kModePlacing:
      text = tr("Select Bottom of the Implant");
      break;
    case kStateFirstClick:
      text = tr("Select Implant position");
      break;
    default:
      // An unlisted state keeps the message already shown instead of blanking it.
      return;
  }
  PlannerServices().ShowStatusMessage(text);
}
