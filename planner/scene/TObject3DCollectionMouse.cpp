// TObject3DCollection: picking, the mouse dispatch shared by the subclasses, and drawing.

#include "TObject3DCollection.h"

#include "TImageType.h"
#include "TObject3D.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"

#include <QMouseEvent>

namespace {

// Both coordinates are rounded to whole pixels, so 10.4 becomes 10 and 10.5 becomes 11. Hit tests
// in FindItemAt and the placement preview both start from this position.
void RoundedPosition(const QMouseEvent* event, double out[2]) {
  out[0] = qRound(event->localPos().x());
  out[1] = qRound(event->localPos().y());
}

}  // namespace

// Takes the first match in table order, so where items overlap the one added earlier to the table
// wins. Any result other than kNoHit counts as a hit. The collection keeps ownership; the caller
// gets a plain pointer, or null.
TObject3D* TObject3DCollection::FindItemAt(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget || !widget->HasImage()) return nullptr;
  double pos[2];
  RoundedPosition(event, pos);
  TPresenterWindow* window = WindowOf(widget);
  for (const auto& item : items) {
    if (item->HasView(window) && item->IsShownIn(widget) &&
        item->FindPoint(pos, widget) != TObject3D::kNoHit) {
      return item.get();
    }
  }
  return nullptr;
}

TObject3DCollection* TObject3DCollection::ItemMouseMove(QMouseEvent* event, TWidget2D* widget) {
  // Cleared ahead of every return below, so a preview state cannot outlive the move that set it.
  previewDrawing = 0;
  previewWidget = nullptr;
  // The active item gets the move before the handled flag and the mode are looked at, and its
  // answer alone decides the result.
  if (activeItem) return activeItem->MouseMove(event, widget) ? this : nullptr;

  TPlannerServices& services = PlannerServices();
  // The flag is shared through the services: once it is set for this move, this collection leaves
  // the move alone.
  if (services.GetMouseHandled() == 1) return nullptr;
  if (!event || !widget) return nullptr;

  if (mode == kModeToothPlacement) {
    QString hint = tr("Click to Add Tooth");
    // An index outside the list is allowed and leaves the hint without a name.
    if (pendingIndex >= 0 && pendingIndex < pendingNames.size()) {
      hint += ": " + pendingNames.at(pendingIndex);
    }
    services.ShowStatusMessage(hint);
    widget->setCursor(Qt::ArrowCursor);
    services.SetMouseHandled(1);
  } else if (mode == kModeImplantPlacement) {
    // The 3D collection draws the placement line to the preview position during the second
    // redraw.
    widget->setCursor(Qt::ArrowCursor);
    services.SetMouseHandled(1);
    RoundedPosition(event, previewPosition);
    // Two redraws in a fixed order: the first runs with the preview off, the second with
    // previewDrawing and previewWidget set. Both must be set between the calls and reset after
    // them, or later redraws would draw the preview too.
    services.Draw(nullptr);
    previewDrawing = 1;
    previewWidget = widget;
    services.Draw(WindowOf(widget));
    previewDrawing = 0;
    previewWidget = nullptr;
  } else if (mode == 0 && event->buttons() != Qt::LeftButton) {
    TPresenterWindow* window = WindowOf(widget);
    for (const auto& item : items) {
      if (item->IsDeleted() || !item->HasView(window)) continue;
      if (item->MouseMove(event, widget)) {
        services.SetMouseHandled(1);
        break;
      }
    }
  }
  return services.GetMouseHandled() == 1 ? this : nullptr;
}

TObject3DCollection* TObject3DCollection::ItemMousePress(QMouseEvent*, TWidget2D*, int) {
  return nullptr;
}

TObject3DCollection* TObject3DCollection::ItemMouseUp(QMouseEvent* event, TWidget2D* widget, int) {
  // The item's own result is dropped: releasing the button reports null whether or not an item was
  // active.
  if (activeItem) activeItem->MouseUp(event, widget);
  return nullptr;
}

TObject3DCollection* TObject3DCollection::ItemDefaultMousePress(QMouseEvent*, TWidget2D*) {
  return nullptr;
}

TObject3DCollection* TObject3DCollection::ItemDefaultMouseMove(QMouseEvent*, TWidget2D*) {
  return nullptr;
}

void TObject3DCollection::DrawAll(TWidget2D* widget) {
  // By index: an item may change the table while it draws.
  for (int i = 0; i < GetCount(); ++i) items[static_cast<size_t>(i)]->Draw(widget);
}

TObject3D* TObject3DCollection::StartSculpting(QMouseEvent* event, TWidget2D* widget) {
  if (!widget || widget->GetImageType() != IMAGE_3D) return activeItem;
  TObjectType kind;
  if (mode == kModeSculptingPolygon) {
    kind = _SCULPTING_POLYGON;
  } else if (mode == kModeSculptingBrush) {
    kind = _SCULPTING_BRUSH;
  } else {
    return activeItem;
  }
  if (TObject3D* item = AddObject(kind, 0)) {
    // The item is made active and given its widget and view before StartDrawing. A brush also
    // receives the press that created it, so its stroke begins at this click.
    activeItem = item;
    AdoptOwnerWidget(item, widget);
    item->AddView(WindowOf(widget));
    item->StartDrawing();
    if (kind == _SCULPTING_BRUSH) item->MousePress(event, widget);
  }
  // Reached in both sculpting modes even if AddObject returned null, so the view still gets its
  // default press and the keyboard focus.
  widget->DefaultMousePress(event);
  widget->setFocus();
  return activeItem;
}
