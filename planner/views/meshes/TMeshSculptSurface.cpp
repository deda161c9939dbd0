/*
 * Answers segment queries against a placed mesh from several threads. PrepareThreads builds the
 * locators and sets prepared as its last step. Queries go through that pointer, and the destructor
 * reads it to tell whether there are locators to free.
 */
#include "TMeshSculptSurface.h"

#include "TPolyObjectVTK.h"
#include "TRenderWindow.h"

#include <algorithm>

TMeshSculptSurface::TMeshSculptSurface(TPolyObjectVTK* mesh_, const TRenderWindow* window_)
    : mesh(mesh_), window(window_) {
  TakeCameraPosition();
}

TMeshSculptSurface::~TMeshSculptSurface() {
  if (prepared && mesh) mesh->ReleaseSculptLocators();
}

void TMeshSculptSurface::TakeCameraPosition() {
  if (window) window->GetCameraPosition(camera);
}

bool TMeshSculptSurface::PrepareThreads(int threadCount) {
  if (prepared && mesh) mesh->ReleaseSculptLocators();
  // Cleared before the checks below, so a repeated call that fails leaves no pointer to the
  // locators just released.
  prepared = nullptr;
  if (!mesh || !window) return false;
  TakeCameraPosition();
  if (!mesh->BuildSculptLocators(threadCount)) return false;
  prepared = mesh.data();
  return true;
}

bool TMeshSculptSurface::IntersectSegment(const double from[3], const double to[3], double& t,
                                          int threadIndex) const {
  t = 0;
  // Not prepared: PrepareThreads said so already, and the rays are walked whole.
  if (!prepared) return false;
  return prepared->IntersectSegment(from, to, &t, threadIndex) != 0;
}

void TMeshSculptSurface::GetCameraPosition(double out[3]) const { std::copy(camera, camera + 3, out); }
