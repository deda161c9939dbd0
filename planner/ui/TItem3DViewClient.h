#pragma once
// TItem3DViewClient: hands a 2D view's mouse events and overlay pass to the 3D item collection.
//
// The collection sits below the views' clients in the design (it is a TObject3DCollection, not a
// view client), so the main window registers this small adapter with each view instead.  A
// release is never reported as taken, so the other clients of the view still see it.
//
// @sa TItem3DCollection, TWidget2DClient

#include "TWidget2DClient.h"

class TItem3DCollection;

class TItem3DViewClient : public TWidget2DClient {
 public:
  explicit TItem3DViewClient(TItem3DCollection& collection) : collection(collection) {}

  bool MousePress(TWidget2D* widget, QMouseEvent* event) override;
  bool MouseMove(TWidget2D* widget, QMouseEvent* event) override;
  bool MouseRelease(TWidget2D* widget, QMouseEvent* event) override;
  void DrawOverlays(TWidget2D* widget) override;

 private:
  TItem3DCollection& collection;
};
