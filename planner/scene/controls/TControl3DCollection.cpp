/*
 * Creates the view controls, finds them by kind and routes the mouse of a 2D view to one of them.
 * GetControl searches the table afresh on each call, and GetCoordinateSystem and GetMouseTarget
 * build on it, so switching a control on or off changes their answer at once. The press and
 * default handlers choose a control, keep it in activeItem and hand it the event; while activeItem
 * is set, no new choice is made. The switching and window operations look up their control and
 * pass the call on.
 */
#include "TControl3DCollection.h"

#include "TCPRCrossIndicator.h"
#include "TCPRMIPIndicator.h"
#include "TClippPlanes.h"
#include "TContrastControl.h"
#include "TControl3D.h"
#include "TCoordinateSystem.h"
#include "TCrossIndicator.h"
#include "TDentalCoordinate.h"
#include "TExportCrossIndicator.h"
#include "TMIPIndicator.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TSimpleLogger.h"
#include "TViewServices.h"
#include "TWidget2D.h"
#include "TWizardControl.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// The pane is the view's direct parent. A null view, or a parent that is absent or of another
// class, gives null, which callers pass on to HasView.
TPresenterWindow* PaneOf(QWidget* view) {
  return view ? qobject_cast<TPresenterWindow*>(view->parentWidget()) : nullptr;
}

}  // namespace

TControl3DCollection::TControl3DCollection() = default;

TControl3DCollection::~TControl3DCollection() = default;

TObject3D* TControl3DCollection::AddObject(TObjectType type, int subType) {
  // Logged before the kind is checked, so a refused kind leaves a trace too.
  GlobalLog("TControl3DCollection::AddObject " + QString::number(type) + ", " + QString::number(subType));
  std::unique_ptr<TControl3D> control;
  QString prefix;
  switch (type) {
    case _CURSOR_CROSS:
      control = std::make_unique<TCoordinateSystem>();
      prefix = "CursorCross";
      break;
    case _CONTRAST_CONTROL:
      control = std::make_unique<TContrastControl>();
      prefix = "ContrastControl";
      break;
    case _DENTAL_CONTROL:
      control = std::make_unique<TDentalCoordinate>();
      prefix = "DentalControl";
      break;
    case _CLIPPING_PLANES:
      control = std::make_unique<TClippPlanes>();
      prefix = "Clipping Planes";
      break;
    case _MPR_MIP_INDICATOR:
      control = std::make_unique<TMIPIndicator>();
      prefix = "MPRMIPIndicator";
      break;
    case _CPR_MIP_INDICATOR:
      control = std::make_unique<TCPRMIPIndicator>();
      prefix = "CPRMIPIndicator";
      break;
    case _CROSS_SECTION_INDICATOR:
      control = std::make_unique<TCrossIndicator>();
      prefix = "CrossSectionIndicator";
      break;
    case _CPR_CROSS_SECTION_INDICATOR:
      control = std::make_unique<TCPRCrossIndicator>();
      prefix = "CPRCrossSectionIndicator";
      break;
    case _WIZARD_CONTROL:
      control = std::make_unique<TWizardControl>();
      prefix = "WizardControl";
      break;
    case _EXPORT_CROSS_SECTION_INDICATOR:
      control = std::make_unique<TExportCrossIndicator>();
      prefix = "ExportCrossSectionIndicator";
      break;
    default:
      return nullptr;
  }
  // Clipping planes count from 0, every other kind from 1.
  const int number = type == _CLIPPING_PLANES ? GetCount() : GetCount() + 1;
  // The raw pointer is taken before the move, which empties the unique_ptr. The number above is
  // also read before the append: with four items in the table, a new cross becomes CursorCross5
  // and new clipping planes become Clipping Planes4.
  TControl3D* added = control.get();
  // Ownership goes with the move. After a refusal the control may already be destroyed, so added
  // must not be used.
  if (!AppendItem(std::move(control))) return nullptr;
  added->SetName(prefix + QString::number(number));
  // GetControl(type, subType) tells two controls of these kinds apart by this value. For other
  // kinds the argument is dropped.
  if (type == _CURSOR_CROSS || type == _CLIPPING_PLANES) added->SetSubType(subType);
  added->SetEnabled(0);
  if (auto* frame = qobject_cast<TDentalCoordinate*>(added)) {
    // The cross-section indicator keeps the frame's tilt, and every control sees the change.
    connect(frame, &TDentalCoordinate::tiltChanged, this, [this](double tilt) {
      // Looked up each time the signal arrives, so the indicator may be added after the frame or
      // be missing.
      if (TControl3D* indicator = GetControl(_CPR_CROSS_SECTION_INDICATOR)) indicator->SetTilt(tilt);
      // The order matters: enabled controls are given 9 and then 0, so 0 is the last mode handed
      // out.
      SetDragModeAll(9);
      SetDragModeAll(0);
    });
  }
  return added;
}

