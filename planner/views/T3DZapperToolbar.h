#pragma once
// T3DZapperToolbar: the navigation column at the left edge of the 3D pane: zoom, pan, roll and
// orbit steps of the pane's camera ("Zoom In", "Zoom Out", "Pan Left", "Pan Right", "Pan Up",
// "Pan Down", "Rotate Left", "Rotate Right", "Orbit Left", "Orbit Right").  The steps render at
// interactive quality; half a second after the last button was released the view renders once
// at full quality.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow3D::ZoomStep, PanStep, RotateStep, OrbitStep

#include "TToolbar.h"

#include <QTimer>

class TPresenterWindow3D;

class T3DZapperToolbar : public TToolbar {
  Q_OBJECT

 public:
  static constexpr int kHighResDelayMs = 500;

  explicit T3DZapperToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~T3DZapperToolbar() override;

  bool IsHighResTimerActive() const { return highResTimer.isActive(); }

 public slots:
  void OrbitLeftPress();
  void OrbitRightPress();
  // Restarts the delayed full-quality render.
  void StartTimer();
  void HighResTimeOut();

 private:
  TPresenterWindow3D* Pane() const;
  // A button that runs the step on every click (and auto-repeats while held).
  void AddStepButton(const QString& text, void (T3DZapperToolbar::*step)());
  void ZoomIn();
  void ZoomOut();
  void PanLeft();
  void PanRight();
  void PanUp();
  void PanDown();
  void RotateLeft();
  void RotateRight();

  QTimer highResTimer;
};
