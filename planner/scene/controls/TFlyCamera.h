#pragma once
// TFlyCamera: the fly camera view control.  It shows the 3D view's camera position (a blue icon)
// and its target point (a green icon) joined by a faint green line in every 2D view, places a new
// camera with two clicks (camera position, then target point) and moves either point by dragging
// its icon.  Once a camera is placed the 3D view flies in perspective.  The 3D item collection
// creates it (kind 12, named "Fly Camera") and starts its placement; the panoramic frame aims the
// camera through LookAt and SetCameraAndTarget.
//
// Points: 0 the camera position, 1 the target point (model units), used while placing; the
// camera itself belongs to the 3D render window.  Interaction states: 0 idle, 23 waiting for the
// camera click, 13 waiting for the target click, 7 moving the camera, 1 moving the target.
//
// @sa TThinslab, TItem3DCollection, TRenderWindow

#include "TControl3D.h"

#include <QPointer>

class TRenderWindow;
class TWidget2D;

class TFlyCamera : public TControl3D {
  Q_OBJECT

 public:
  static constexpr int kModeMoveCamera = 7;
  static constexpr int kModeTarget = 13;

  TFlyCamera();
  ~TFlyCamera() override;

  // Two fresh points, kind 12, disabled, no placement running.
  void Reset() override;
  // Switching off leaves fly navigation when the camera is in perspective.
  void SetEnabled(int value) override;
  // Draws the camera and its target into the view (DrawSender).
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  void ShowStatusText(int mode) override;
  // 1 on the camera or target icon, -1 elsewhere.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // Ends the placement: before the first click it cancels (the control goes off); after it the
  // camera stands at point 0 looking at point 1 and the 3D view flies.
  void FinishDrawing() override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // The view of a running two-click placement, or null.
  TWidget2D* GetPlacementView() const;
  // The 3D view's camera keeps its distance d to its focal point, moves to point + d x direction
  // and looks at the point; the view renders at interactive quality.  Nothing without a 3D view,
  // for a non-finite point or a direction of no length.
  void LookAt(const double point[3], const double direction[3]);
  // The camera looks from position at target without clicks; the control is enabled and the 3D
  // view flies.
  void SetCameraAndTarget(const double target[3], const double position[3]);

 private:
  TRenderWindow* Window() const;
  bool HitCamera(const double pos[2], TWidget2D* view);
  bool HitTarget(const double pos[2], TWidget2D* view);
  void DrawCameraAndTarget(const double camera[2], const double target[2], TWidget2D* view);
  // Camera at position looking at target, the control on and the 3D view flying.
  void PlaceCamera(const double target[3], const double position[3]);

  QPointer<TWidget2D> placementView;
};
