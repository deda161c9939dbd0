#pragma once
// TAngle: the 2D angle measurement, a vertex and two arm ends placed with three presses in one
// 2D view, drawn as two lines with handle discs and an arc, labelled with the angle in degrees.
//
// The angle is the one seen on the screen of the view being drawn: the arm directions are taken
// from the pixel positions of the points.  Views map model coordinates isotropically (one model
// unit is the smallest voxel spacing on every axis), so the screen angle is the physical angle in
// the view's plane also for anisotropic voxels.  Two views showing the angle from different
// directions therefore show different values.  The label is recomputed on every draw and reads
// like "45.0°"; the shown angle is the smaller of the two turns between the arms (0 to 180).
//
// Placement: the first press puts all three points at the mouse and the first arm end follows
// the mouse; the second press fixes it and the second arm end follows; the third press fixes it
// and finishes (angleFinish).  Afterwards the points can be dragged.
//
// @sa TItem2D, TSpacer

#include "TItem2D.h"
#include "TObjectType.h"

class TInfoBox;

class TAngle : public TItem2D {
  Q_OBJECT

 public:
  // The angle between two arms as seen on a screen (y growing downward), in degrees.
  struct ScreenAngle {
    double first = 0;   // direction of arm A: counter-clockwise from pointing right, -180..180
    double second = 0;  // direction of arm B
    double turn = 0;    // counter-clockwise turn from A to B, 0..360
    double shown = 0;   // the angle shown: the turn, or 360 minus it above 180
    int arcStart = 0;   // whole degrees where the arcs start: floor(B) above 180, else floor(A)
  };
  // The angle at vertex v between the arms to a and b (pixel positions).
  static ScreenAngle MeasureOnScreen(const double v[2], const double a[2], const double b[2]);

  // Measures the angle at V between the arms to A and B in the view, writes the label into line 0
  // of the box (when given) and draws the two arcs around the vertex in the colour.
  static void DrawAngleArcs(TWidget2D* widget, const double vertex[3], const double a[3],
                            const double b[3], const QColor& colour, TInfoBox* box);
  // The status hints of the angle (shared with the spacer); an empty text for other codes.
  static QString StatusText(int code);

  TAngle();
  ~TAngle() override;

  // Kind 3, capacity 3, the TItem2D reset, three points allocated, placing phase 1.
  void Reset() override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // Yellow when selected, red when not.
  void SetSelected(int value) override;
  void ShowStatusText(int code) override;
  // Interaction mode 23 only.
  void StartDrawing() override;
  // The TItem2D finish, then angleFinish.
  void FinishDrawing() override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // 1 or 2 while placing: the point the next press and the mouse set; 3 once placed.
  int GetPlacingPhase() const { return placingPhase; }

 signals:
  void angleFinish(TObjectType type);

 private:
  int placingPhase = 1;
};
