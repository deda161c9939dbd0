#pragma once
// xPlane: the program's vtkPlane, whose origin and normal change together in one modification
// (one ModifiedEvent for both), so that observers never see half a move.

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
