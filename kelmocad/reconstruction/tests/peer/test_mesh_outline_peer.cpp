// The mesh outline judged on CGAL's ellipsoid against its closed-form equator and against the
// edge of its shadow along the same direction found by VTK's OBB tree.
#include "../../../../geometry/tests/peer/xArchivedMeshes.h"

#include "xMeshOutline.h"

#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <cmath>

TEST(MeshOutlinePeer, TheEllipsoidSeenAlongItsLongAxisHasItsEquatorAsOutline) {
  QTemporaryDir dir;
  // Semi-axes 4, 6 and 10 mm along x, y and z.
  vtkSmartPointer<vtkPolyData> ellipsoid = vltest::ReadArchivedOffScaled(dir, "ellipsoid.off", 20.0);
  if (!ellipsoid) GTEST_SKIP() << "libcgal-demo's data archive is not installed";
  const float down[3] = {0, 0, -1};
  xMeshOutline outline(ellipsoid, down, true, 250, 75);
  vtkNew<vtkPoints> points;
  ASSERT_TRUE(outline.Compute(points, false, 0.0f));
  ASSERT_EQ(points->GetNumberOfPoints(), 1000);

  // The shadow's edge by VTK's OBB tree: a line along the direction just inside each outline
  // point hits the ellipsoid, one just outside misses it.
  vtkNew<vtkOBBTree> tree;
  tree->SetDataSet(ellipsoid);
  tree->BuildLocator();
  const auto Hits = [&](const double p[3], double scale) {
    const double a[3] = {p[0] * scale, p[1] * scale, 20.0}, b[3] = {p[0] * scale, p[1] * scale, -20.0};
    vtkNew<vtkPoints> crossings;
    return tree->IntersectWithLine(a, b, crossings, nullptr) != 0 && crossings->GetNumberOfPoints() > 0;
  };
  double worstEquator = 0.0, highest = 0.0;
  int inside = 0, outside = 0;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    worstEquator = std::max(worstEquator, std::fabs(std::hypot(p[0] / 4.0, p[1] / 6.0) - 1.0));
    highest = std::max(highest, std::fabs(p[2]));
    if (Hits(p, 0.92)) ++inside;
    if (!Hits(p, 1.08)) ++outside;
  }
  // The archive's ellipsoid has 162 points: its facets cut the equator by up to a few percent,
  // and the outline lies on them.
  EXPECT_LT(worstEquator, 0.06);
  EXPECT_LT(highest, 1.5);
  EXPECT_EQ(inside, 1000);
  EXPECT_EQ(outside, 1000);
}
