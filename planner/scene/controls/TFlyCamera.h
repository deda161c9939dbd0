#pragma once
// TFlyCamera: the fly camera view control.  It shows the 3D view's camera position and target
// point in the 2D views and lets the user place them with two clicks, after which the 3D view
// flies in perspective.  The 3D item collection creates it (kind 12, named "Fly Camera") and
// starts its placement.
//
// Point 0 is the camera position, point 1 the target point (model units); the camera itself
// belongs to the 3D render window.
//
// This is the control's early form: construction, the state the collection sets, and PlaceAt,
// with which the panoramic frame carries the 3D camera along the curve.  It draws nothing yet.
//
// @sa TThinslab, TItem3DCollection

#include "TObject3D.h"

#include <QPointer>

class TWidget2D;

class TFlyCamera : public TObject3D {
  Q_OBJECT

 public:
  TFlyCamera();
  ~TFlyCamera() override;

  // Two fresh points, kind 12, disabled, no placement running.
  void Reset() override;

  // The view of a running two-click placement, or null.
  TWidget2D* GetPlacementView() const;
  // The 3D view's camera keeps its distance d to its focal point, moves to point + d x direction
  // and looks at the point; the view renders at interactive quality.  Nothing without a 3D view,
  // for a non-finite point or a direction of no length.
  void PlaceAt(const double point[3], const double direction[3]);
  // The 3D view's camera looks from position at focal; the control is enabled and the 3D view
  // flies.
  void PlaceCamera(const double focal[3], const double position[3]);

 private:
  QPointer<TWidget2D> placementView;
};
