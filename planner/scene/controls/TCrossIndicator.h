#pragma once
// TCrossIndicator: where the cross sections of a cross-section pane (a pane with a row of 2D
// views) lie, shown in the other views as ticks at the border: 120 pixels for the first, the
// middle and the last section, 40 pixels for the others, each in its view's line colour.
// Dragging the first or last section's tick changes the spacing of the row so that the grabbed
// section follows the mouse and the others keep equal steps about the middle one.
//
// The layout manager enables it (or the panoramic one, TCPRCrossIndicator) when it lays out a
// cross-section pane.
//
// @sa TCPRCrossIndicator, TCrossSectionSeries, TControl3DCollection

#include "TControl3D.h"
#include "TPresenterWindow2D.h"

#include <QPointer>

#include <vector>

class TCrossIndicator : public TControl3D {
  Q_OBJECT

 public:
  // The interaction state of a spacing drag.
  static constexpr int kDragSpacing = 15;

  TCrossIndicator();
  ~TCrossIndicator() override;

  // Kind 16, disabled, Qt blue, no pane.
  void Reset() override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // 1 when the position (the stored mouse position without one) lies within 8 pixels of the first or last section's tick of
  // one of the view's two receivers (which becomes the dragged pane); -1 otherwise, and unless the
  // view has exactly two receivers.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  void DrawSender(TWidget2D* view);
  void DrawCrossSectionTicks(TPresenterWindow2D* pane, TWidget2D* view);
  bool HitOuterCrossSection(const double point[2], TPresenterWindow2D* pane, TWidget2D* view);

  // The spacing (model units) that puts the outer sections of n at distance d of the middle.
  static double SpacingForDistance(double distance, int count);
  TPresenterWindow2D* GetCrossSectionPane() const { return crossSectionPane; }

 protected:
  // The receivers of the view that hold a row of cross sections, in view-list order.
  std::vector<TPresenterWindow2D*> CrossSectionReceivers(TWidget2D* view) const;

  QPointer<TPresenterWindow2D> crossSectionPane;
};