// ---- lookup --------------------------------------------------------------------------------------

TControl3D* TControl3DCollection::GetControl(int type) const {
  // Table order decides between several controls of one kind. An item marked deleted still
  // occupies its place and is passed over, so a later one of the same kind can be found.
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    if (!item->IsDeleted() && item->GetType() == type) return qobject_cast<TControl3D*>(item);
  }
  return nullptr;
}

TControl3D* TControl3DCollection::GetControl(int type, int subType) const {
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    if (!item->IsDeleted() && item->GetType() == type && item->GetSubType() == subType)
      return qobject_cast<TControl3D*>(item);
  }
  return nullptr;
}

// The TMJ rule comes first and ignores the enabled state, so its result may be switched off, or
// null when there is no second cross. For example, in layout 11 a view whose pane the first cross
// lacks gets the cross with sub kind 28. A null view skips this rule and can only get an enabled
// control.
TCoordinateSystem* TControl3DCollection::GetCoordinateSystem(QWidget* view) {
  auto* cross = qobject_cast<TCoordinateSystem*>(GetControl(_CURSOR_CROSS));
  if (view && cross && cross->GetLayoutType() == kLayoutTMJ) {
    if (cross->HasView(PaneOf(view))) return cross;
    return qobject_cast<TCoordinateSystem*>(GetControl(_CURSOR_CROSS, kSecondSubType));
  }
  if (cross && cross->IsEnabled()) return cross;
  // The list order is the priority: with both enabled, the wizard control is returned.
  for (int type : {_WIZARD_CONTROL, _DENTAL_CONTROL}) {
    auto* system = qobject_cast<TCoordinateSystem*>(GetControl(type));
    if (system && system->IsEnabled()) return system;
  }
  return nullptr;
}

TControl3D* TControl3DCollection::GetMouseTarget(QWidget* view) {
  TControl3D* contrast = GetControl(_CONTRAST_CONTROL);
  // An enabled contrast control is returned for every view without asking HasView, so it hides the
  // coordinate system from this lookup.
  if (contrast && contrast->IsEnabled()) return contrast;
  // The TMJ rule may name a cross that is switched off; it does not take the mouse then.
  TCoordinateSystem* system = GetCoordinateSystem(view);
  return system && system->IsEnabled() ? system : nullptr;
}

// ---- mouse ---------------------------------------------------------------------------------------

TObject3DCollection* TControl3DCollection::Decide(int taken) {
  // Any nonzero answer keeps activeItem. A refusal clears it, so the next press chooses afresh,
  // and a caller that still needs the refused control must copy the pointer first.
  if (taken) return this;
  activeItem = nullptr;
  return nullptr;
}

TObject3DCollection* TControl3DCollection::ItemMouseMove(QMouseEvent* event, TWidget2D* widget) {
  previewDrawing = 0;
  // The active control gets the move whatever button is held. Its refusal returns null but leaves
  // it active, unlike in ItemDefaultMouseMove.
  if (activeItem) return activeItem->MouseMove(event, widget) ? this : nullptr;
  TPlannerServices& services = PlannerServices();
  // The flag is shared through the services. It is set below when a control takes the move, and
  // while it reads 1 no control is asked.
  if (services.GetMouseHandled() == 1 || !event || !widget) return nullptr;
  // An exact comparison: the left button alone stops here, while left and right together still
  // reach the loop.
  if (event->buttons() == Qt::LeftButton) return nullptr;
  TPresenterWindow* pane = PaneOf(widget);
  // By index: a control may change the table while it handles the move.
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* control = GetItem(i);
    if (control->IsDeleted() || !control->IsEnabled() || !control->HasView(pane)) continue;
    if (control->MouseMove(event, widget)) {
      services.SetMouseHandled(1);
      return this;
    }
  }
  return nullptr;
}

