#pragma once
// TMeshSculptSurface: a scanned surface (a mesh object placed in the 3D scene) as the surface
// that limits the rays of a sculpting cut, seen from the camera of a 3D view.
//
// The owner makes one for the time of a cut and hands it to TRawData::SetSculptObject.
// PrepareThreads (GUI thread) builds the mesh object's per-thread locators on the mesh as it is
// placed now and takes the camera position; the workers then intersect through their own
// locator only.  The destructor frees the locators.
//
// Threads: construction, PrepareThreads and destruction on the GUI thread; IntersectSegment and
// GetCameraPosition from any thread between them, one thread index per worker.
//
// @sa TPolyObjectVTK::BuildSculptLocators, TRawData::PrepareSculptRay

#include "TSculptSurface.h"

#include <QPointer>

class TPolyObjectVTK;
class TRenderWindow;

class TMeshSculptSurface : public TSculptSurface {
 public:
  // Neither is owned; either may be null (or go away), PrepareThreads then fails.  The camera
  // position is taken now as well, so that it is defined before PrepareThreads.
  TMeshSculptSurface(TPolyObjectVTK* mesh, const TRenderWindow* window);
  ~TMeshSculptSurface() override;
  TMeshSculptSurface(const TMeshSculptSurface&) = delete;
  TMeshSculptSurface& operator=(const TMeshSculptSurface&) = delete;

  // False without a mesh object or render window, for threadCount below 1 and for a mesh
  // without faces; IntersectSegment then reports no hit for every ray (they are walked whole).
  bool PrepareThreads(int threadCount) override;
  bool IntersectSegment(const double from[3], const double to[3], double& t,
                        int threadIndex) const override;
  void GetCameraPosition(double out[3]) const override;

 private:
  void TakeCameraPosition();

  QPointer<TPolyObjectVTK> mesh;
  QPointer<const TRenderWindow> window;
  // The mesh object whose locators the last successful PrepareThreads built; null before or
  // after a failed one.  Read by the workers, written on the GUI thread while none runs.
  const TPolyObjectVTK* prepared = nullptr;
  double camera[3] = {0, 0, 0};
};
