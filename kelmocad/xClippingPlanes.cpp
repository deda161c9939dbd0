/*
 * Owns the planes and calls the registered callbacks; adding a plane raises neither, so whoever
 * adds one has to notify.
 */
#include "xClippingPlanes.h"

xClippingPlane* xClippingPlanes::Add() {
  planes.push_back(std::make_unique<xClippingPlane>());
  return planes.back().get();
}

void xClippingPlanes::Clear() {
  // Pointers handed out by Add or Get dangle from here on, and the callback finds an empty set.
  planes.clear();
  NotifySetChanged();
}

xClippingPlane* xClippingPlanes::Get(int index) const {
  return index >= 0 && index < Count() ? planes[size_t(index)].get() : nullptr;
}

void xClippingPlanes::NotifySetChanged() {
  if (setChanged) setChanged(*this);
}

void xClippingPlanes::NotifyPlaneChanged(xClippingPlane* plane) {
  if (planeChanged) planeChanged(*this, plane);
}
