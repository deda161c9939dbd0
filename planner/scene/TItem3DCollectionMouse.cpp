// TItem3DCollection: what the 2D views' mouse events do to the 3D items: deleting items or points
// on request, forwarding to the active item, and creating items by the interaction mode.

#include "TItem3DCollection.h"

#include "ConfirmDialog.h"
#include "ErrorReporting.h"
#include "TCPRCurve.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QMessageBox>
#include <QMouseEvent>

namespace {

// The layout in which a nerve's deletion is the nerve editor's own reset.
constexpr int kNerveEditingLayout = 17;
// The panoramic-curve drawing layout: deleting its last curve starts a new one.
constexpr int kCurveDrawingLayout = 16;
// The 3D layout the planner falls back to when the last panoramic curve goes.
constexpr int k3DLayout = 2;
// Hit-test answers DeleteWithConfirmation acts on.
constexpr int kHitBody = 1;
constexpr int kHitPoint = 2;

void WorldAt(const QMouseEvent* event, const TWidget2D* view, double world[3]) {
  view->ScreenToWorld(event->localPos().x(), event->localPos().y(), world);
}

bool Asks(const QString& text) {
  return ShowConfirmDialog(PlannerServices().GetMainWindow(), TItem3DCollection::tr("Delete"), text,
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool IsRealImplant(TObject3D* item) {
  if (!item || item->GetType() != _IMPLANT || item->IsDeleted()) return false;
  auto* implant = dynamic_cast<TImplant*>(item);
  return implant && implant->GetImplantType() == 0;
}

}  // namespace

void TItem3DCollection::RecheckAfterDeletion(TImplant* deleted) {
  // The implants the deleted one collided with lose their warning.  The deleted implant (kept
  // alive for undo, and no longer tested) is passed as the changed one, so the pairs that still
  // collide are counted again without their boxes popping up a second time.
  CheckCollisions(deleted, 1);
  PlannerServices().Draw(nullptr);
}

TObject3DCollection* TItem3DCollection::ItemMousePress(QMouseEvent* event, TWidget2D* widget,
                                                       int /*flag*/) {
  skippedReleases = 0;
  if (!event || !widget) return nullptr;
  const bool rightHeld = (event->buttons() & Qt::RightButton) != 0;
  if (widget->GetImageType() == IMAGE_3D || event->button() == Qt::MiddleButton ||
      ((event->modifiers() & Qt::ControlModifier) && rightHeld)) {
    return nullptr;
  }

  TPlannerServices& services = PlannerServices();
  if (!activeItem) activeItem = FindItemAt(event, widget);

  // Both buttons on an item: the active item, or the point of a curve under the cursor, goes.
  const bool bothHeld = rightHeld && (event->buttons() & Qt::LeftButton);
  if (activeItem && bothHeld && FindItemAt(event, widget)) {
    const int type = activeItem->GetType();
    if (type == _SPHERE_INDICATOR) return this;
    if (type != _CPR_CURVE && type != _NERVE) {
      if (Asks(tr("Do you want to delete this Object?"))) {
        TObject3D* doomed = activeItem;
        // The closing snapshot records the object as gone (objectCreated 1), so a redo deletes
        // it again; it is taken before the deletion, which may destroy the object.
        const int undo = services.StartUndoOperation(doomed, "Delete Object", 0);
        services.EndUndoOperation(undo, 1);
        const bool implant = IsRealImplant(doomed);
        DeleteItemByPointer(doomed);
        activeItem = nullptr;
        ClearMode();
        if (implant) RecheckAfterDeletion(static_cast<TImplant*>(doomed));
      }
      return this;
    }
    const int undo = services.StartUndoOperation(activeItem, "Delete Point", 0);
    activeItem->DeletePointAtMouse(event, widget);
    services.EndUndoOperation(undo, 0);
    // The two releases of the button pair belong to this deletion, not to the curve.
    skippedReleases = 2;
    return this;
  }

  if (activeItem && activeItem->GetType() != _SPHERE_INDICATOR &&
      services.GetLayoutType() != kNerveEditingLayout && event->button() == Qt::RightButton &&
      FindItemAt(event, widget)) {
    return DeleteWithConfirmation(activeItem, event, widget);
  }

  if (activeItem) {
    if (!activeItem->MousePress(event, widget)) {
      activeItem = nullptr;
      SetMode(0);
      return nullptr;
    }
    SelectItem(activeItem, 0);
    return this;
  }

  switch (mode) {
    case kModeCPRCurve: {
      TCPRCurve* curve = GetCurrentCPR();
      if (!curve) {
        CatchException(tr("There is no panoramic curve to draw: show or create one first."));
        return nullptr;
      }
      activeItem = curve;
      curve->MousePress(event, widget);
      break;
    }
    case kModeNerve: {
      TObject3D* nerve = AddObject(_NERVE, 0);
      if (!nerve) return nullptr;
      activeItem = nerve;
      nerve->MousePress(event, widget);
      break;
    }
    case kModeImplant: {
      if (widget->GetImageType() == AXIAL) {
        double point[3];
        WorldAt(event, widget, point);
        AddImplantAtPoint(point, nullptr);
        return this;
      }
      if (!placementPending) {
        placementStart[0] = event->localPos().x();
        placementStart[1] = event->localPos().y();
        placementView = widget;
        placementPending = true;
        // The pending implant shows at once and then follows the pointer (DrawPlacementGuide).
        previewPosition[0] = placementStart[0];
        previewPosition[1] = placementStart[1];
        services.Draw(WindowOf(widget));
        return this;
      }
      if (rightHeld) {
        placementPending = false;
        services.Draw(nullptr);
        return this;
      }
      double start[3];
      double current[3];
      // The start is in the pixels of the view that took the first click, which may be another
      // view of the pane than this one.
      auto* startView = qobject_cast<TWidget2D*>(placementView.data());
      (startView ? startView : widget)->ScreenToWorld(placementStart[0], placementStart[1], start);
      WorldAt(event, widget, current);
      double direction[3];
      PointSub(start, current, direction);
      const double length = Norm(direction);
      if (length > 1e-5) {
        PointScale(direction, 1.0 / length);
      } else {
        GetDefaultImplantDirection(direction);
      }
      AddImplantAtPoint(start, direction);
      return this;
    }
    case kModeThinSlab:
    case kModeFlyCamera: {
      TObject3D* control = AddObject(mode == kModeThinSlab ? _THIN_SLAB : _FLY_CAMERA, 0);
      if (!control) return nullptr;
      activeItem = control;
      control->MousePress(event, widget);
      SelectItem(control, 0);
      return this;
    }
    case kModeTooth: {
      if (pendingNames.isEmpty() || pendingIndex < 0 || pendingIndex >= pendingNames.size()) {
        // Nothing left to place: a click must not add a tooth without a name.
        pendingNames.clear();
        SetMode(0);
        return nullptr;
      }
      nextName = pendingNames.at(pendingIndex);
      double point[3];
      WorldAt(event, widget, point);
      AddToothAtPoint(point, nextName, false, false);
      if (pendingIndex < pendingNames.size() - 1) {
        ++pendingIndex;
      } else {
        pendingNames.clear();
        pendingIndex = 0;
      }
      return this;
    }
    case kModePin: {
      double point[3];
      WorldAt(event, widget, point);
      AddPinAtPoint(point);
      return this;
    }
    default:
      return nullptr;
  }

  // Modes 5 and 6: the curve or nerve being drawn is the selected item.
  if (activeItem) {
    activeItem->SetSelected(1);
    if (SelectItem(activeItem, 0)) services.Draw(nullptr);
  }
  return this;
}

TObject3DCollection* TItem3DCollection::ItemMouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (widget && widget->GetImageType() == IMAGE_3D) return nullptr;
  if (event && (event->modifiers() & Qt::ControlModifier) &&
      (event->buttons() & Qt::RightButton)) {
    return nullptr;
  }
  // The pending implant follows the pointer in the view of its first click only: the point is in
  // that view's pixels, and the other views of a pane show other sections.
  // A move over another view takes the event and leaves the pending implant where it is.
  if (mode == kModeImplant && placementPending && !activeItem && widget && widget != placementView.data()) {
    TPlannerServices& services = PlannerServices();
    if (services.GetMouseHandled() == 1) return nullptr;
    widget->setCursor(Qt::ArrowCursor);
    services.SetMouseHandled(1);
    return this;
  }
  return TObject3DCollection::ItemMouseMove(event, widget);
}

TObject3DCollection* TItem3DCollection::ItemMouseUp(QMouseEvent* event, TWidget2D* widget,
                                                    int /*flag*/) {
  if (!activeItem) return nullptr;
  TImplant* implant = IsRealImplant(activeItem) ? dynamic_cast<TImplant*>(activeItem) : nullptr;

  if (skippedReleases > 0) {
    --skippedReleases;
  } else {
    if (activeItem->MouseUp(event, widget)) return this;
    activeItem = nullptr;
  }

  // The release may have removed the implant; only one still in the table is touched.
  if (implant && IndexOf(implant) >= 0) {
    implant->SetDrillLength(0, 0);
    CheckCollisions(nullptr, 0);
  }
  return nullptr;
}

TObject3DCollection* TItem3DCollection::DeleteWithConfirmation(TObject3D* item, QMouseEvent* event,
                                                               TWidget2D* view) {
  if (!item || !event || !view || IndexOf(item) < 0) return this;
  view->ClearMouseState();
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  const int hit = item->HitTest(pos, view);
  if (hit != kHitBody && hit != kHitPoint) return this;

  TPlannerServices& services = PlannerServices();
  if (hit == kHitPoint && item->GetPointCount() != 1) {
    if (Asks(tr("Do you want to delete this point?"))) {
      const int undo = services.StartUndoOperation(item, "Delete Point", 0);
      item->DeletePointAtMouse(event, view);
      services.EndUndoOperation(undo, 0);
    }
    return this;
  }

  if (!Asks(tr("Do you want to delete this object?"))) {
    ClearMenuChoice(item->GetName());
    return this;
  }

  const int type = item->GetType();
  if (type == _NERVE) {
    if (services.GetLayoutType() == kNerveEditingLayout) {
      services.ResetNerve(true);
    } else {
      DeleteItemByPointer(item);
      ClearMode();
      services.Draw(nullptr);
    }
    return this;
  }

  if (type == _CPR_CURVE) {
    services.HidePanoramicShapeIndicator();
    // Only the current (the one visible) curve can be hit, so it is the one confirmed.
    item->FinishDrawing();
    DeleteItemByPointer(item);
    if (auto* next = dynamic_cast<TCPRCurve*>(FindItemOfType(_CPR_CURVE))) {
      SetCurrentCPR(next);
      ClearMode();
    } else if (services.GetLayoutType() != kCurveDrawingLayout) {
      services.SetLayoutType(k3DLayout);
      return this;
    } else {
      CreateCPRCurve(services.IsLowerJawButtonOn() ? "Mandible_CPR" : "Maxilla_CPR");
      SetMode(kModeCPRCurve);
    }
    services.Draw(nullptr);
    return this;
  }

  if (type == _IMPLANT || type == _TOOTH || type == _MESH_OBJECT || item->GetSubType() == _MESH_OBJECT) {
    const bool implant = IsRealImplant(item);
    const int undo = services.StartUndoOperation(item, "Delete Object", 0);
    services.EndUndoOperation(undo, 1);
    DeleteItemByPointer(item);
    services.RefreshImplantTable();
    ClearMode();
    if (implant) RecheckAfterDeletion(static_cast<TImplant*>(item));
    services.Draw(nullptr);
    return this;
  }

  // View controls and the remaining kinds are not deleted from a view.
  ClearMode();
  services.Draw(nullptr);
  return this;
}