TObject3DCollection* TControl3DCollection::ItemMousePress(QMouseEvent* event, TWidget2D* widget, int) {
  if (!event) return nullptr;
  // This is the whole set of buttons held, not just the one that caused the press. Left and right
  // together match neither branch, so the press is refused and activeItem stays as it was.
  const Qt::MouseButtons held = event->buttons();
  const bool control = event->modifiers() & Qt::ControlModifier;
  if (held == Qt::LeftButton) {
    // A handle is tried before the mouse target, so it can be grabbed even while the contrast
    // control is on.
    if (!activeItem) activeItem = FindItemAt(event, widget);
    if (!activeItem) activeItem = GetMouseTarget(widget);
  } else if (held == Qt::RightButton && !control) {
    // No handle is searched for here. A right press with Control is refused and left to
    // ItemDefaultMousePress.
    if (!activeItem) activeItem = GetMouseTarget(widget);
  } else {
    return nullptr;
  }
  if (!activeItem) return nullptr;
  return Decide(activeItem->MousePress(event, widget));
}

TObject3DCollection* TControl3DCollection::ItemMouseUp(QMouseEvent* event, TWidget2D* widget, int) {
  // Decide does not fit here, because a release works the other way round: taken, it clears the
  // active control; refused, it keeps it.
  if (!activeItem || !activeItem->MouseUp(event, widget)) return nullptr;
  activeItem = nullptr;
  return this;
}

TObject3DCollection* TControl3DCollection::ItemDefaultMousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event) return nullptr;
  // Set only when this call does the switching on, so a contrast control that was already enabled
  // is not switched off below.
  TControl3D* enabledForThisDrag = nullptr;
  if (!activeItem) {
    const Qt::MouseButtons held = event->buttons();
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool middleWindowing = ViewServices().GetWLOnMiddleButton() != 0 && held == Qt::MiddleButton;
    // The right button is tested as a bit, so other buttons may be held with it. The middle button
    // must be the only one held, with or without Control.
    if ((control && (held & Qt::RightButton)) || middleWindowing) {
      if (TControl3D* contrast = GetControl(_CONTRAST_CONTROL)) {
        if (!contrast->IsEnabled()) enabledForThisDrag = contrast;
        contrast->SetEnabled(1);
        activeItem = contrast;
      }
    } else if (!control) {
      // With Control held and no windowing nothing is chosen, so Control with the left button
      // alone ends in null.
      activeItem = GetMouseTarget(widget);
    }
  }
  if (!activeItem) return nullptr;
  // Copied because Decide clears activeItem on a refusal, and the comparison below needs the
  // control that was asked.
  TObject3D* pressed = activeItem;
  TObject3DCollection* result = Decide(activeItem->DefaultMousePress(event, widget));
  // A contrast control switched on only for a drag that did not start must not stay on: it
  // would take every later press.
  if (!result && enabledForThisDrag && pressed == enabledForThisDrag) enabledForThisDrag->SetEnabled(0);
  return result;
}

TObject3DCollection* TControl3DCollection::ItemDefaultMouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!activeItem) activeItem = GetMouseTarget(widget);
  if (!activeItem) return nullptr;
  return Decide(activeItem->DefaultMouseMove(event, widget));
}

void TControl3DCollection::DrawAll(TWidget2D* widget) {
  // By index: a control may change the table while it draws.
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* control = GetItem(i);
    if (control->IsEnabled()) control->Draw(widget);
  }
}

int TControl3DCollection::MouseWheel(QWheelEvent* event, TWidget2D* widget) {
  // Asks for the coordinate system, not the mouse target, so the wheel still reaches it while the
  // contrast control is on.
  if (TCoordinateSystem* system = GetCoordinateSystem(widget)) system->MouseWheel(event, widget);
  return 0;
}

