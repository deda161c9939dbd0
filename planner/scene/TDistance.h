#pragma once
// TDistance: the 2D distance measurement, two points placed with the mouse in one 2D view, drawn
// as a dimension line with its length in millimetres in the info box.
//
// The length is the 3D distance of the two points in model units, converted with the volume's
// smallest voxel spacing (TRawData::ModelToMm), so anisotropic voxels measure correctly in every
// view.  In a panoramic view the label shows the distance in the panoramic image plane instead.
// The label reads like "12.3 mm" (one decimal); a zero-length distance reads "0.0 mm", is drawn
// as a plain line and has no profile.
//
// On request ("Show HU Graph?" in the context menu) the info box also shows the grey values along
// the segment, sampled about one model unit apart while the user drags a point or places the end,
// with a cursor that can be dragged along the graph (mode 21) or along the line (mode 20); a disc
// on the line marks the cursor's sample.  The graph's visibility and data are not saved.
//
// Interaction modes: 23 created (the first press sets both points), 13 the end follows the mouse
// (the second press finishes), 0 idle, 1 dragging a point, 3 dragging the info box, 20 and 21
// dragging the graph cursor.  Picking answers -4 on the line and -3 inside the graph while the
// graph is shown, else a point index or -1.
//
// @sa TItem2D, TInfoBox, TInfoGraph

#include "TItem2D.h"
#include "TObjectType.h"

class TDistance : public TItem2D {
  Q_OBJECT

 public:
  // Picks and modes of the graph.
  static constexpr int kLineHit = -4;
  static constexpr int kGraphHit = -3;
  static constexpr int kModePlacingEnd = kModePlacing;
  static constexpr int kModeCursorOnLine = 20;
  static constexpr int kModeCursorInGraph = 21;

  TDistance();
  ~TDistance() override;

  // Kind 2, capacity 2, the TItem2D reset, both points allocated, the graph hidden with its cursor
  // in the item colour.
  void Reset() override;
  // Info line 0 = the length in millimetres.
  void UpdateMeasurement() override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // Yellow when selected, red when not.
  void SetSelected(int value) override;
  void ShowStatusText(int code) override;
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // The TItem2D finish, then distFinish.
  void FinishDrawing() override;
  // The TItem2D entries and, with an info box, the checkable "Show HU Graph?".
  void BuildContextMenu(QMouseEvent* event, void* ignored, QMenu* menu) override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // The measured length in model units, as UpdateMeasurement takes it (in the panoramic image
  // plane when the first view is panoramic), and the same in millimetres.
  double GetLength();
  double GetLengthMm();
  // Samples the grey values along the segment into the graph: n = floor(L + 1) samples, L / n
  // model units apart from point 0, x = 0 .. n - 1.  Nothing for a segment of 1e-5 or less, and
  // the old data stay when n <= 1.
  void UpdateProfile(TWidget2D* widget);
  // The sample index under the mouse: the distance from point 0 along the segment, truncated;
  // -1 when the mouse is 8 pixels or more from the segment on the screen (not tested in mode 20).
  int ProjectOnLine(const double pos[2], TWidget2D* widget);

 signals:
  void distFinish(TObjectType type);

 public slots:
  // The TItem2D handling; then "showhugraph" shows or hides the graph and redraws.
  void popupTriggered(QAction* action) override;

 protected:
  // Also -3 (status 5) and -4 (status 6); another pick shows no text.
  int HoverStatus(int pick) const override;
  // Also the graph cursor's drags (modes 20 and 21).
  bool IsDragging() const override;

 private:
  QAction* graphAction = nullptr;
};
