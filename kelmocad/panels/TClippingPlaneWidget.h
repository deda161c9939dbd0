#pragma once
// TClippingPlaneWidget: one row of a sectional-view panel, the controls of one clipping plane of a
// set: the position slider (0..1 of the scene's extent along the plane normal, counted from the
// side where the normal enters the scene, in steps of 0.001), "Rotate" (the plane turns with the
// view), "Invert" (the clipped side flips; the plane stays where it is), "Middle Plane" (across
// the x axis in the middle of the scene) and "Reset" (facing the view at position 0).
//
// The row reads the plane through the set on every action and follows the plane's position
// notifications; it must be deleted while its plane still exists (the sectional-view core deletes
// its rows before it empties the set).
//
// @warning GUI thread only.

#include <QWidget>

class QCheckBox;
class TVLButton;
class TVLSettingsSlider;
class xClippingPlane;
class xClippingPlanes;

class TClippingPlaneWidget : public QWidget {
  Q_OBJECT

 public:
  TClippingPlaneWidget(xClippingPlanes* planes, xClippingPlane* plane, QWidget* parent = nullptr);
  ~TClippingPlaneWidget() override;

  // The plane while it is in its set; null once the set dropped it.
  xClippingPlane* GetPlane() const;

  TVLSettingsSlider* GetPositionSlider() const { return sldPosition; }
  TVLButton* GetRotateButton() const { return chkRotate; }
  TVLButton* GetInvertButton() const { return btnInvert; }
  TVLButton* GetMiddlePlaneButton() const { return btnMiddlePlane; }
  TVLButton* GetResetButton() const { return btnReset; }
  QCheckBox* GetActivatedBox() const { return chkActivated; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  void OnReset();
  void OnMiddlePlane();

  xClippingPlanes* planes;
  xClippingPlane* plane;
  TVLButton* chkRotate = nullptr;
  TVLButton* btnInvert = nullptr;
  TVLButton* btnMiddlePlane = nullptr;
  TVLButton* btnReset = nullptr;
  TVLSettingsSlider* sldPosition = nullptr;
  QCheckBox* chkActivated = nullptr;
};
