#pragma once
// TMIPIndicator: the slab of every plane view rendered as a thick slab (a filter mode other than
// the plain slice), shown in the other plane views.  The two faces of the slab appear as 50-pixel
// pieces at the borders of each other view, joined at both ends by translucent quads in the slab
// view's frame colour; a view in the SCT mode shows only its centre line's border pieces.
// Dragging a face piece sets the slab thickness to twice the distance of the mouse point from the
// slab view's slice plane, whichever face was grabbed; the release gives the thickness to every
// view of the slab view's pane.
//
// The collection enables it while some plane view of the layout is a slab.
//
// @sa TCPRMIPIndicator, TControl3DCollection

#include "TControl3D.h"

#include <QPointer>

class TPresenterWindow;

class TMIPIndicator : public TControl3D {
  Q_OBJECT

 public:
  // The interaction state of a thickness drag.
  static constexpr int kDragThickness = 15;

  TMIPIndicator();
  ~TMIPIndicator() override;

  // Kind 14, disabled, Qt blue, no slab view.
  void Reset() override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // 1 when the position (the stored mouse position without one) lies within 8 pixels of a face
  // piece of one of the view's two receivers, which becomes the slab view; else -1 (also unless
  // the view has exactly two receivers).
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;
  // The other view's centre-line pieces; nothing (and nothing reported) when the line misses.
  void DrawScout(TWidget2D* otherView, TWidget2D* view) override;

  // The marks of every receiver's slab in the view.
  void DrawSender(TWidget2D* view);
  void DrawSlabFaces(TWidget2D* slab, TWidget2D* view);
  bool HitSlabFaces(const double point[2], TWidget2D* slab, TWidget2D* view);

  // The view's slab thickness (model units): its provider's filter thickness.
  static double GetSlabThickness(const TWidget2D* view);
  TWidget2D* GetSlabView() const { return slabView; }

 protected:
  // The border pieces (a to b, 50 pixels) of the slab face on the side (+1, -1) in the view.
  bool FacePieces(TWidget2D* slab, TWidget2D* view, int side, double a1[2], double a2[2], double b1[2],
                  double b2[2]);

 private:
  QPointer<TWidget2D> slabView;
  QPointer<TPresenterWindow> slabPane;
};
