/*
 * Builds the 2D items of a plan by kind, numbers their names, and passes their finish signals and
 * the views' mouse events on. AddObject is the centre: it makes the item, connects its finish
 * signal to ItemFinish, names it from the kind's counter and gives it to the base table through
 * AppendItem. The counter and the active item change only once the table has accepted it. The
 * loading flag, set around the reading of a project section, makes AddObject count unknown kinds
 * and leave the listing of names to the loader.
 */
#include "TItem2DCollection.h"

#include <limits>
#include <memory>
#include <utility>

#include "TAngle.h"
#include "TBrushPoly.h"
#include "TCPRShapeIndicator.h"
#include "TDistance.h"
#include "TItem2D.h"
#include "TPlannerServices.h"
#include "TPolygon.h"
#include "TSimpleLogger.h"
#include "TSpacer.h"

namespace {

// One maker serves all collections. As a static inside the function it is built on first use, so
// it may be installed at any point of start-up; until then it is empty.
TItem2DCollection::ItemMaker& AnnotationMaker() {
  static TItem2DCollection::ItemMaker maker;
  return maker;
}

}  // namespace

void TItem2DCollection::SetAnnotationMaker(ItemMaker maker) { AnnotationMaker() = std::move(maker); }

TItem2DCollection::TItem2DCollection() = default;

TItem2DCollection::~TItem2DCollection() = default;

void TItem2DCollection::SetMode(int value) {
  // The base goes first, so that the toolbar and the refreshed windows meet the mode already
  // changed.
  TObject3DCollection::SetMode(value);
  TPlannerServices& services = PlannerServices();
  if (value == kModeAnnotation || value == kModeDistance || value == kModePolygon) {
    services.ShowMeasurementToolbar(services.Get3DPresenterWindow(), 1);
  }
  services.RefreshVisibleWindows();
}

// ---- creation -----------------------------------------------------------------------------------

int* TItem2DCollection::CounterOf(int type) {
  // Returns the counter's address because AddObject and RaiseCountersToNames both write through
  // it. A kind given a counter here needs a word in WordOf too, or its first name would be just "
  // 1".
  switch (type) {
    case _ANNOTATION:
      return &annotationsAdded;
    case _DISTANCE:
      return &distancesAdded;
    case _ANGLE:
      return &anglesAdded;
    case _POLYGON:
      return &polygonsAdded;
    default:
      return nullptr;
  }
}

// The same word builds a new name and is matched against loaded names in RaiseCountersToNames, so
// both must keep using this function.
QString TItem2DCollection::WordOf(int type) const {
  switch (type) {
    case _ANNOTATION:
      return tr("Annotation");
    case _DISTANCE:
      return tr("Distance");
    case _ANGLE:
      return tr("Angle");
    case _POLYGON:
      return tr("ROI");
    default:
      return QString();
  }
}

TCPRShapeIndicator* TItem2DCollection::AddCPRShapeIndicator() {
  auto* indicator = qobject_cast<TCPRShapeIndicator*>(AddObject(_CPR_SHAPE_INDICATOR, 0));
  if (indicator) indicator->SetStayOnTop(1);
  return indicator;
}

