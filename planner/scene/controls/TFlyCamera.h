#pragma once
// TFlyCamera: the fly camera view control.  It shows the 3D view's camera position and target
// point in the 2D views and lets the user place them with two clicks, after which the 3D view
// flies in perspective.  The 3D item collection creates it (kind 12, named "Fly Camera") and
// starts its placement.
//
// Point 0 is the camera position, point 1 the target point (model units); the camera itself
// belongs to the 3D render window.
//
// This is the control's early form: construction and the state the collection sets.  It draws
// nothing and does not move the camera yet.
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

 private:
  QPointer<TWidget2D> placementView;
};
