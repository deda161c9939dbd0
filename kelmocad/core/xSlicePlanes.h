#pragma once
// xSlicePlanes: the three slice planes of a group of three 2D views, through one common origin
// (read from plane 0); after Reset plane i has its normal along axis i.  The MPR state (views 1
// to 3) and the reslice data (views 4 to 6) each own one set; a view takes plane (view id - 1)
// or (view id - 4).
//
// The set holds one reference on each plane and on each object of Objects and gives them up when
// it is destroyed: a plane that a view still references stays valid for that view.  Callback and
// the two value lists are filled by an owner that needs them; the set only releases them.
//
// @warning GUI thread only.

#include <vtkSmartPointer.h>

#include <functional>
#include <vector>

class vtkObject;
class vtkPlane;

class xSlicePlanes {
 public:
  static constexpr int NumberOfPlanes = 3;

  xSlicePlanes();
  ~xSlicePlanes();
  xSlicePlanes(const xSlicePlanes&) = delete;
  xSlicePlanes& operator=(const xSlicePlanes&) = delete;

  // Plane index for 0 <= index < NumberOfPlanes, else null; adds no reference.
  vtkPlane* GetPlane(int index) const;
  // Plane i gets the unit normal along axis i and the origin, without touching the planes'
  // modification times.  With notify every plane is then marked modified, once each, after all
  // three hold their new values (so a view answering the first event sees a consistent set);
  // without it the caller signals the change itself.
  void Reset(const double origin[3], bool notify);

  std::function<void()> Callback;
  std::vector<vtkSmartPointer<vtkPlane>> Planes;
  std::vector<vtkSmartPointer<vtkObject>> Objects;
  std::vector<double> Values1;
  std::vector<double> Values2;
};
