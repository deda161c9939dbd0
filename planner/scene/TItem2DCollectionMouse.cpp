// TItem2DCollection: the mouse of the 2D views and drawing.

#include <QMouseEvent>

#include "TImageType.h"
#include "TItem2DCollection.h"
#include "TObject3D.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"

namespace {

// The kind a creation mode makes; _NO_OBJECT for a mode that creates nothing.
TObjectType KindOfMode(int mode) {
  switch (mode) {
    case TItem2DCollection::kModeAnnotation:
      return _ANNOTATION;
    case TItem2DCollection::kModeDistance:
      return _DISTANCE;
    case TItem2DCollection::kModeAngle:
      return _ANGLE;
    case TItem2DCollection::kModePolygon:
      return _POLYGON;
    case TObject3DCollection::kModeSculptingPolygon:
      return _SCULPTING_POLYGON;
    case TObject3DCollection::kModeSculptingBrush:
      return _SCULPTING_BRUSH;
    default:
      return _NO_OBJECT;
  }
}

}  // namespace

TObject3DCollection* TItem2DCollection::ItemMousePress(QMouseEvent* event, TWidget2D* widget, int) {
  if (!event || !widget) return nullptr;
  // The spacer gets every press while it is active, whatever the mode.
  if (!activeItem || activeItem->GetType() != _SPACER) {
    if (!activeItem && mode == 0) activeItem = FindItemAt(event, widget);

    if (event->button() == Qt::RightButton && activeItem && mode == 0) {
      if (activeItem->ContextMenuEvent(event, widget) != 0) AskDeleteItem(activeItem, widget);
      return this;
    }

    if (activeItem) {
      if (activeItem->MousePress(event, widget)) return this;
      if (activeItem->GetType() == _SCULPTING_POLYGON) {
        // Only a press with the middle button held finishes sculpting; otherwise the polygon
        // stays active.
        if (!(event->buttons() & Qt::MiddleButton)) return this;
        PlannerServices().FinishSculpting();
      }
      ClearMode();
      return this;
    }

    const TObjectType kind = KindOfMode(mode);
    if (kind == _NO_OBJECT) return nullptr;
    // Sculpting is drawn in the 3D view only; elsewhere the press is taken and does nothing.
    if ((kind == _SCULPTING_POLYGON || kind == _SCULPTING_BRUSH) &&
        widget->GetImageType() != IMAGE_3D) {
      return this;
    }
    TObject3D* item = AddObject(kind, 0);
    if (!item) {
      // Refused (full collection, with its message) or a kind not made here: the mode ends, so
      // that the next clicks do not repeat it.
      ClearMode();
      return this;
    }
    activeItem = item;
    AdoptOwnerWidget(item, widget);
    item->AddView(WindowOf(widget));
    item->StartDrawing();
  }
  activeItem->MousePress(event, widget);
  return this;
}

TObject3DCollection* TItem2DCollection::ItemMouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (TObject3DCollection* taken = TObject3DCollection::ItemMouseMove(event, widget)) return taken;
  QString hint;
  switch (mode) {
    case kModeDistance:
      hint = tr("Click to define the Start Point of the distance measurement.");
      break;
    case kModeAngle:
      hint = tr("Click to define the vertex of the Angle");
      break;
    case kModeAnnotation:
      hint = tr("Click to define the Start of the annotation arrow.");
      break;
    case kModePolygon:
      hint =
          tr("Use left click to define the Surface (hold SHIFT key for freehand mode). Press "
             "Surface button to finish drawing!");
      break;
    default:
      return nullptr;
  }
  PlannerServices().ShowStatusMessage(hint);
  return this;
}

TObject3DCollection* TItem2DCollection::ItemMouseUp(QMouseEvent* event, TWidget2D* widget, int) {
  if (activeItem && activeItem->MouseUp(event, widget) == 0) activeItem = nullptr;
  return nullptr;
}

void TItem2DCollection::DrawAll(TWidget2D* widget) {
  TPresenterWindow* window = WindowOf(widget);
  if (!window) return;
  // By index: an item may change the table while it draws.
  for (int i = 0; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    if (item->HasView(window)) item->Draw(widget, window);
  }
}
