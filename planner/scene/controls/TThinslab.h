#pragma once
// TThinslab: the thin slab view control.  The 3D view shows only a slab of the volume between two
// parallel faces a thickness apart (and, across the slab, a band 200 model units wide); this
// control places, draws and edits that slab from the 2D views.  The 3D item collection creates it
// (kind 13, named "Thin Slab"), attaches it to the view it is switched on in and switches it on
// and off.
//
// The slab geometry belongs to the 3D render window: front centre C, unit normal n, thickness t
// and back centre B = C - t n.  The control reads it there on every call (nothing is cached) and
// changes it through TRenderWindow::SetThinSlab and SetThinSlabPlanes.
//
// In a 2D view whose normal is more than 60 degrees from n the control draws the traces of both
// faces as full-length lines with a translucent band between them, a red disc and a move handle
// at C, a red disc (the thickness handle) at B and, in free orientation (the second mode: the slab
// turns with the 3D camera instead of following the panoramic frame), a rotate handle 70 pixels
// beyond C.
//
// Points: 0 the picked slab centre, 1 the picked thickness point (model units).  Interaction
// states: 0 idle, 23 waiting for the centre click, 13 waiting for the thickness click, 1 moving
// the centre, 7 rotating (free orientation only), 15 changing the thickness.
//
// TThinslab, TFlyCamera: created and attached by the 3D item collection; the render window holds
// the slab (TRenderWindow::GetThinSlabPlanes), which the panoramic frame places (a slab in its
// second mode counts as attached to the camera); both draw, pick and drag in the 2D views and
// are placed with two clicks (the Volume menu's "Place Thin Slab" and "Fly Camera" arm the
// placement); the panoramic frame aims the fly camera (LookAt, SetCameraAndTarget); the slab's
// up is the curve's binormal turned by the cross sections' tilt; the slab finds the coordinate
// system through the main window (MoveCoordinateCentre); a layout switch ends the CPR-mode slab
// with its entry; the viewer toolbar's "Free mode" is the sectional view (TSectionalViewWidget),
// which ends the slab.
//
// @sa TFlyCamera, TItem3DCollection, TRenderWindow

#include "TControl3D.h"

#include <QPointer>
#include <QPolygonF>

class TRenderWindow;
class TWidget2D;

class TThinslab : public TControl3D {
  Q_OBJECT

 public:
  // Sub kind of a slab attached to a panoramic view.
  static constexpr int kPanoramicSubType = 34;
  // Interaction states beyond the base ones.
  static constexpr int kModeRotate = 7;
  static constexpr int kModeSecondClick = 13;
  static constexpr int kModeThickness = 15;
  // Half the width of the slab band across the slab, model units.
  static constexpr double kHalfWidth = 100.0;
  // How far beyond the face centres the rotate handles sit, pixels.
  static constexpr double kRotateHandleDistance = 70.0;
  // The thinnest slab a thickness drag makes, model units.
  static constexpr double kMinDragThickness = 2.0;
  // The slab a panoramic view is switched on with, model units thick.
  static constexpr double kPanoramicThickness = 20.0;

  TThinslab();
  ~TThinslab() override;

  // Two fresh points, kind 13, enabled, no placement running, the second mode off; the
  // follow-camera option read again from the settings ("DENTAL_THINSLAB" / "RESET_3D", default 0).
  void Reset() override;
  // Stores the flag; with a 3D view the slab clipping goes off (0) or comes back with the stored
  // geometry (1).
  void SetEnabled(int value) override;
  // Draws the slab into the view (DrawSender).
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  void ShowStatusText(int mode) override;
  // 1 on one of the handles, -1 elsewhere.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // The base operation (state 23) and the control is enabled.
  void StartDrawing() override;
  // Ends a placement: with a placement view the slab is built from the two points.
  void FinishDrawing() override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // Whether the slab is drawn in and takes the mouse of the view: enabled, a 2D view showing an
  // image that is its pane's current one, and a layout with a visible 3D pane, free orientation,
  // or a panoramic or axial view.
  bool IsActiveIn(TWidget2D* view) override;
  // Builds the slab from the two points in the view: centre point 0, normal towards point 1 (the
  // view's X axis for coincident points, which also keep the thickness), thickness their distance.
  void PlaceFromPoints(TWidget2D* view);

