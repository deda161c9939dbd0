// Appending meshes with and without point merging.

#include "xMeshAppend.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace {

// A unit square of two triangles starting at x.
vtkSmartPointer<xPolyData> Square(double x) {
  auto mesh = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> p;
  p->SetDataTypeToFloat();
  p->InsertNextPoint(x, 0, 0);
  p->InsertNextPoint(x + 1, 0, 0);
  p->InsertNextPoint(x + 1, 1, 0);
  p->InsertNextPoint(x, 1, 0);
  vtkNew<vtkCellArray> polys;
  const vtkIdType a[3] = {0, 1, 2}, b[3] = {0, 2, 3};
  polys->InsertNextCell(3, a);
  polys->InsertNextCell(3, b);
  mesh->SetPoints(p);
  mesh->SetPolys(polys);
  return mesh;
}

}  // namespace

TEST(xMeshAppendTest, MergesSharedPointsUnlessSkipped) {
  // The squares share the edge at x = 1, so 4 + 4 points become 6 when the two common corners
  // merge and stay 8 when merging is skipped.
  auto left = Square(0), right = Square(1);
  auto empty = vtkSmartPointer<xPolyData>::New();
  struct Case {
    bool skipClean;
    vtkIdType points;
  } cases[] = {{false, 6}, {true, 8}};
  for (const Case& c : cases) {
    auto target = vtkSmartPointer<xPolyData>::New();
    // AppendMeshes empties the list it is given, so the list is built anew for every call. The
    // empty mesh in the middle must add nothing.
    std::vector<vtkPolyData*> meshes = {left, empty, right};
    AppendMeshes(meshes, target, false, c.skipClean, false);
    EXPECT_TRUE(meshes.empty());
    EXPECT_EQ(target->GetNumberOfPoints(), c.points);
    EXPECT_EQ(target->GetNumberOfPolys(), 4);
  }

  // Into one of the inputs.
  std::vector<vtkPolyData*> meshes = {left, right};
  // The target is also the first input, so its old points have to be read before they are
  // replaced.
  AppendMeshes(meshes, left, false, false, false);
  EXPECT_EQ(left->GetNumberOfPoints(), 6);

  // One mesh with points is copied without merging; none leaves the target alone.
  auto target = Square(5);
  meshes = {empty, right};
  AppendMeshes(meshes, target, false, false, false);
  // The target's own square started at x = 5; a first point at 1 shows that it was replaced by the
  // right square.
  EXPECT_EQ(target->GetPoint(0)[0], 1.0);
  const vtkMTimeType before = target->GetMTime();
  meshes = {empty};
  AppendMeshes(meshes, target, false, false, false);
  meshes.clear();
  AppendMeshes(meshes, target, false, false, false);
  EXPECT_EQ(target->GetMTime(), before);
}
