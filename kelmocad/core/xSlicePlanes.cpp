#include "xSlicePlanes.h"

#include <vtkPlane.h>

xSlicePlanes::xSlicePlanes() {
  for (int i = 0; i < NumberOfPlanes; ++i) Planes.push_back(vtkSmartPointer<vtkPlane>::New());
  const double origin[3] = {0, 0, 0};
  Reset(origin, false);
}

xSlicePlanes::~xSlicePlanes() {
  // The planes first, then the other objects, each in list order.
  for (auto& plane : Planes) plane = nullptr;
  for (auto& object : Objects) object = nullptr;
}

vtkPlane* xSlicePlanes::GetPlane(int index) const {
  return index >= 0 && index < NumberOfPlanes ? Planes[static_cast<size_t>(index)].Get() : nullptr;
}

void xSlicePlanes::Reset(const double origin[3], bool notify) {
  for (int i = 0; i < NumberOfPlanes; ++i) {
    // Written through the members: vtkPlane's setters would mark a changed plane modified at
    // once, before the other planes hold their values.
    vtkPlane* plane = Planes[static_cast<size_t>(i)];
    double* n = plane->GetNormal();
    double* o = plane->GetOrigin();
    for (int a = 0; a < 3; ++a) {
      n[a] = a == i ? 1.0 : 0.0;
      o[a] = origin[a];
    }
  }
  if (!notify) return;
  for (auto& plane : Planes) plane->Modified();
}
