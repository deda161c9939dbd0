#pragma once
// TMeasurementToolbox: the floating "RULER" panel.  It measures nothing itself: it chooses the
// mode (distance, angle, implant distance), tells the views which point the next click sets
// (start, end or the angle's centre), shows the result texts the measuring objects hand it and
// creates and removes those objects: the ruler item "Spacer" of the 2D collection, the main
// window's 3D measurement and the implant distance lines of the 3D view.
//
// The mode and the active point are read from the buttons whenever they are asked for; the panel
// keeps no other state.  It reaches the main window only through its TMeasurementHost.
//
// Closing the panel (the main window's toggle, or its frame being closed, which destroys it) clears
// the measurement: the ruler item and the 3D measurement go, every other 2D item (annotations,
// distances, polygons) stays.
//
// TMeasurementToolbox, T2DMeasurementToolbar, TAnnotations, TAnnotationsDlg: whole: the "RULER"
// panel (distance, angle and implant-distance modes) toggled by the Ruler button and the
// measuring toolbar's "Spacer" tool, reaching the window through TMeasurementHost
// (mainwindow/TfrmMainFormRuler.cpp), placed above the groups panel or the 3D settings (left of
// them without room) and again after every layout switch, which also makes an open groups panel
// anew; closing or resetting it removes only its ruler item and the 3D measurement.  The 3D
// pane's drawing page (layout/TLayoutManagerDrawingPage.cpp) and its bar: capture through the
// steps shared with the image toolbars (planner/views/CaptureSaving.*), "Delete Measurements"
// for the page's items.  Annotations from the measuring toolbar's "Annotation" tool, made by the
// 2D collection through the maker the window installs; templates in annotations.dat of the data
// folder.
//
// @warning GUI thread only.
//
// @sa TMeasurementPanel, TMeasurementHost, TSpacer, T3DMeasurement

#include "TMeasurementPanel.h"
#include "TVLToolBoxWidget.h"

class QLabel;
class TMeasurementHost;
class TVLButton;

class TMeasurementToolbox : public TVLToolBoxWidget, public TMeasurementPanel {
  Q_OBJECT

 public:
  // The host must outlive the panel, or the panel must be closed before the host goes.
  TMeasurementToolbox(TMeasurementHost* host, QWidget* parent);
  ~TMeasurementToolbox() override;

  // ---- TMeasurementPanel ------------------------------------------------------------------------
  int getActiveMode() override;
  int GetActivePoint() override;
  void SetResultTexts(const QString& distance, const QString& angle, const QString& start,
                      const QString& end) override;
  void UpdatePoints(int incomplete, int index, const QString& text) override;

  // The frame at (x, y) with that size, shown.
  void ShowAt(int x, int y, int width, int height);

  // The widgets, by their object names, for the views and tests.
  TVLButton* DistanceButton() const { return distanceBtn; }
  TVLButton* AngleButton() const { return angleBtn; }
  TVLButton* ImplantDistanceButton() const { return implantDistanceBtn; }
  TVLButton* StartPointButton() const { return startPointBtn; }
  TVLButton* EndPointButton() const { return endPointBtn; }
  TVLButton* AnglePointButton() const { return anglePointBtn; }
  TVLButton* ResetPointsButton() const { return resetPointsBtn; }
  QLabel* DistanceLabel() const { return distanceLbl; }
  QLabel* AngleLabel() const { return angleLbl; }
  QLabel* StartLabel() const { return startImplantLbl; }
  QLabel* EndLabel() const { return endImplantLbl; }

 public slots:
  void clearMeasurement();
  void selectDistance(bool checked);
  void selectImplantDistance(bool checked);
  void startPointBtnClick(bool checked);
  void closeWidget(bool clear);
  void closeWidget() override { closeWidget(true); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildForm();
  // A fresh ruler item for mode 1 or 0; nothing in mode 2.
  void AddRulerItem();
  void SelectMode(bool angle);

  TMeasurementHost* host = nullptr;
  bool closed = false;
  TVLButton* distanceBtn = nullptr;
  TVLButton* angleBtn = nullptr;
  TVLButton* implantDistanceBtn = nullptr;
  TVLButton* startPointBtn = nullptr;
  TVLButton* endPointBtn = nullptr;
  TVLButton* anglePointBtn = nullptr;
  TVLButton* resetPointsBtn = nullptr;
  QLabel* startImplantLbl = nullptr;
  QLabel* endImplantLbl = nullptr;
  QLabel* distanceLbl = nullptr;
  QLabel* angleLbl = nullptr;
};
