#pragma once
// TCoordinateSystem: the MPR cursor cross, the coordinate system of the plane layouts.  Its
// centre is the point where the axial, coronal and sagittal slices of its panes meet.  In every
// MPR view it draws the scout lines of the two other planes (the receivers) with their handles.
//
// Mouse (interaction states): 0 idle; 1 moving the centre (a left press that no handle took,
// through DefaultMousePress; the release puts the centre under the mouse); 7 rotating the two
// other planes about the view's normal (a press on a rotation handle, 35 pixels inside the view
// border on a scout line); 8 rotation armed (a rotation released with Control held: the next press
// anywhere rotates again); 16 dragging a hovered line's slice (layout 19); 17 scrolling a slice by
// vertical dragging (subclasses).  The wheel steps the view's slice by one voxel along its normal.
// Every drag renders at low resolution until its release (the wheel: until the 500 ms timer).
//
// Display mode (setting "coordinateSystem" / "displayMode", default 3): 0 border stubs at rest and
// whole lines while dragging, 1 no lines (the handles still react), 2 whole lines, 3 stubs with
// centre ticks.
//
// Frame (GetOriginAndOrientation): plane 0 axial, 1 coronal, 2 sagittal; each the slice origin of
// that pane's current widget clamped into the volume, its normal and its first in-plane axis (the
// view's Y axis here), or the centre and the default plane when no pane shows it.
//
// The plain placing handlers (PlacePress, PlaceMove, PlaceUp, StepWheel) are what the panoramic
// frame builds on: a left press places, the release moves the centre, in any layout.
//
// @sa TControl3D, TControl3DCollection, TWizardControl, TDentalCoordinate
#include "TControl3D.h"

#include <QPointer>

class QPoint;

class TCoordinateSystem : public TControl3D {
  Q_OBJECT

 public:
  // Drag modes of the cross.
  static constexpr int kDragPlace = 1;
  static constexpr int kDragRotate = 8;
  // Interaction states of the cross.
  static constexpr int kStateIdle = 0;
  static constexpr int kStateMoveCentre = 1;
  static constexpr int kStateRotating = 7;
  static constexpr int kStateRotationArmed = 8;
  static constexpr int kStateDragSlice = 16;
  static constexpr int kStateScrollSlice = 17;
  // Kinds of GetAxisHandles the cross uses: the border ends and the rotation handles.
  static constexpr int kBorderKind = 0;
  static constexpr int kRotationKind = 1;

  TCoordinateSystem();
  ~TCoordinateSystem() override;

  // Kind 5, disabled, not placed; the display mode from the settings ("coordinateSystem" /
  // "displayMode", default 3).
  void Reset() override;
  // Until the cross is placed (a click, a wheel step, a reset or SetCentre) its centre is the
  // centre of the volume loaded at the time of asking, where the slices start.
  void GetCentre(double out[3]) override;
  void SetCentre(const double point[3]) override;

  bool IsActiveIn(TWidget2D* view) override;
  void ShowStatusText(int state) override;
  // -1 when not active (or in the axial view of layout 15); 2 on a line end, 3 on a rotation
  // handle, -1 elsewhere.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;
  // ScrollSlice by the sign of the wheel turn; 1 when the view is one of the cross's.
  int MouseWheel(QWheelEvent* event, TWidget2D* widget) override;
  int DefaultMousePress(QMouseEvent* event, TWidget2D* widget) override;
  // The intensity read-out under the mouse for the status line.
  int DefaultMouseMove(QMouseEvent* event, TWidget2D* widget) override;
  // The scout lines by layout type (see the drawing file).
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  bool GetOriginAndOrientation(double points[kFramePoints][3]) override;
  // The same frame as nine outputs (origin, normal, first in-plane axis per plane).
  void GetOriginAndOrientation(double oAxial[3], double nAxial[3], double xAxial[3], double oCoronal[3],
                               double nCoronal[3], double xCoronal[3], double oSagittal[3],
                               double nSagittal[3], double xSagittal[3]);

