#pragma once
// TSphereIndicator: the probe tool.  A sphere around the current slice origin of a 2D view,
// whose radius the user drags by a handle, with an info box that reports the sphere's radius
// and volume and the average, maximum, minimum and standard deviation of the stored voxel values
// inside it.
//
// The sphere is tested in model coordinates, so it is a true sphere in millimetres on
// anisotropic volumes too.  A voxel counts when its centre lies within the radius.  The
// statistics follow the view: they are recomputed when the view's slice origin has moved since
// the last run, when a resize ends and when the probe is placed.
//
// The item starts disabled; the main window's probe-tool switch enables it and places it.
// Modes: 0 idle, 15 resizing, 3 moving the info box.
//
// @sa TItem3D, TInfoBox

#include "TItem3D.h"

class TRawData;

class TSphereIndicator : public TItem3D {
  Q_OBJECT

 public:
  static constexpr int kModeResize = 15;
  static constexpr double kInitialRadius = 30.0;
  static constexpr double kMinimumRadius = 3.0;
  // FindPoint answers of the probe.
  static constexpr int kHandleHit = 1;
  static constexpr int kInfoHit = 2;

  TSphereIndicator();
  ~TSphereIndicator() override;

  // ---- TObject3D operations --------------------------------------------------------------------
  // Kind 37, radius 30, the colour from the settings (group "ProbeTool", key "Color", default
  // green), disabled, no statistics, an info box of 6 lines (line 0 "Sphere Indicator").
  void Reset() override;
  // The info lines: radius and volume in millimetres, average, maximum, minimum, deviation.
  void UpdateMeasurement() override;
  // The centre becomes the point, the info box hangs at centre + radius along the view's Y axis;
  // then the statistics are computed in the view.
  void PlaceAt(const double point[3], TWidget2D* widget) override;
  // The circle, its handle, the line to the info box and the box; recomputes the statistics
  // first when the view's slice origin moved.  Nothing while disabled.
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // 15 "Drag to resize the Probe tool area.", 3 "Moving Info"; other codes show nothing.
  void ShowStatusText(int mode) override;
  // -1 while disabled; 1 on the resize handle, 2 on the info box, else -1.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // Without an event nothing is claimed.
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  // Ends a resize with new statistics; never claims the event.
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // ---- own operations --------------------------------------------------------------------------
  // The statistics around the view's slice origin, under a wait cursor.
  void ComputeStatistics(TWidget2D* widget);
  // The statistics of the planner's volume around the centre (model coordinates); without a
  // volume nothing changes.
  void ComputeStatisticsAt(const double centre[3]);

  double GetRadius() const { return radius; }
  void SetRadius(double value) { radius = value; }
  double GetMinimumRadius() const { return minimumRadius; }
  // Half the largest model extent of the planner's current volume (30 without one): the probe
  // is often made before a volume is loaded, and another volume may replace the first.
  double GetMaximumRadius() const;
  const double* GetCentre() const { return centre; }
  double GetMean() const { return mean; }
  double GetMinimumValue() const { return minimumValue; }
  double GetMaximumValue() const { return maximumValue; }
  double GetStandardDeviation() const { return standardDeviation; }
  // The voxels counted inside the sphere by the last run.
  long GetInsideCount() const { return insideCount; }
  int IsBusy() const { return busy; }

 private:
  // The resize handle: the view's slice origin moved by the radius along its Y axis.
  void HandlePoint(TWidget2D* widget, double out[3]) const;

  double centre[3] = {0, 0, 0};
  double radius = kInitialRadius;
  double minimumRadius = kMinimumRadius;
  int busy = 0;
  double mean = 0;
  double minimumValue = 0;
  double maximumValue = 0;
  double standardDeviation = 0;
  long insideCount = 0;
};
