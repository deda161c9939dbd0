#pragma once
// vtkCollisionDetectionFilter2: the program's own collision detection filter.  For now it is
// VTK's filter unchanged (contacts of two placed meshes, first, half or all contacts); it exists
// so that callers name one class when its search is tuned for the program's meshes.
//
// @sa TPolyObjectVTK::Collides, TImplant::GetSleeveContactDepth

#include <vtkCollisionDetectionFilter.h>

class vtkCollisionDetectionFilter2 : public vtkCollisionDetectionFilter {
 public:
  static vtkCollisionDetectionFilter2* New();
  vtkTypeMacro(vtkCollisionDetectionFilter2, vtkCollisionDetectionFilter)

 protected:
  vtkCollisionDetectionFilter2() = default;
  ~vtkCollisionDetectionFilter2() override = default;

 private:
  vtkCollisionDetectionFilter2(const vtkCollisionDetectionFilter2&) = delete;
  void operator=(const vtkCollisionDetectionFilter2&) = delete;
};