  // ---- moving the cross ------------------------------------------------------------------------
  // Nothing when the view is given and is not current in its pane; else SetPosition, the panes
  // re-centre, an enabled thin slab of the same sub type is moved there and the 3D view renders.
  virtual void SetCenterPoint(const double point[3], TWidget2D* view);
  // The view's slice moves by the distance along its normal (the centre with it).
  void MoveSlice(double distance, TWidget2D* view);
  // Steps of one voxel along the view's normal (layout 15: the axial view only).
  void ScrollSlice(int steps, TWidget2D* view);
  // The view's slice at the distance from the near end of the volume along its normal.
  void SetSlicePosition(double distance, TWidget2D* view);
  // The screen direction in which the grabbed slice moves (the view's normal on screen).
  void PrepareSliceDrag(TWidget2D* view);
  // The grabbed slice goes through the world point whose screen projection onto the drag
  // direction is the mouse position.
  void DragSlice(const double screenPos[2], TWidget2D* view);
  // The angle between the two world points about the view's origin, turned into RotatePlanes.
  void RotateByDrag(const double p0[3], const double p1[3], TWidget2D* view);
  // Every registered pane that does not hold the view and is not panoramic turns its planes by
  // the angle (radians) about the view's normal.
  void RotatePlanes(double angle, TWidget2D* view);
  void RecenterViews();
  void KeepCenterVisible(TWidget2D* view);
  void StoreCenter();
  void RestoreCenter();
  void ClearHoverLine();
  void UpdateViews();
  void GetCenter(double out[3]) { GetCentre(out); }
  // The default plane (normal, first and second in-plane axis as the views hold them) of plane
  // 1 coronal, 2 sagittal, any other axial.
  void GetDefaultAxes(double normal[3], double xAxis[3], double yAxis[3], int plane) const;
  // Every plane pane back to the default axes of its type through its present origin; withCamera
  // also re-centres the panes and turns the 3D camera to its frontal view.
  virtual void ResetViews(int withCamera);
  // Centres the cross on a planning object (an implant, a tooth marker) and, for an implant with
  // its alignment flag, orients the planes along its axes.
  virtual void SetCenter(TObject3D* object, TWidget2D* view);
  // The axial, sagittal and coronal panes along the object's directions D1 (main axis), D2, D3
  // through p; D1 (and in the wizard layout D2 or D3) change in place.
  void OrientPlanes(const double p[3], double d1[3], double d2[3], double d3[3]);

  // ---- hit tests (screen pixels) -----------------------------------------------------------------
  virtual bool HitTestCenter(const double pos[2], TWidget2D* view);
  // Layout 19 only: the receiver whose rotation-handle segment is under the mouse; null.
  TWidget2D* HitTestLineStub(const double pos[2], TWidget2D* view, bool controlHeld);
  // 0-3: the rotation handle under the mouse (0, 1 the first receiver's, 2, 3 the second's); -1.
  int HitTestRotationHandle(const double pos[2], TWidget2D* view);
  // The receiver whose line end (at the view border) is under the mouse; null.
  TWidget2D* HitTestLineHandle(const double pos[2], TWidget2D* view);
  virtual int HitTestExtra(const double pos[2], TWidget2D* view);
  bool GetRotationHandlePoint(TWidget2D* view, double point[2], int handle, int kind);
  // The handle (of the receiver of the stored rotation handle) nearest the mouse; -1.
  int GetRotationStartPoint(TWidget2D* view, double point[2]);
  TWidget2D* GetViewOfType(int imageType) const;

  // ---- drawing ---------------------------------------------------------------------------------
  void DrawAxisLine(TWidget2D* view, TWidget2D* receiver, int style, int width);
  void DrawRotationHandles(TWidget2D* view, TWidget2D* receiver);
  void DrawLineEndHandles(TWidget2D* view, TWidget2D* receiver);
  void DrawCenterTicks(TWidget2D* view, TWidget2D* receiver);
  void DrawCenterTicksAll(TWidget2D* view);
  void DrawRotationArc(TWidget2D* view, const QColor& colour1, const QColor& colour2);

  int GetState() const { return interactionMode; }
  int GetRotationHandle() const { return rotationHandle; }
  int GetHoveredLine() const { return hoveredLine; }
  void SetDisplayMode(int mode) { displayMode = mode; }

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
  // cursor, arms the rotation (state 8) and redraws; Leave stores the position and ends every
  // drag (the caller redraws).
  void EnterRotationMode(const QPoint& position, TWidget2D* widget);
  void ArmRotation(const double screenPos[2], TWidget2D* view);
  void CancelDrag(const double screenPos[2]);
  void LeaveRotationMode(const QPoint& position, TWidget2D* widget);
  // Drops the drag under way (a pan took over the press).
  void ClearDrag();

  int GetDisplayMode() const { return displayMode; }

 protected:
  // The plain placing gestures, in any layout: a plain left press in a plane view starts placing,
  // the release moves the centre under the mouse, the wheel steps the view's slice.
  int PlacePress(QMouseEvent* event, TWidget2D* widget);
  int PlaceMove(QMouseEvent* event, TWidget2D* widget);
  int PlaceUp(QMouseEvent* event, TWidget2D* widget);
  int StepWheel(QWheelEvent* event, TWidget2D* widget);
  void SetState(int state);
  // The pane of the image type (the layout manager's, hidden ones too), else a registered one.
  TPresenterWindow* PaneOfType(int imageType) const;

 private:
  // The first receiver view (of any receiver pane) that shows that plane type; null.
  TWidget2D* ReceiverView(int imageType) const;
  // The world point under the screen position of the view.
  static void WorldAt(TWidget2D* view, const double pos[2], double out[3]);
  void RenderThreeD();
  void RedrawPanes();

  // The centre follows the volume until the cross is placed.
  void FollowVolume();

  double defaultAxes[3][3][3] = {};  // plane, (normal, first axis, second axis)
  double dragDirection2D[2] = {0, 0};
  double rotationStart[2] = {0, 0};
  double storedCentre[3] = {0, 0, 0};
  int rotationHandle = -1;
  int hoveredLine = 0;
  bool hoverChanged = false;
  QPointer<TWidget2D> grabbedView;
  QPointer<TWidget2D> rotatingView;
  int displayMode = 3;
  bool centreDrag = false;
  bool placed = false;
};