TObject3D* TItem2DCollection::AddObject(TObjectType type, int subType) {
  GlobalLog("TControl3DCollection::AddObject " + QString::number(type) + ", " +
            QString::number(subType));
  // Owns the item until AppendItem takes it, so an early return frees it.
  std::unique_ptr<TItem2D> item;
  bool listed = true;  // the name goes into the main window's list of item names
  switch (type) {
    case _DISTANCE: {
      auto distance = std::make_unique<TDistance>();
      connect(distance.get(), &TDistance::distFinish, this, &TItem2DCollection::ItemFinish);
      item = std::move(distance);
      break;
    }
    case _ANGLE: {
      auto angle = std::make_unique<TAngle>();
      connect(angle.get(), &TAngle::angleFinish, this, &TItem2DCollection::ItemFinish);
      item = std::move(angle);
      break;
    }
    case _POLYGON: {
      auto polygon = std::make_unique<TPolygon>();
      connect(polygon.get(), &TPolygon::polyFinish, this, &TItem2DCollection::ItemFinish);
      item = std::move(polygon);
      break;
    }
    case _SCULPTING_POLYGON:
    case _SCULPTING_BRUSH: {
      // Both become sculpting polygons (kind 19); the brush paints its area instead.
      std::unique_ptr<TPolygon> polygon;
      if (type == _SCULPTING_BRUSH) {
        polygon = std::make_unique<TBrushPoly>();
      } else {
        polygon = std::make_unique<TPolygon>();
      }
      polygon->SetSculpting(1);
      // Sculpting polygons keep this plain name: CounterOf has no counter for either sculpting
      // kind, so the naming step below passes them by.
      polygon->SetName(tr("Sculpting"));
      connect(polygon.get(), &TPolygon::sculptingFinish, this, &TItem2DCollection::ItemFinish);
      item = std::move(polygon);
      break;
    }
    case _SPACER: {
      // There is one spacer: a new one replaces the old.
      DeleteItem("Spacer", 0);
      auto spacer = std::make_unique<TSpacer>();
      spacer->SetSubType(subType);
      // The spacer starts drawing here because it does not come from a creation mode; for items
      // made by a press, ItemMousePress calls StartDrawing after setting owner and view.
      spacer->StartDrawing();
      item = std::move(spacer);
      listed = false;
      break;
    }
    case _ANNOTATION:
      // Calling an empty std::function would throw, hence the test. A maker that returns null is
      // treated like a missing one.
      if (AnnotationMaker()) item = AnnotationMaker()(*this);
      if (!item) {
        if (loading) ++unknownKinds;
        return nullptr;
      }
      break;
    case _CPR_SHAPE_INDICATOR:
      // A tool of the panoramic view rather than a measurement: not offered for picking.
      item = std::make_unique<TCPRShapeIndicator>();
      listed = false;
      break;
    default:
      // Any other kind is not a 2D item.
      if (loading) ++unknownKinds;
      return nullptr;
  }

  int* counter = CounterOf(type);
  // With distancesAdded at 2 the new item becomes "Distance 3" and the counter then moves to 3.
  // The sum is done in 64 bits because a counter may stand at the largest int, where adding one
  // would overflow. During loading the counter moves too, until LoadFromXML applies the stored
  // value and the loaded names.
  if (counter) item->SetName(WordOf(type) + " " + QString::number(qint64(*counter) + 1));
  // Ownership leaves this function here; item is empty afterwards, so the rest works with added.
  TObject3D* added = AppendItem(std::move(item));
  if (!added) return nullptr;  // full: the number stays free
  if (counter && *counter < std::numeric_limits<int>::max()) ++*counter;
  // From now on ItemMousePress sends every press to the spacer, whatever the mode.
  if (type == _SPACER) activeItem = added;
  // Items read from a project are listed under their stored names once they are read.
  if (listed && !loading) PlannerServices().AddItemName(added->GetName());
  return added;
}

void TItem2DCollection::AdoptOwnerWidget(TObject3D* item, TWidget2D* widget) {
  // An item that is not a TItem2D has no owner view to set and is left alone.
  if (auto* item2D = qobject_cast<TItem2D*>(item)) item2D->SetOwnerWidget(widget);
}

void TItem2DCollection::ItemFinish(TObjectType type) {
  switch (type) {
    case _ANNOTATION:
      emit finishAnnotation();
      break;
    case _DISTANCE:
      emit finishDistance();
      break;
    case _ANGLE:
      emit finishAngle();
      break;
    case _POLYGON:
      emit finishPoly();
      break;
    case _SCULPTING_POLYGON:
      emit finishSculpting();
      break;
    default:
      break;
  }
}

// ---- spacer -------------------------------------------------------------------------------------

TSpacer* TItem2DCollection::GetSpacer() { return qobject_cast<TSpacer*>(FindItemOfType(_SPACER)); }

bool TItem2DCollection::UpdateSpacerPanel() {
  // Looked up on each call instead of being stored, because AddObject may have replaced the spacer
  // since.
  TSpacer* spacer = GetSpacer();
  return spacer && spacer->UpdatePanel();
}

bool TItem2DCollection::UpdateSpacerPanelPoints() {
  TSpacer* spacer = GetSpacer();
  return spacer && spacer->UpdatePanelPoints();
}

// ---- view client --------------------------------------------------------------------------------

bool TItem2DCollection::MousePress(TWidget2D* widget, QMouseEvent* event) {
  // A press can count as taken without any effect, as in a sculpting mode outside the 3D view,
  // where ItemMousePress still returns the collection.
  return ItemMousePress(event, widget, 0) != nullptr;
}

bool TItem2DCollection::MouseMove(TWidget2D* widget, QMouseEvent* event) {
  PlannerServices().SetMouseHandled(0);
  return ItemMouseMove(event, widget) != nullptr;
}

bool TItem2DCollection::MouseRelease(TWidget2D* widget, QMouseEvent* event) {
  // The result is dropped and false returned, so a release is never claimed, even when the active
  // item used it.
  ItemMouseUp(event, widget, 0);
  return false;
}

void TItem2DCollection::DrawOverlays(TWidget2D* widget) { DrawAll(widget); }
