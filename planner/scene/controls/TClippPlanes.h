#pragma once
// TClippPlanes: the clipping box of the 3D view's volume, edited in the plane views.  Each plane
// view shows the box as two vertical and two horizontal lines across the whole view (the box's
// corners projected into the view, clamped to the volume first) with a translucent fill between
// them; dragging a line moves that face of the box across the view.  The maximum face never
// passes below the minimum one and both stay inside the volume.  The collection holds a pair
// (sub kinds 0 and 28) and switches both together; switching the control switches the box
// clipping of the 3D view.
//
// The 3D view is the main window's (its render window, while the layout shows a 3D view); an
// optional second 3D view takes the same box.  Without a 3D view the control draws, hits and
// drags nothing.
//
// @sa TControl3DCollection, TRenderWindow::SetClippingBox

#include "TControl3D.h"

#include <QPointer>

class TRenderWindow;

class TClippPlanes : public TControl3D {
  Q_OBJECT

 public:
  // The interaction state of an edge drag.
  static constexpr int kDragEdge = 1;

  TClippPlanes();
  ~TClippPlanes() override;

  // Kind 11 and the construction values of the base; disabled; no second 3D view.
  void Reset() override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // Stores the flag and switches the box clipping of the 3D views on or off (the box stays).
  void SetEnabled(int value) override;
  // "Clip planes object move" for state 1.
  void ShowStatusText(int mode) override;
  // 1 with the mouse within 8 pixels of a box line in a view the control is active in, else 0.
  int HitTest(const double pos[2], TWidget2D* widget) override;
  // 1 for a vertical line (a screen x), 2 for a horizontal one (a screen y), -1 for none; the
  // maximum corner's lines are tested first, vertical before horizontal.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // Placement state 23 and back to 0; the box is never placed by clicks.
  void StartDrawing() override;
  void FinishDrawing() override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // The box lines and fill in a plane view.
  void DrawSender(TWidget2D* view);
  // The box becomes the whole volume, switched on (no render).
  void ResetViews();
  // Moves the grabbed face by the mouse motion since the last position, across the view.
  void DragBoxEdge(const double pos[2], TWidget2D* view);

  void SetSecondRenderWindow(TRenderWindow* window) { secondWindow = window; }
  TRenderWindow* GetSecondRenderWindow() const { return secondWindow; }
  // The render window of the main 3D view while the layout shows one; null otherwise.
  TRenderWindow* GetBoxWindow() const;
  int IsDraggingMaxCorner() const { return dragMaxCorner; }
  int GetHandleAxis() const { return handleAxis; }

 private:
  // Screen points of the box's maximum and minimum corners, clamped to the volume first.
  bool ProjectedCorners(TWidget2D* view, double screenMax[2], double screenMin[2]) const;
  int ActiveIn(TWidget2D* view);
  void ForEachWindow(const std::function<void(TRenderWindow*)>& apply);

  int dragMaxCorner = 0;
  int handleAxis = 0;
  TRenderWindow* secondWindow = nullptr;
};
