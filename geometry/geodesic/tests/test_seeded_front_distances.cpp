// Seeded front distances: the field on a grid, the transform's scale, the maximum and the
// meshes it refuses.

#include "xSeededFrontDistances.h"
#include "xGeodesicTestInputs.h"

#include <gtest/gtest.h>

#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkTransform.h>

namespace {

using xtest::Ids;

}  // namespace

TEST(xSeededFrontDistancesTest, GrowsFromTheSeedsScalesWithTheTransformAndStopsAtTheMaximum) {
  // Ten by ten cells of size 1 give 11 * 11 = 121 points, numbered row by row: point 10 ends the
  // bottom edge and point 120 is the far corner.
  auto grid = xtest::Grid(10, 10, 1.0);
  vtkNew<vtkFloatArray> plain, doubled;
  // The last two numbers are the maximum and the fill value. At 100 the maximum lies far beyond
  // the grid, doubled or not, so no point is filled.
  ASSERT_TRUE(ComputeSeededFrontDistanceArray(grid, Ids({0}), plain, 100.f, 100.f));
  vtkNew<vtkTransform> scale;
  // VTK applies the later call first, so p maps to 2 * (p + 5). Differences between points just
  // double.
  scale->Scale(2, 2, 2);
  scale->Translate(5, 5, 5);  // the translation plays no part
  ASSERT_TRUE(ComputeSeededFrontDistanceArray(grid, Ids({0}), doubled, 100.f, 100.f, scale));
  ASSERT_EQ(plain->GetNumberOfTuples(), 121);
  EXPECT_EQ(plain->GetValue(0), 0.f);
  EXPECT_FLOAT_EQ(plain->GetValue(10), 10.f);  // along the bottom edge
  for (vtkIdType i = 0; i < 121; ++i) {
    double p[3];
    grid->GetPoint(i, p);
    // A front can overestimate but never undercut the straight line from the seed; the small slack
    // is for rounding.
    EXPECT_GE(plain->GetValue(i), std::hypot(p[0], p[1]) - 1e-4) << i;
    EXPECT_FLOAT_EQ(doubled->GetValue(i), 2.f * plain->GetValue(i)) << i;
  }
  // Beyond the maximum: the fill value.
  vtkNew<vtkFloatArray> near;
  // Point 3 lies exactly at the maximum of 3 and keeps its distance, so the limit is inclusive.
  // Point 120, more than 14 away, gets -7.
  ComputeSeededFrontDistanceArray(grid, Ids({0}), near, 3.f, -7.f);
  EXPECT_EQ(near->GetValue(120), -7.f);
  EXPECT_FLOAT_EQ(near->GetValue(3), 3.f);
}

TEST(xSeededFrontDistancesTest, RefusedInputLeavesTheArrayAsItWas) {
  // The cases below need named meshes of two refused kinds: cells that are not triangles, and
  // points stored in double precision.
  auto quads = xtest::QuadGrid();
  auto doubles = xtest::DoublePointGrid();
  struct Case {
    const char* what;
    vtkSmartPointer<vtkPolyData> mesh;
    // A 2 by 2 grid has the ids 0 to 8, so 9 is the first one off the mesh. It is listed after the
    // valid seed 0: one bad seed refuses the whole call.
    vtkSmartPointer<vtkIdList> seeds;
  } cases[] = {{"no seeds", xtest::Grid(2, 2, 1.0), Ids({})},
               {"seed off the mesh", xtest::Grid(2, 2, 1.0), Ids({0, 9})},
               {"a quad", quads, Ids({0})},
               {"double points", doubles, Ids({0})},
               {"no mesh", nullptr, Ids({0})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vtkNew<vtkFloatArray> values;
    // One known value in the array shows whether a refused call resized or overwrote it.
    values->InsertNextValue(42.f);
    EXPECT_FALSE(ComputeSeededFrontDistanceArray(c.mesh, c.seeds, values, 5.f, 5.f));
    // Must stop the test on failure, since reading value 0 of an emptied array would be out of
    // bounds.
    ASSERT_EQ(values->GetNumberOfTuples(), 1);
    EXPECT_EQ(values->GetValue(0), 42.f);
  }
}
