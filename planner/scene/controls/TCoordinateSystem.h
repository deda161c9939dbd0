#pragma once
// TCoordinateSystem: the MPR cursor cross, the coordinate system of the plane layouts.  Its
// centre is the point where the axial, coronal and sagittal slices of its receiver panes meet;
// a click in one of those views moves the centre there and the other slices follow.
//
// Mouse: a left press in a plane view (axial, coronal, sagittal) starts placing (drag mode 1) and
// the release places the centre under the mouse (SetPosition).  The wheel steps the view's own slice along its normal.
// The rotation mode (drag mode 8) is entered and left by the view's Control key in the layouts
// that turn views with the mouse.  Right, middle and modified presses are not taken, so the
// views keep their menus and navigation.
//
// It draws the lines where the other receiver slices cut the view (axial red, coronal blue,
// sagittal green), through the centre.
//
// Frame (GetOriginAndOrientation): plane 0 axial, 1 coronal, 2 sagittal; each through the centre,
// with the normal and Y axis of the receiver view of that type, or the default plane of that type
// when no receiver shows it.
//
// @sa TControl3D, TControl3DCollection, TWizardControl, TDentalCoordinate

#include "TControl3D.h"

class QPoint;

class TCoordinateSystem : public TControl3D {
  Q_OBJECT

 public:
  // Drag modes of the cross.
  static constexpr int kDragPlace = 1;
  static constexpr int kDragRotate = 8;

  TCoordinateSystem();
  ~TCoordinateSystem() override;

  // Kind 5, disabled, not placed; the display mode from the settings ("coordinateSystem" /
  // "displayMode", default 3).
  void Reset() override;
  // Until the cross is placed (a click, a wheel step, a reset or SetCentre) its centre is the
  // centre of the volume loaded at the time of asking, where the slices start.
  void GetCentre(double out[3]) override;
  void SetCentre(const double point[3]) override;

  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;
  // One slice step of the widget's view by the sign of the wheel turn; 1 when it stepped.
  int MouseWheel(QWheelEvent* event, TWidget2D* widget) override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  bool GetOriginAndOrientation(double points[kFramePoints][3]) override;

  // The centre becomes the point: the slice of every plane view of the receivers but the sender
  // (whose slice already holds it) moves along its normal to pass through it; panoramic views are
  // left alone.  Points with a non-finite coordinate are refused.  The panoramic frame moves
  // along its curve instead.
  virtual void SetPosition(const double point[3], TWidget2D* sender);
  void MoveCenterTo(const double point[3]) { SetPosition(point, nullptr); }
  // Every receiver view back to its default plane through the volume's centre (flag: also
  // redraw them).
  virtual void ResetCoordinates(int flag);
  // Turns the plane of every receiver plane view of another kind than the widget's (so not the
  // widget's own views, and never a panoramic one) by the angle (radians) about the widget's view
  // normal.
  void RotateOtherViews(double angle, TWidget2D* widget);
  // The cross-section angle (radians) set from a view: the cross turns its other views about the
  // widget's normal (RotateOtherViews); the panoramic frame turns its cross sections.
  virtual void SetCrossSectionAngle(double angle, TWidget2D* widget) { RotateOtherViews(angle, widget); }
  // Renders the receiver panes again.
  void RefreshReceivers();
  // The rotation mode: Enter stores the position as press and last point, shows the rotation
  // cursor and redraws; Leave stores the position and ends every drag (the caller redraws).
  void EnterRotationMode(const QPoint& position, TWidget2D* widget);
  void LeaveRotationMode(const QPoint& position, TWidget2D* widget);
  // Drops the drag under way (a pan took over the press).
  void ClearDrag();

  int GetDisplayMode() const { return displayMode; }

 private:
  // The first receiver view (of any receiver pane) that shows that plane type; null.
  TWidget2D* ReceiverView(int imageType) const;

  // The centre follows the volume until the cross is placed.
  void FollowVolume();

  int displayMode = 3;
  bool placed = false;
};
