#pragma once
// TWidget2DClient: what a 2D view offers its mouse events and its overlay pass to, without
// knowing the planning objects behind it.
//
// The planner registers its item collections (and anything else that draws into or reacts in the
// views) with each TWidget2D.  A view offers each mouse event to its clients in the order they
// were added; the first handler that returns true took the event and the others are not asked.
// An event no client took goes to the view's own navigation (wheel zoom, middle-button pan).
// Overlays are drawn by every client in the same order, on the view's drawing surface (a
// TBitmap), after the slice image.
//
// A client removes itself from every view it was added to when it is destroyed, and a view
// removes itself from its clients when it goes, so neither side keeps a dangling pointer.
//
// Event positions are widget pixels (event->localPos()); TWidget2D::ScreenToWorld gives the
// model point under them.

#include <QPointer>
#include <QString>

#include <vector>

class CXml;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class TWidget2D;

class TWidget2DClient {
 public:
  TWidget2DClient() = default;
  virtual ~TWidget2DClient();
  TWidget2DClient(const TWidget2DClient&) = delete;
  TWidget2DClient& operator=(const TWidget2DClient&) = delete;

  // Each returns true when it took the event.
  virtual bool MousePress(TWidget2D* widget, QMouseEvent* event);
  virtual bool MouseMove(TWidget2D* widget, QMouseEvent* event);
  virtual bool MouseRelease(TWidget2D* widget, QMouseEvent* event);
  virtual bool MouseDoubleClick(TWidget2D* widget, QMouseEvent* event);
  // A wheel turn no client takes zooms the view.
  virtual bool MouseWheel(TWidget2D* widget, QWheelEvent* event);
  virtual bool KeyPress(TWidget2D* widget, QKeyEvent* event);
  // Draws the client's overlays into the view (its TBitmap, through the view's Draw* operations).
  virtual void DrawOverlays(TWidget2D* widget);
  // The view saved its report image number `index` under its image prefix: the client saves what
  // it shows in the view for that report image under objectPrefix.
  virtual void SaveReportObjects(TWidget2D* widget, CXml* store, const QString& objectPrefix, int index);

  // The views this client is registered with (live ones only).
  std::vector<TWidget2D*> Widgets() const;

 private:
  friend class TWidget2D;
  std::vector<QPointer<TWidget2D>> widgets;
};
