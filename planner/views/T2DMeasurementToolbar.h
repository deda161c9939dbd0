#pragma once
// T2DMeasurementToolbar: the small bar in the top-left corner of the 3D pane's drawing page (the
// 2D picture laid over the 3D view while 2D items are drawn on it):
//  - "Capture Image": with GUISettings/ScreenCaptureDialog 1 the user first saves the page's
//    picture to a file of their choice; then the picture always goes to the host program as well
//    (through a private temporary file).  Without a host program and without the dialog setting
//    the user is asked for a file, so a click never ends with nothing saved.
//  - "Delete Measurements": the 2D items drawn on the 3D pane go (the slice views' items stay)
//    and the pane leaves its drawing page.
// The bar's parent is the drawing page (a TWidget2D), whose picture it captures.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow3D::SetMeasurementMode, CaptureSaving.h

#include "TToolbar.h"

#include <QImage>

class TButton;

class T2DMeasurementToolbar : public TToolbar {
  Q_OBJECT

 public:
  explicit T2DMeasurementToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~T2DMeasurementToolbar() override;

  TButton* GetCaptureButton() const { return captureButton; }
  TButton* GetDeleteButton() const { return deleteButton; }

 public slots:
  void CaptureImage();
  void CancelMeasurements();

 private:
  // The drawing page's picture with its items; null without one.
  QImage PageImage() const;
  // The 3D pane the page belongs to.
  QWidget* Pane() const;

  TButton* captureButton = nullptr;
  TButton* deleteButton = nullptr;
};
