/*
 * Creates three vtkPlane objects once and rewrites their normals and origins in place, so a
 * pointer from GetPlane stays valid across resets.
 */
#include "xSlicePlaneSet.h"

#include <vtkPlane.h>

xSlicePlaneSet::xSlicePlaneSet() {
  for (auto& plane : planes) plane = vtkSmartPointer<vtkPlane>::New();
  const double origin[3] = {0, 0, 0};
  ResetPlanes(origin, false);
}

xSlicePlaneSet::~xSlicePlaneSet() = default;

vtkPlane* xSlicePlaneSet::GetPlane(int i) const { return i >= 0 && i < 3 ? planes[size_t(i)].Get() : nullptr; }

void xSlicePlaneSet::ResetPlanes(const double centre[3], bool notify) {
  for (int i = 0; i < 3; ++i) {
    double normal[3] = {0, 0, 0};
    normal[i] = 1.0;
    // Set through the members so that an unchanged plane is not marked modified without notify.
    vtkPlane* plane = planes[size_t(i)];
    // Both getters return the plane's own arrays, so the loop below writes straight into the
    // plane; for i = 1 the normal becomes (0, 1, 0).
    double* n = plane->GetNormal();
    double* o = plane->GetOrigin();
    for (int a = 0; a < 3; ++a) {
      n[a] = normal[a];
      o[a] = centre[a];
    }
    if (notify) plane->Modified();
  }
}
