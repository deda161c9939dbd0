#pragma once
// TThinslab: the thin slab view control.  The 3D view shows only a slab of the volume between two
// parallel faces; this control places and edits that slab from the 2D views.  The 3D item
// collection creates it (kind 13, named "Thin Slab"), binds it to the view it is switched on in
// and switches it on and off.
//
// Point 0 is the picked slab centre, point 1 the picked thickness point (model units).  The slab
// geometry itself belongs to the 3D render window.
//
// This is the control's early form: construction, binding to a view, the enabled flag and the
// second-mode flag (free orientation: the slab turns with the 3D camera instead of following the
// panoramic frame).  It draws nothing and does not yet change the render window's slab.
//
// @sa TFlyCamera, TItem3DCollection

#include "TObject3D.h"

#include <QPointer>

class TWidget2D;

class TThinslab : public TObject3D {
  Q_OBJECT

 public:
  // Sub kind of a slab bound to a panoramic view.
  static constexpr int kPanoramicSubType = 34;

  TThinslab();
  ~TThinslab() override;

  // Two fresh points, kind 13, enabled, no placement running, the second mode off; the
  // follow-camera option read again from the settings ("DENTAL_THINSLAB" / "RESET_3D", default 0).
  void Reset() override;

  // Sets the slab up on the view: a panoramic view makes it the panoramic slab (sub kind 34),
  // other views leave the sub kind as it is.  Ends a running placement, also for a null view,
  // which binds nothing.
  void BindToView(TWidget2D* view);
  // The view of the last BindToView; null when none or when that view went away.
  TWidget2D* GetBoundView() const;

  // The second mode (free orientation): not 0 on, 0 off.
  void SetSecondMode(int on);
  int GetSecondMode() const { return secondMode; }

  // Whether following the panoramic frame also re-aims the 3D camera (from the settings).
  int GetResetCameraOnFollow() const { return resetCameraOnFollow; }
  // Attached to the 3D camera (its second mode, free orientation): the panoramic frame then only
  // re-centres the slab and never turns it.
  bool IsAttached() const { return secondMode != 0; }
  // The view of a running two-click placement, or null.
  TWidget2D* GetPlacementView() const;

 private:
  int resetCameraOnFollow = 0;
  QPointer<TWidget2D> placementView;
  QPointer<TWidget2D> boundView;
  int secondMode = 0;
};
