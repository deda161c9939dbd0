#pragma once
// TCPRCrossIndicator: the cross sections of a cross-section pane that follows the panoramic
// curve.  In the panoramic view every section but the pane's current one shows as the 120-pixel
// border pieces of its line; in an axial view every section shows as a segment along its trace,
// centred on its origin and exactly as long as its own view is wide (so zooming a section view
// changes it).  Each in the section view's line colour.  It keeps the panoramic frame's tilt of
// the sections (the control's tilt).  It takes no drag: a press on a section is left to others.
//
// @sa TCrossIndicator, TControl3DCollection

#include "TCrossIndicator.h"

class TCPRCrossIndicator : public TCrossIndicator {
  Q_OBJECT

 public:
  TCPRCrossIndicator();
  ~TCPRCrossIndicator() override;

  // Kind 17, disabled, Qt blue.
  void Reset() override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // 1 when the mouse lies within 8 pixels of the last or first section's axial segment; -1.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // Not taken: the sections are only shown here.
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;

  void DrawSender(TWidget2D* view);
  void DrawCrossSectionLines(TPresenterWindow2D* pane, TWidget2D* view);
  // The segment of a section view in the axial view: its central axis set to the section view's
  // visible width (in image units).  False when it has none.
  bool AxialSegment(TWidget2D* section, TWidget2D* view, double e1[2], double e2[2]);
};
