/*
 * Writes plane vectors straight into the plane's storage, so that the caller decides when the
 * modification time moves and observers are told.
 */
#include "xPlane.h"

#include <vtkObjectFactory.h>

// Plain construction: no object factory may hand out another class for the program's plane.
xPlane* xPlane::New() {
  auto* plane = new xPlane;
  // VTK's standard New does this after construction too; the caller owns the one reference
  // returned.
  plane->InitializeObjectBase();
  return plane;
}

void xPlane::SetOriginAndNormal(const double origin[3], const double normal[3], bool notify) {
  for (int i = 0; i < 3; ++i) {
    Origin[i] = origin[i];
    Normal[i] = normal[i];
  }
  if (notify) Modified();
}

void SetPlaneNormal(vtkPlane* plane, double x, double y, double z, bool notify) {
  if (!plane) return;
  // GetNormal hands out the plane's own array, so these writes bypass SetNormal and the Modified
  // call it would make.
  double* n = plane->GetNormal();
  n[0] = x;
  n[1] = y;
  n[2] = z;
  if (notify) plane->Modified();
}

void SetPlaneOrigin(vtkPlane* plane, double x, double y, double z, bool notify) {
  if (!plane) return;
  double* o = plane->GetOrigin();
  o[0] = x;
  o[1] = y;
  o[2] = z;
  if (notify) plane->Modified();
}

void SetPlaneOriginAndNormal(vtkPlane* plane, const double origin[3], const double normal[3],
                             bool notify) {
  if (!plane) return;
  double* o = plane->GetOrigin();
  double* n = plane->GetNormal();
  for (int i = 0; i < 3; ++i) {
    o[i] = origin[i];
    n[i] = normal[i];
  }
  if (notify) plane->Modified();
}
