#pragma once
// TSpacer: the measurement object of the planner's measurement panel: the 3D distance between a
// start and an end point and, in angle mode, the angle at a third point between the directions to
// the start and the end point.
//
// Unlike the distance and angle tools the points are placed one at a time through the panel's
// point buttons: the checked button (TMeasurementPanel::GetActivePoint) decides which point the
// next press sets, in whatever 2D view the press happens, so the points may come from different
// views (an axial start and a coronal end give their 3D distance).  The distance is the 3D
// distance of the model points in millimetres through the volume's smallest spacing.
//
// Sub type 2 is distance mode (point count 2), 3 angle mode (point count 3).  All three points
// stay allocated in both modes: presses still set point 2 in distance mode, where it is neither
// drawn, picked nor saved, and switching to angle mode brings it back.
//
// The panel creates the spacer through the 2D collection (kind 39), which keeps one item named
// "Spacer".  The distance text shows in an own box at point 0, the angle text in the info box at
// point 2; both texts and the name of the item's view go to the panel's result labels.  The
// placed count (how many placement presses happened) is not saved: after loading, the discs and
// the angle text come back once a point is placed again.
//
// @sa TItem2D, TAngle, TMeasurementPanel

#include <memory>

#include "TItem2D.h"

class TInfoBox;

class TSpacer : public TItem2D {
  Q_OBJECT

 public:
  TSpacer();
  ~TSpacer() override;

  // Capacity 3, the TItem2D reset, three points allocated, placed count 0, a new distance box
  // with one empty line, the angle text emptied, kind 39, name "Spacer".
  void Reset() override;
  // The distance box's line = the 3D distance of points 0 and 1 in millimetres.
  void UpdateMeasurement() override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // Yellow when selected, red when not.
  void SetSelected(int value) override;
  // The angle's hints.
  void ShowStatusText(int code) override;
  // Interaction mode 23 only.
  void StartDrawing() override;
  // Mode 0 and drawing 0, without bookmark or signal.
  void FinishDrawing() override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;
  // 2 for distance mode, any other value angle mode (3); the point count follows.
  void SetSubType(int value) override;

  // With a panel and at least one point placed: the distance text, the angle text and twice the
  // image-type name of the item's view go to the panel's result labels; true when done.
  bool UpdatePanel();
  // With a panel and a point placed: checks the button of the next point to place; true when
  // done.
  bool UpdatePanelPoints();

  int GetPlacedCount() const { return placedCount; }
  TInfoBox* GetDistanceBox() const { return distanceBox.get(); }

 private:
  // Gives the item the widget's pane as its view and the pane's current widget as owner.
  void AdoptView(TWidget2D* widget);
  // Sets point `index` from the position when the point exists.
  void PlacePoint(const double pos[2], TWidget2D* widget, int index);

  int placedCount = 0;
  std::unique_ptr<TInfoBox> distanceBox;
};
