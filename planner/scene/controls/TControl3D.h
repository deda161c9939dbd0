#pragma once
// TControl3D: the base of the view controls (the cursor crosses, the panoramic frame, the
// contrast control, the clipping planes, the MIP and cross-section indicators).  A control is a
// planning object that is never saved into a project; the main window's control collection
// (TControl3DCollection) owns them all and hands them the mouse of the 2D views.
//
// What every control adds to the planning object:
//  - it starts disabled: a disabled control is neither drawn nor offered the mouse, so switching
//    between the cursor cross and the panoramic frame is a matter of enabling one of them;
//  - the layout type it currently works in (set by whoever switches layouts), the drag mode of
//    the gesture under way (0 none) and the persistent flag (the contrast control: stay enabled
//    after a drag, default on);
//  - its receivers, the presenter windows it moves, which are the object's view list;
//  - the centre it keeps (model coordinates) and the tilt and drag direction of the kinds that
//    turn their views.
//
// A control that acts as a coordinate system for the views answers GetOriginAndOrientation with
// the planes of its three views; the base has none and answers false.
//
// Senders and receivers: the view the user works in is the sender; every other registered pane
// that does not hold it and is no 3D pane is a receiver.  The scout line of a receiver in a
// sender is where the receiver's slice plane cuts the sender's, projected to the sender's pixels
// and clipped to it; the handle kinds of GetAxisHandles move its ends inward (kind 1 by 35 pixels
// for the rotation handles, kind 0 the border ends for the line-end handles).
//
// Problems met while painting or following the mouse (a layout without two receivers, a plane
// parallel to the view, a degenerate line) are logged once per episode and the control draws
// nothing: a box raised inside a paint handler would come back on every redraw.  An episode ends
// when the same check passes again.
//
// TControl3D, TCoordinateSystem, TContrastControl, TDentalCoordinate and the indicator controls:
// the control collection's kinds: the base links a sender view to its receivers (scout lines
// clipped to the view, handle kinds, panes of the layout on every switch; problems logged once
// per episode); the cursor cross is whole in the MPR layouts (stubs, handles and ticks by
// display mode, centre moves, handle rotation with Control arming, slice drags, wheel steps,
// intensity read-out, planes reset and oriented along an implant, in the guide pin step on a
// guide marker's neutral frame from its navigation panel
// (TPlannerServices::GetGuideMarkerFrame), centred on a nerve's point), and the menu bar's
// "Layout" menu (mainwindow/TfrmMainFormLayoutMenu.cpp: 3D, MPR, Cephalometry) reaches the
// viewing layouts; the panoramic frame works; the contrast drag (Control + right button; kept on
// by the toolbar's W/L pair, which the Volume menu's "Change W/L" presses) follows each move in
// the views of the pressed view's filter mode, with its own window/level cursor, and has its 3D
// side (Press3D/Move3D/Release3D); the wizard cross acts only in the wizard's panoramic step;
// the clipping planes (Volume -> "Clipping Planes", the trim step) draw and drag the 3D view's
// box in the slice views; the slab indicators follow every pane's render mode and thickness
// (TViewServices::OnSlabChanged, from the view bars, the 2D view panels and drags) and the
// cross-section indicators the cross-section pane (ticks, spacing drag, the panoramic lines);
// the indicators' layout test asks the main window (IndicatorViews.h); the export cross
// indicator plans, shows and renders the stack of the stack-export dialog (Volume -> "Export
// Image Stack...").
//
// @sa TControl3DCollection, TCoordinateSystem, TObject3D

#include "TObject3D.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <vector>

class TControl3D : public TObject3D {
  Q_OBJECT

 public:
  // The planes of a coordinate system: plane p (0 axial, 1 coronal or tangential, 2 sagittal or
  // cross section) is points[3p] its origin, points[3p + 1] its unit normal, points[3p + 2] its
  // unit Y axis, in model coordinates.
  static constexpr int kFramePoints = 9;

  TControl3D();
  ~TControl3D() override;

  // The object's construction values, then disabled, persistent, no drag, layout 0, no tilt,
  // centre and drag direction zero.
  void Reset() override;
  // Only an enabled and visible control shows in a view (and so can be picked there).
  int IsShownIn(TWidget2D* widget) override;
  int IsDrawnIn(TWidget2D* widget) override;
  // Controls are never selected.
  void SetSelected(int value) override;
  // Registers the panes of the current layout: the axial, coronal and sagittal panes (hidden ones
  // too), then the visible 3D and panoramic panes; the layout type becomes the layout manager's.
  // The second TMJ instance (sub type 28) takes the four panes of the layout's view group.
  void ConnectToViews() override;

