// A cut's rim with a hook (in mm, flattened to its plane): it runs forward, out into a spike, back
// under the spike and on, as the rim of a bottom cut over a sharp cavity edge does at the scale of
// the surface's triangles.  A band fanned onto that rim from outside folds over the spike; relaxed
// along itself, the rim runs forward all the way, the triangles keep facing their way and no point
// goes farther than it may.

#include "xRimSmoothing.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTriangle.h>

#include <array>
#include <vector>

namespace {

// Rim points 0..6 along the cut (x along it, y into the mesh), then the row inside, 7..11.
vtkSmartPointer<vtkPolyData> HookedPatch() {
  const double xy[][2] = {{0.0, 0.0},    {0.05, 0.0},  {0.10, 0.0},  {0.16, -0.005}, {0.125, 0.025}, {0.19, 0.03},
                          {0.24, 0.0},   {0.0, 0.08},  {0.06, 0.08}, {0.12, 0.08},   {0.18, 0.08},   {0.24, 0.08}};
  const vtkIdType triangles[][3] = {{0, 1, 7}, {1, 8, 7}, {1, 2, 8},  {2, 9, 8},  {2, 3, 4},
                                    {2, 4, 9}, {4, 5, 9}, {5, 10, 9}, {5, 6, 10}, {6, 11, 10}};
  vtkNew<vtkPoints> points;
  for (const auto& p : xy) points->InsertNextPoint(p[0], p[1], 0.0);
  vtkNew<vtkCellArray> cells;
  for (const auto& t : triangles) cells->InsertNextCell(3, t);
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

// The fan from a point outside the rim over rim points 0..6 in order: how many of its triangles
// face against the first one (each is a fold of the band over the rim).
int FanFolds(vtkPolyData* mesh) {
  const double apex[3] = {0.12, -0.2, 0.0};
  int folds = 0;
  double first = 0.0;
  for (vtkIdType k = 0; k < 6; ++k) {
    double a[3], b[3], normal[3];
    mesh->GetPoint(k, a);
    mesh->GetPoint(k + 1, b);
    vtkTriangle::ComputeNormalDirection(apex, a, b, normal);
    if (k == 0) first = normal[2];
    if (normal[2] * first <= 0.0) ++folds;
  }
  return folds;
}

}  // namespace

TEST(RimSmoothing, AHookedRimIsRelaxedSoThatABandFannedOntoItNoLongerFolds) {
  auto mesh = HookedPatch();
  std::vector<std::array<double, 3>> before(static_cast<size_t>(mesh->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) mesh->GetPoint(i, before[size_t(i)].data());
  ASSERT_GT(FanFolds(mesh), 0) << "the fixture's band folds over the hook";

  constexpr double reach = 0.1;
  const double moved = SmoothRimLoops(mesh, 10, reach, 2);

  EXPECT_GT(moved, 0.0);
  EXPECT_LE(moved, reach + 1e-9);
  EXPECT_EQ(FanFolds(mesh), 0);
  EXPECT_EQ(mesh->GetNumberOfPoints(), 12);
  EXPECT_EQ(mesh->GetNumberOfPolys(), 10);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    EXPECT_LE(std::sqrt(vtkMath::Distance2BetweenPoints(p, before[size_t(i)].data())), reach + 1e-9) << i;
    EXPECT_DOUBLE_EQ(p[2], 0.0) << "point " << i << " left the surface";
  }
  const vtkIdType* ids = nullptr;
  vtkIdType n = 0;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, n, ids);
    double a[3], b[3], d[3], normal[3];
    mesh->GetPoint(ids[0], a);
    mesh->GetPoint(ids[1], b);
    mesh->GetPoint(ids[2], d);
    vtkTriangle::ComputeNormalDirection(a, b, d, normal);
    EXPECT_GT(normal[2], 0.0) << "triangle " << c << " turned over";
  }
}

// A mesh with other cells than triangles, or nothing to move, is left as it was.
TEST(RimSmoothing, MeshesItCannotRelaxAreLeftAlone) {
  vtkNew<vtkPolyData> empty;
  EXPECT_EQ(SmoothRimLoops(empty, 10, 0.1, 2), 0.0);
  auto mesh = HookedPatch();
  EXPECT_EQ(SmoothRimLoops(mesh, 10, 0.0, 2), 0.0) << "no reach";
  vtkNew<vtkCellArray> quads;
  const vtkIdType quad[4] = {0, 1, 8, 7};
  quads->InsertNextCell(4, quad);
  mesh->SetPolys(quads);
  EXPECT_EQ(SmoothRimLoops(mesh, 10, 0.1, 2), 0.0) << "a quad";
}
