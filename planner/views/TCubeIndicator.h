#pragma once
// TCubeIndicator: the small orientation view in a corner of the 3D view.  The render window
// places it (55 x 55 pixels) and hands it the camera's direction of projection and view-up
// whenever the camera moved; this least form only keeps them.
//
// @warning GUI thread only.
//
// @sa TRenderWindow::PlaceCubeIndicator, TRenderWindow::UpdateCubeIndicator

#include <QWidget>

class TCubeIndicator : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 55;

  explicit TCubeIndicator(QWidget* parent = nullptr);
  ~TCubeIndicator() override = default;

  // The camera's direction of projection and view-up, both unit vectors.
  virtual void SetCameraDirection(const double dop[3], const double up[3]);
  void GetCameraDirection(double dop[3], double up[3]) const;

 private:
  double direction[3] = {0.0, 0.0, -1.0};
  double viewUp[3] = {0.0, 1.0, 0.0};
};
