#pragma once
// vtkCollisionDetectionFilter2: the program's own collision detection filter.  As a filter it is
// the geometry library's vl::vtkCollisionDetectionFilter unchanged (contacts of two placed
// meshes: first, half or all contacts).  It adds the
// search the sleeve depth probe needs on a large surface model: every cell of one mesh that
// touches the other, walked on box trees the caller keeps (the model's stays built between
// passes, where the filter would build both trees on every run).
//
// @sa TPolyObjectVTK::Collides, TImplant::GetSleeveContactDepth

#include "vlCollisionDetectionFilter.h"

#include <vtkSmartPointer.h>

class vtkIdTypeArray;
class vtkMatrix4x4;
class vtkOBBTree;
class vtkPolyData;

class vtkCollisionDetectionFilter2 : public vl::vtkCollisionDetectionFilter {
 public:
  static vtkCollisionDetectionFilter2* New();
  vtkTypeMacro(vtkCollisionDetectionFilter2, vl::vtkCollisionDetectionFilter)

  // The ids (ascending, each once) of the cells of mesh1 that touch mesh0, both placed by their
  // matrices; tree0 and tree1 are box trees built on mesh0 and mesh1.  Triangles, polygons, quads
  // and strips are tested as triangles; other cells never touch.  Empty for an empty mesh or a
  // matrix that cannot be inverted.
  static vtkSmartPointer<vtkIdTypeArray> TouchingCells(vtkPolyData* mesh0, vtkOBBTree* tree0,
                                                       vtkMatrix4x4* matrix0, vtkPolyData* mesh1,
                                                       vtkOBBTree* tree1, vtkMatrix4x4* matrix1);

 protected:
  vtkCollisionDetectionFilter2() = default;
  ~vtkCollisionDetectionFilter2() override = default;

 private:
  vtkCollisionDetectionFilter2(const vtkCollisionDetectionFilter2&) = delete;
  void operator=(const vtkCollisionDetectionFilter2&) = delete;
};
