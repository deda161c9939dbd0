#pragma once
// vtkCollisionDetectionFilter2: the program's own collision detection filter.  As a filter it is
// the geometry library's vl::vtkCollisionDetectionFilter (contacts of two placed meshes: first,
// half or all contacts) with two differences that make it cheap to run many times on the same
// meshes: it builds no box trees but walks the two the caller keeps and hands in with
// SetOBBTrees, and its coplanar step also counts collinear edges that share a part.  It adds the
// search the sleeve depth probe needs on a large surface model: every cell of one mesh that
// touches the other, walked on box trees the caller keeps.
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

  // The box trees of input 0 and input 1, built by their owners on those meshes (cell ids are
  // looked up in the inputs).  Held, not rebuilt: the walk takes them as they are, tolerance
  // included, and BoxTolerance and NumberOfCellsPerNode do not reach them.  A run without both
  // reports "No OBB tree defined!" and finds no contact.
  void SetOBBTrees(vtkOBBTree* tree0, vtkOBBTree* tree1);
  // Whether the last run walked both trees.  A run without an input, a matrix or a tree warns or
  // errs as its base does, leaves the contact outputs empty and fails (the pipeline reports it):
  // its empty contacts mean "unknown", never "no collision".
  bool GetLastRunComplete() const { return LastRunComplete; }

  // The ids (ascending, each once) of the cells of mesh1 that touch mesh0, both placed by their
  // matrices; tree0 and tree1 are box trees built on mesh0 and mesh1.  Each cell is tested as the
  // triangles it covers (xCellTriangles); vertices and lines never touch.  Empty for an empty
  // mesh or a matrix that cannot be inverted.
  static vtkSmartPointer<vtkIdTypeArray> TouchingCells(vtkPolyData* mesh0, vtkOBBTree* tree0,
                                                       vtkMatrix4x4* matrix0, vtkPolyData* mesh1,
                                                       vtkOBBTree* tree1, vtkMatrix4x4* matrix1);

 protected:
  vtkCollisionDetectionFilter2();
  ~vtkCollisionDetectionFilter2() override;

  bool PrepareTrees(vtkPolyData* input0, vtkPolyData* input1, vtkOBBTree*& tree0,
                    vtkOBBTree*& tree1) override;
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

 private:
  vtkSmartPointer<vtkOBBTree> GivenTree0, GivenTree1;
  bool LastRunComplete = false;

  vtkCollisionDetectionFilter2(const vtkCollisionDetectionFilter2&) = delete;
  void operator=(const vtkCollisionDetectionFilter2&) = delete;
};
