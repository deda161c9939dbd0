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
// @sa TControl3DCollection, TCoordinateSystem, TObject3D

#include "TObject3D.h"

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

  // ---- scout lines of the indicator controls (TControl3DScoutLines.cpp) ----------------------
  // The positions (in the view list) of the sender's receivers: the registered panes that do not
  // hold the sender and are no 3D panes.  Returns their count.
  int GetReceiverIndices(std::vector<int>& indices, TWidget2D* sender) const;
  // The screen ends of the line along which a plane meets the view's slice plane: the plane's
  // origin moved by side * thickness / 2 along its normal, then 150 model units either way along
  // the meeting line.  False, outputs untouched, without a view or for a plane parallel to the
  // view's (the line is logged as missing rather than drawn through a point).
  bool GetPlaneLine2D(double p1[2], double p2[2], TWidget2D* view, const double origin[3],
                      const double normal[3], double thickness, int side) const;
  // A 100-pixel segment centred on the centre's screen point along the plane's line in the view
  // (kind 8; a panoramic view first shows the sample nearest the centre).  False for other kinds
  // and where no line exists.
  bool GetCentralAxis2D(double p1[2], double p2[2], TWidget2D* view, const double centre[3],
                        const double normal[3], int kind);
  // The two 50-pixel pieces at the view's border of the other view's slice line, in the other
  // view's frame colour; nothing when the line misses the view.
  virtual void DrawScout(TWidget2D* otherView, TWidget2D* view);
  // The other view's slice line in the view: style 1 the whole line, 3 and 6 its 35-pixel border
  // pieces, 7 its 120-pixel border pieces; other styles nothing.
  void DrawScoutLine(TWidget2D* view, TWidget2D* otherView, int style);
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
};
