#pragma once
// T2DMeasurementToolbar: the small bar in the top-left corner of the 3D pane's overlay picture
// while 2D items are drawn on it: "Capture Image" (save the picture) and "Delete Measurements"
// (drop the items drawn on the 3D pane and leave the picture).  The least form of the bar only
// signals the two requests; the main window acts on them.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow3D::SetMeasurementMode

#include "TToolbar.h"

class T2DMeasurementToolbar : public TToolbar {
  Q_OBJECT

 public:
  explicit T2DMeasurementToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~T2DMeasurementToolbar() override;

 signals:
  void captureRequested();
  void deleteRequested();

 public slots:
  void CaptureImage() { emit captureRequested(); }
  void CancelMeasurements() { emit deleteRequested(); }
};
