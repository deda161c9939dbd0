/*
 * Turns the item that the collection returns for a press or move into the view's "taken" answer,
 * non-null meaning taken; releases and overlay drawing are simply passed on.
 */
#include "TItem3DViewClient.h"

#include "TItem3DCollection.h"

bool TItem3DViewClient::MousePress(TWidget2D* widget, QMouseEvent* event) {
  return collection.ItemMousePress(event, widget, 0) != nullptr;
}

bool TItem3DViewClient::MouseMove(TWidget2D* widget, QMouseEvent* event) {
  return collection.ItemMouseMove(event, widget) != nullptr;
}

bool TItem3DViewClient::MouseRelease(TWidget2D* widget, QMouseEvent* event) {
  collection.ItemMouseUp(event, widget, 0);
  return false;
}

void TItem3DViewClient::DrawOverlays(TWidget2D* widget) { collection.DrawAll(widget); }
