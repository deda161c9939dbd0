#pragma once
// xPlane: the program's vtkPlane, whose origin and normal change together in one modification
// (one ModifiedEvent for both), so that observers never see half a move.
//
// The free setters below write a plane's vectors unchanged (no normalisation, no comparison with
// the old values) and mark it modified only when asked: a caller moves several planes silently
// and then announces the change once on each.

#include <vtkPlane.h>

class xPlane : public vtkPlane {
 public:
  static xPlane* New();
  vtkTypeMacro(xPlane, vtkPlane)

  // Copies both vectors; with `notify` the plane is then marked modified once.
  void SetOriginAndNormal(const double origin[3], const double normal[3], bool notify);

 protected:
  xPlane() = default;
  ~xPlane() override = default;

 private:
  xPlane(const xPlane&) = delete;
  void operator=(const xPlane&) = delete;
};

// Copy the three values into the plane's normal, origin or both; Modified only with notify.
void SetPlaneNormal(vtkPlane* plane, double x, double y, double z, bool notify);
void SetPlaneOrigin(vtkPlane* plane, double x, double y, double z, bool notify);
void SetPlaneOriginAndNormal(vtkPlane* plane, const double origin[3], const double normal[3],
                             bool notify);
