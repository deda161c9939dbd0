#pragma once
// xClippingPlanes: the CAD module's set of clipping planes.  Whoever applies the planes registers
// two callbacks: one for a change of the set as a whole, one for a change of a single plane.
//
// xClippingPlanes, xClippingPlane: the plane set with its two change callbacks and Clear; the
// planner's sectional view (TSectionalViewWidget) raises them, the CAD module's views do not
// exist yet.
//
// @warning GUI thread only.

#include "xClippingPlane.h"

#include <functional>
#include <memory>
#include <vector>

class xClippingPlanes {
 public:
  using SetChanged = std::function<void(xClippingPlanes& planes)>;
  using PlaneChanged = std::function<void(xClippingPlanes& planes, xClippingPlane* plane)>;

  // A new plane, disabled, at the end of the set.
  xClippingPlane* Add();
  int Count() const { return int(planes.size()); }
  // Deletes every plane and tells the set's callback.
  void Clear();
  // The plane at the index; null outside the set.
  xClippingPlane* Get(int index) const;

  void SetSetChangedCallback(SetChanged callback) { setChanged = std::move(callback); }
  void SetPlaneChangedCallback(PlaneChanged callback) { planeChanged = std::move(callback); }
  // Tell the registered callback (when there is one).
  void NotifySetChanged();
  void NotifyPlaneChanged(xClippingPlane* plane);

 private:
  std::vector<std::unique_ptr<xClippingPlane>> planes;
  SetChanged setChanged;
  PlaneChanged planeChanged;
};