  // Whether the control reacts to and draws in the view: enabled, a 2D view with an image that is
  // its pane's current widget, and a layout the control serves (2, 3, 12, 13, 15, 19; 11 for the
  // panes registered with it; the second TMJ instance only in its own panes).
  virtual bool IsActiveIn(TWidget2D* view);
  // The positions in the view list of the sender's receiver panes; their count.
  virtual int GetReceiverIndices(std::vector<int>& out, TWidget2D* sender) const;
  // The current widgets of the first two receiver panes; the number found, 3 as soon as a third
  // exists.  Fewer than two is reported once per episode ("Invalid receiver count in
  // TCoordinateSystem").
  int GetReceivers(TWidget2D* out[2], TWidget2D* sender);
  // The screen points 150 model units either side of where the plane (its origin moved by
  // side x thickness / 2 along the normal) meets the view's slice plane.  False, with nothing
  // written, for a plane parallel to the view ("Vector product fail").
  bool GetPlaneLine2D(double p1[2], double p2[2], TWidget2D* view, const double planeOrigin[3],
                      const double planeNormal[3], double thickness, int side);
  // otherView's scout line in view, clipped to view and moved inward by the handle kind; 0 when
  // the line misses the view, the planes are parallel or a view is null or 3D.  In a panoramic
  // view the coronal line follows the selected implant's axis while the sections are tilted.
  virtual int GetScoutLine(TWidget2D* view, TWidget2D* otherView, double p1[2], double p2[2], int kind);
  // GetAxisHandles for the controls: a degenerate segment is logged once instead of a box, and a
  // horizontal or vertical line that passes beside the view misses it.
  int ControlAxisHandles(const double a[2], const double b[2], TWidget2D* view, int kind, double out1[2],
                         double out2[2]);
  // The two 50-pixel border pieces of otherView's scout line, in its pane's frame colour.
  virtual void DrawScout(TWidget2D* otherView, TWidget2D* view);
  // Style 1 the whole clipped line; 3 and 6 the 35-pixel pieces at the border; 7 the 120-pixel
  // pieces; other styles nothing.  Width 1, in otherView's line colour.
  void DrawScoutLine(TWidget2D* view, TWidget2D* otherView, int style);
  // Kind 8: the 100-pixel screen segment through the projected centre along the line of the
  // plane in the view.  False for other kinds and for a degenerate projection.
  bool GetCentralAxis2D(double p1[2], double p2[2], TWidget2D* view, const double centre[3],
                        const double planeNormal[3], int kind);
  // The window of the axial pane onto every visible registered plain-slice pane.
  void SyncWindowLevel();
  // The colour in which otherView's line is drawn: the control colour, or in the coloured
  // layouts (10, 19) the view's own colour.
  QColor GetLineColour(TWidget2D* otherView) const;
  // The current (middle) widget of a pane; null.
  static TWidget2D* CurrentWidget(TPresenterWindow* pane);

  // The 3D widget of the connected layout's 3D pane; null without one.
  QWidget* GetWidget3D() const { return widget3D; }
  double GetCrossSectionAngle() const { return crossSectionAngle; }
  void SetCrossSectionAngleValue(double degrees) { crossSectionAngle = degrees; }
  void SetNoImplantAlignment(bool on) { noImplantAlignment = on ? 1 : 0; }
  // Whether the problem is being reported (its episode has not ended).
  bool IsReported(const QString& text) const { return reported.contains(text); }

  // The planes of the control's views; false when the control is no coordinate system or
  // cannot give them (the outputs are then left as they were).
  virtual bool GetOriginAndOrientation(double points[kFramePoints][3]);

  void SetLayoutType(int layout) { layoutType = layout; }
  int GetLayoutType() const { return layoutType; }
  void SetDragMode(int mode) { dragMode = mode; }
  int GetDragMode() const { return dragMode; }
  void SetPersistent(int flag) { persistent = flag; }
  int IsPersistent() const { return persistent; }
  void SetTilt(double value) { tilt = value; }
  double GetTilt() const { return tilt; }
  virtual void GetCentre(double out[3]);
  // Non-finite coordinates are refused (the centre stays as it was).
  virtual void SetCentre(const double point[3]);

  // ---- border pieces of the indicator controls' lines (TControl3DScoutLines.cpp) ----------
  // The pieces from the border handles a to the inner handles b of a line in the view:
  // GetAxisHandles kinds 0 and `kind`.  False when the line misses the view.
  bool GetBorderPieces(const double p1[2], const double p2[2], TWidget2D* view, int kind,
                       double a1[2], double a2[2], double b1[2], double b2[2]);

 protected:
  // The centre of the loaded volume (model coordinates), the origin without a volume.
  static void VolumeCentre(double out[3]);

  int layoutType = 0;
  int dragMode = 0;
  int persistent = 1;
  double tilt = 0;
  double centre[3] = {0, 0, 0};
  double dragDirection[3] = {0, 0, 0};
  QPointer<QWidget> widget3D;
  double crossSectionAngle = 0;
  unsigned char noImplantAlignment = 0;

  // Logs the text when its episode starts; EndReport ends it.
  void ReportOnce(const QString& text);
  void EndReport(const QString& text);

 private:
  QSet<QString> reported;
};
