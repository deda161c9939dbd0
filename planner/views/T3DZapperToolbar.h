#pragma once
// T3DZapperToolbar: the navigation column of the 3D pane: the zoom, pan and roll steps of every
// navigation column, orbit steps, the volume's show/hide switch and, in perspective projection,
// fly forward and backward while held.  The steps render at interactive quality; half a second
// after the last step button was released the view renders once at full quality.
//
// Flying: in a layout with a panoramic view the panoramic frame flies along its curve on the
// render window's fly timer; elsewhere the bar hands the 3D view a left (forward) or right
// (backward) button press at its centre, which the view's own flight handling turns into motion.
//
// The slider (hidden until the layout manager adds it) moves the coronal pane's slice while the
// panoramic frame is the active control.
//
// @warning GUI thread only.
//
// @sa TZapperToolbar, TPresenterWindow3D::ZoomStep, PanStep, RotateStep, OrbitStep

#include "TZapperToolbar.h"

#include <QTimer>

class TPresenterWindow3D;

class T3DZapperToolbar : public TZapperToolbar {
  Q_OBJECT

 public:
  static constexpr int kHighResDelayMs = 500;

  explicit T3DZapperToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~T3DZapperToolbar() override;

  // Fly buttons by projection, the slider in panoramic layouts, the volume switch's state.
  void SyncWithView() override;

  bool IsHighResTimerActive() const { return highResTimer.isActive(); }
  int GetHighResRemainingMs() const { return highResTimer.remainingTime(); }
  TButton* GetVolumeButton() const { return volumeButton; }
  TButton* GetFlyForwardButton() const { return navButtons.value(11); }
  TButton* GetFlyBackwardButton() const { return navButtons.value(12); }

 public slots:
  void OrbitLeftPress();
  void OrbitRightPress();
  void FlyForwardPress();
  void FlyForwardRelease();
  void FlyBackwardPress();
  void FlyBackwardRelease();
  void HighResTimeOut();
  // Restarts the delayed full-quality render.
  void StartTimer();
  void SliceChanged(int value);

 private:
  TPresenterWindow3D* Pane3D() const;
  void Fly(int direction, bool press);

  QTimer highResTimer;
  TButton* volumeButton = nullptr;
};