  // The slab as the render window holds it; false (outputs untouched) without a slab.
  bool GetSlabCentre(double out[3]) const;
  bool GetSlabNormal(double out[3]) const;
  // The slab's up: the panoramic frame's up at the sample nearest to the slab centre (the curve's
  // binormal turned about the curve normal by the cross sections' tilt); the 3D camera's in free
  // orientation or without a panoramic curve.  False without a render window or slab.
  bool GetSlabUp(double out[3]) const;
  // Sets the slab up on the view and ends a running placement (also for a null view, which sets
  // up nothing): a panoramic view puts the slab on the coronal plane, 20 model units thick, sub
  // kind 34; other views put it through their origin with the normal -(Y axis).
  void AttachToView(TWidget2D* view);
  // The view of the last AttachToView; null when none or when that view went away.
  TWidget2D* GetBoundView() const;
  // The slab centre moves: with a view to the world point of the pixel position, through the
  // coordinate system of the view; without one to the world point itself.
  void MoveSlabCentre(const double point[3], TWidget2D* view);
  // The slab is centred on the point with its normal and up (the camera follows).
  void CentreSlabAt(const double point[3]);
  // The panoramic frame's cross section moved (direction: the frame's walking direction, M its
  // tilt): the slab stands in the view V with the normal -(X axis of V) turned by M.
  void FollowPanoramicFrame(const double direction[3], TWidget2D* view, const double matrix[3][4]);

  // The second mode (free orientation): not 0 on, 0 off.
  void SetSecondMode(int on);
  int GetSecondMode() const { return secondMode; }
  bool IsFreeOrientation() const { return secondMode != 0; }
  // Attached to the 3D camera (free orientation): the panoramic frame then only re-centres the
  // slab and never turns it.
  bool IsAttached() const { return secondMode != 0; }
  // Whether following the panoramic frame also re-aims the 3D camera (from the settings).
  int GetResetCameraOnFollow() const { return resetCameraOnFollow; }
  int GetNormalFlip() const { return normalFlip; }
  // The view of a running two-click placement, or null.
  TWidget2D* GetPlacementView() const;

  // ---- geometry, exposed for the tests ------------------------------------------------------
  // The front corners about C and the back corners about B: +a+u, -a+u, -a-u, +a-u, each
  // 100 model units along the across vector a and the up u.
  static void SlabCorners(const double c[3], const double b[3], const double a[3], const double u[3],
                          double front[4][3], double back[4][3]);
  // R1 = Sc + 70 d, R2 = Sb - 70 d with d the unit direction from Sb to Sc (left as it is when
  // shorter than 1e-5).
  static void RotateHandles(const double sc[2], const double sb[2], double r1[2], double r2[2]);
  // Where the face with those corners crosses the plane (n, q): the lines through corners 1-2 and
  // 2-3 (0-based 0-1, 1-2).  False when neither edge line crosses it.
  static bool FaceTrace(const double n[3], const double q[3], const double corners[4][3],
                        double x1[3], double x2[3]);
  // The band between the two clipped traces E1-E2 and F1-F2 of a view width x height, with the
  // view corner between traces that end on different borders.  F is turned to run against E.
  static QPolygonF BandPolygon(const double e1[2], const double e2[2], double f1[2], double f2[2],
                               int width, int height);

 private:
  TRenderWindow* Window() const;
  // The tilt of the panoramic frame's cross sections (radians); 0 without the frame.
  static double PanoramicTilt();
  // The slab's across vector a (camera right in free orientation, else n x u).
  bool AcrossVector(const double n[3], const double u[3], double out[3]) const;
  bool GetCentreHandles(TWidget2D* view, double sc[2], double sb[2]) const;
  bool HitRotateHandle(const double pos[2], TWidget2D* view);
  bool HitThicknessHandle(const double pos[2], TWidget2D* view);
  bool HitCentreHandle(const double pos[2], TWidget2D* view);
  void DrawSlabOutline(TWidget2D* view);
  void RotateSlab(const double from[2], const double to[2], TWidget2D* view);
  void ChangeThickness(const double pos[2], TWidget2D* view);
  void PointProviderAtCentre(TWidget2D* view) const;
  void RefreshItems();

  int normalFlip = 0;
  int resetCameraOnFollow = 0;
  QPointer<TWidget2D> placementView;
  QPointer<TWidget2D> boundView;
  int secondMode = 0;
};
