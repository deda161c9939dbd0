#pragma once
// T3DMeasurement: one distance (two points) or distance-plus-angle (three points) measurement
// picked in the 3D view.  The main window's 3D measurement mode makes one, switches it between
// distance and angle mode, feeds it the picked points and asks which point comes next; the 3D view
// makes its own between points of picked objects and drags its point spheres.
//
// All drawing is done by its actor set (T3DMeasurementActors) in the renderer of the main
// window's render window (TPlannerServices::GetRenderWindow; none without one: the measurement
// then computes its texts but shows nothing).  A measurement is not put into an item collection
// and is not saved with the project.
//
// @sa T3DMeasurementActors, TItem3D

#include "TItem3D.h"

#include <memory>

class T3DMeasurementActors;

class T3DMeasurement : public TItem3D {
  Q_OBJECT

 public:
  T3DMeasurement();
  // Deletes the actor set (its actors leave the renderer), then asks the main window's render
  // window for a render.
  ~T3DMeasurement() override;

  // With a point (model coordinates): the actor set (made when missing) stores it at the index
  // and rebuilds; without one (null): the actor set follows the camera.  Either way a render of
  // the main window's render window is requested.
  void SetPoint(const double* point, int index);
  using TItem3D::SetPoint;
  // The actor set follows the camera (sphere sizes, label positions); the 3D view calls this after
  // the camera moved.
  void UpdateView();

  // The actor set: mode, next point, picked spheres.  Never null.
  T3DMeasurementActors* GetActors() const { return actors.get(); }

 private:
  static void RequestRender();

  std::unique_ptr<T3DMeasurementActors> actors;
};
