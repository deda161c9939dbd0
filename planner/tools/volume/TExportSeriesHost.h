#pragma once
// TExportSeriesHost: what the series export panel asks of the planner's main window.
//
// The volume tools sit below the main window and its layout manager, so the panel cannot call
// them; the main window installs an implementation.  Every operation has a silent default (no
// views, no folder), which leaves a panel without host inert.
//
// GUI thread only.

#include "PlannerModuleTable.h"

#include <QString>

#include <vector>

class TExportSeries;
class TRawData;
class TWidget2D;

class TExportSeriesHost {
 public:
  virtual ~TExportSeriesHost() = default;

  // The volume the series is cut from (null without one).
  virtual TRawData* Volume() { return nullptr; }
  // The visible 2D view of an image type (0 axial, 1 coronal, 2 sagittal), or null.
  virtual TWidget2D* VisibleView(int /*imageType*/) { return nullptr; }
  // Every 2D view of the layout: each draws the preview of the range while the panel is open.
  virtual std::vector<TWidget2D*> Views2D() { return {}; }
  // Redraws every view.
  virtual void DrawViews() {}
  // Asks the user for the output folder; empty when cancelled.
  virtual QString ChooseOutputFolder() { return QString(); }
  // The host program's receiver of exported images, null when none is registered.
  virtual PlannerSeriesExportCallback SeriesExportCallback() { return nullptr; }
  // Patient name, patient ID and case text of the volume.
  virtual QString PatientName() { return QString(); }
  virtual QString PatientId() { return QString(); }
  virtual QString CaseText() { return QString(); }
  // The panel is closing: the host drops its reference.
  virtual void PanelClosed(TExportSeries* /*panel*/) {}
};