// ---- switching -----------------------------------------------------------------------------------

void TControl3DCollection::SetEnabledOf(TControl3D* control, bool on) {
  if (control) control->SetEnabled(on ? 1 : 0);
}

void TControl3DCollection::EnableCursorCross() {
  // Off before on, so this call does not leave both enabled in between.
  SetEnabledOf(GetControl(_DENTAL_CONTROL), false);
  SetEnabledOf(GetControl(_CURSOR_CROSS), true);
}

void TControl3DCollection::EnableDentalControl() {
  // The cross must go off, because GetCoordinateSystem prefers an enabled cross and would not
  // return the dental control.
  SetEnabledOf(GetControl(_CURSOR_CROSS), false);
  SetEnabledOf(GetControl(_DENTAL_CONTROL), true);
}

void TControl3DCollection::ContrastControlOn() {
  if (TControl3D* contrast = GetControl(_CONTRAST_CONTROL)) {
    contrast->SetEnabled(1);
    // The enabling for a single drag in ItemDefaultMousePress leaves this flag alone; only this
    // switch and its counterpart set it here.
    contrast->SetPersistent(1);
  }
}

void TControl3DCollection::ContrastControlOff() {
  if (TControl3D* contrast = GetControl(_CONTRAST_CONTROL)) {
    contrast->SetEnabled(0);
    contrast->SetPersistent(0);
  }
}

void TControl3DCollection::EnableClippingPlanes(bool on) {
  SetEnabledOf(GetControl(_CLIPPING_PLANES), on);
  // The lookup without a sub kind stops at the first match, so the second control needs its own.
  SetEnabledOf(GetControl(_CLIPPING_PLANES, kSecondSubType), on);
}

void TControl3DCollection::EnableMPRMIPIndicator(bool on) { SetEnabledOf(GetControl(_MPR_MIP_INDICATOR), on); }
void TControl3DCollection::EnableCPRMIPIndicator(bool on) { SetEnabledOf(GetControl(_CPR_MIP_INDICATOR), on); }
void TControl3DCollection::EnableCrossSectionIndicator(bool on) {
  SetEnabledOf(GetControl(_CROSS_SECTION_INDICATOR), on);
}
void TControl3DCollection::EnableCPRCrossSectionIndicator(bool on) {
  SetEnabledOf(GetControl(_CPR_CROSS_SECTION_INDICATOR), on);
}

void TControl3DCollection::SetDragModeAll(int mode) {
  for (int i = 0; i < GetCount(); ++i) {
    auto* control = qobject_cast<TControl3D*>(GetItem(i));
    // Disabled controls are skipped and keep their mode, so one enabled later has missed the modes
    // sent before.
    if (control && control->IsEnabled()) control->SetDragMode(mode);
  }
}

void TControl3DCollection::HideCPRButtons() {
  if (auto* frame = qobject_cast<TDentalCoordinate*>(GetControl(_DENTAL_CONTROL))) frame->HideCPRButtons();
}

// ---- the coordinate system and the window --------------------------------------------------------

void TControl3DCollection::ResetCoordinates() {
  if (TCoordinateSystem* system = GetCoordinateSystem(nullptr)) {
    // The reset comes first so that the update works from the new planes.
    system->ResetCoordinates(1);
    system->UpdateViewWidgets();
  }
}

void TControl3DCollection::RotateOtherViews(double angle, TWidget2D* widget) {
  // Looked up by kind and not through GetCoordinateSystem, so the cross is turned even while it is
  // disabled.
  if (auto* cross = qobject_cast<TCoordinateSystem*>(GetControl(_CURSOR_CROSS))) {
    cross->RotateOtherViews(angle, widget);
    cross->UpdateViewWidgets();
  }
}

void TControl3DCollection::SetContrast(double width, double level) {
  if (auto* contrast = qobject_cast<TContrastControl*>(GetControl(_CONTRAST_CONTROL))) {
    contrast->ApplyContrast(width, level, 0);
    contrast->UpdateViewWidgets();
  }
}
