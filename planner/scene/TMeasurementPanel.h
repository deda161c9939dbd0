#pragma once
// TMeasurementPanel: what the spacer measurement asks of the planner's measurement panel (the
// volume tools' TMeasurementToolbox, which implements this interface).  The scene sits below the
// tools, so it reaches the panel only through here; the main window hands the panel out with
// TPlannerServices::GetMeasurementPanel (null while there is none).
//
// The panel has three point buttons (start, end, angle point; the angle-point button shows only
// in angle mode) of which at most one is checked, a distance/angle mode and four result labels.
//
// @sa TSpacer, TPlannerServices

#include <QString>

class TMeasurementPanel {
 public:
  virtual ~TMeasurementPanel() = default;

  // 1 when the distance-mode button is checked, else 0 when the angle-mode button is checked,
  // else 2.
  virtual int getActiveMode() = 0;
  // The checked point button: 0 start point, 1 end point, 2 angle point (only while that button
  // is visible), -1 none.
  virtual int GetActivePoint() = 0;
  // The four result labels, in this order: distance text, angle text and the two view names.
  virtual void SetResultTexts(const QString& distance, const QString& angle,
                              const QString& firstView, const QString& secondView) = 0;
  // Unchecks the three point buttons; with the flag set, index -1 checks the start-point button,
  // 0 the end-point button and 1 the angle-point button (other indices check none).  A non-empty
  // text goes to the result label of point 0 (index 0) or point 1 (index 1).  Then the panel
  // refreshes its distance and angle labels.
  virtual void UpdatePoints(int flag, int index, const QString& text) = 0;
};
