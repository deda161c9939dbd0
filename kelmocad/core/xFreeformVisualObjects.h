#pragma once
// xFreeformVisualObjects: how a freeform (sculpting) tool asks its reconstruction which objects it
// may edit at the current step.  Every reconstruction implements it; panels hand it to the tools
// in the property bag of an xObject under "Reconstruction" or "FreeformVisualObjects", as a
// QVariant of the registered type "xFreeformVisualObjects*".
//
// @warning GUI thread only.

#include <QMetaType>

#include <vector>

class xVisualObject;

class xFreeformVisualObjects {
 public:
  virtual ~xFreeformVisualObjects() = default;
  virtual std::vector<xVisualObject*> GetFreeformObjects() = 0;

  // Registers the pointer type under its name (once; later calls only answer the id).
  static int RegisterMetaType();
};

Q_DECLARE_METATYPE(xFreeformVisualObjects*)

inline int xFreeformVisualObjects::RegisterMetaType() {
  return qRegisterMetaType<xFreeformVisualObjects*>("xFreeformVisualObjects*");
}
