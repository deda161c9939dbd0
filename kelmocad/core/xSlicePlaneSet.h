#pragma once
// xSlicePlaneSet: three slice planes through one centre, plane i with its normal along axis i
// after a reset.  The MPR state and the reslice data each keep one set for their views.
//
// @warning GUI thread only.

#include <vtkSmartPointer.h>

#include <array>

class vtkPlane;

class xSlicePlaneSet {
 public:
  xSlicePlaneSet();
  ~xSlicePlaneSet();
  xSlicePlaneSet(const xSlicePlaneSet&) = delete;
  xSlicePlaneSet& operator=(const xSlicePlaneSet&) = delete;

  // Plane i for 0 <= i < 3, else null.
  vtkPlane* GetPlane(int i) const;
  // Plane i gets the normal along axis i and the origin `centre`; with `notify` every plane is
  // marked modified (so that mappers slicing along them update).
  void ResetPlanes(const double centre[3], bool notify);

 private:
  std::array<vtkSmartPointer<vtkPlane>, 3> planes;
};
