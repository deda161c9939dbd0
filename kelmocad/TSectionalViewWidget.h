#pragma once
// TSectionalViewWidget: the small "Sectional View" panel over a 3D view.  It cuts the view's scene
// with one clipping plane of a plane set (xClippingPlanes) that its owner keeps: each showing
// attaches to the set and adds one plane, which the set places facing the view direction at the
// near side of the scene (so nothing is cut yet); the depth slider moves the plane through the
// scene (its position fraction), cutting it away from the front, and the flip button inverts the
// plane, so that the depth counts from the back and cuts from there.  Hiding detaches and empties
// the set.  The close button asks the owner to switch the sectional view off.
//
// The owner keeps the set and the renderer alive while the panel exists, and deletes the panel
// first.
//
// @warning GUI thread only.

#include <QWidget>

class QAbstractButton;
class QLabel;
class QSlider;
class vtkRenderer;
class xClippingPlane;
class xClippingPlanes;

class TSectionalViewWidget : public QWidget {
  Q_OBJECT

 public:
  // Slider steps from the near side (0) to the far side of the scene.
  static constexpr int kDepthSteps = 100;

  explicit TSectionalViewWidget(QWidget* parentView);
  ~TSectionalViewWidget() override;

  // Builds the title row (with the close button), the depth row and the flip button.
  void FinishSetup();
  // The set a showing attaches to and the renderer whose scene and camera place the plane (given
  // to the set when it has none).
  void SetPlanes(xClippingPlanes* planes, vtkRenderer* renderer);
  // The attached set (null while hidden) and its plane.
  xClippingPlanes* AttachedPlanes() const { return attached; }
  xClippingPlane* Plane() const { return plane; }
  // The plane's depth through the scene, 0 .. 1 (clamped); the set's listeners are told.
  void SetDepth(double fraction);
  double Depth() const { return depth; }
  void SetFlipped(bool on);
  bool IsFlipped() const { return flipped; }

  QSlider* DepthSlider() const { return depthSlider; }
  QAbstractButton* FlipButton() const { return flipButton; }
  QAbstractButton* CloseButton() const { return closeButton; }

 signals:
  void closeRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Attach();
  void Detach();
  // The plane's side and its position for the depth.
  void PlacePlane();

  xClippingPlanes* source = nullptr;
  xClippingPlanes* attached = nullptr;
  vtkRenderer* renderer = nullptr;
  xClippingPlane* plane = nullptr;
  double depth = 0.0;
  bool flipped = false;

  QLabel* title = nullptr;
  QSlider* depthSlider = nullptr;
  QAbstractButton* flipButton = nullptr;
  QAbstractButton* closeButton = nullptr;
};
