// Geodesic distances by fast marching and what the toolkit builds on them: fields, splits,
// the point at a distance and closed paths through vertices.

#include "vtkFastMarchingGeodesicDistance.h"
#include "xGeodesicDistances.h"
#include "xGeodesicTestInputs.h"

#include <gtest/gtest.h>

#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using xtest::Ids;

// An empty mesh is answered here because vtkMassProperties reports an error when it has no cells
// to measure.
double Area(vtkPolyData* mesh) {
  if (mesh->GetNumberOfPolys() == 0) return 0.0;
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

}  // namespace

TEST(xGeodesicDistancesTest, PlaneGivesEuclideanDistances) {
  auto grid = xtest::Grid(40, 40, 0.25);  // 10 x 10
  // The grid has 41 points per row, so the index is 20 * 41 + 20 = 860.
  const vtkIdType centre = 20 * 41 + 20;  // (5, 5)
  vtkNew<vtkFloatArray> values;
  // The limit of 100 lies far above the greatest distance, 7.07 at the corners, so no value is cut
  // off and the whole field can be compared.
  GeodesicDistanceField(grid, Ids({centre}), values, 100.f);
  ASSERT_EQ(values->GetNumberOfTuples(), grid->GetNumberOfPoints());
  double worst = 0.0;
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i) {
    double p[3];
    grid->GetPoint(i, p);
    const double expected = std::hypot(p[0] - 5.0, p[1] - 5.0);
    worst = std::max(worst, std::fabs(values->GetValue(i) - expected));
  }
  EXPECT_EQ(values->GetValue(centre), 0.f);
  EXPECT_LT(worst, 1.25 * 0.25);  // the marching is first order: about one edge length

  // Limit 5: a corner at 7.07 carries the limit.
  GeodesicDistanceField(grid, Ids({centre}), values, 5.f);
  EXPECT_FLOAT_EQ(values->GetValue(0), 5.f);
}

TEST(xGeodesicDistancesTest, SphereGivesRadiusTimesAngle) {
  const double R = 10.0;
  auto sphere = xtest::Sphere(R, 60);
  vtkNew<vtkFloatArray> values;
  GeodesicDistanceField(sphere, Ids({0}), values, 1000.f);  // point 0 is the north pole
  double pole[3];
  sphere->GetPoint(0, pole);
  double worst = 0.0;
  for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i) {
    double p[3];
    sphere->GetPoint(i, p);
    // Rounding can push the quotient just past 1, for instance at the pole itself, and acos would
    // then give NaN. std::max(worst, NaN) returns worst, so such a point would drop out of the
    // check unnoticed; the clamp prevents that.
    const double angle = std::acos(std::max(-1.0, std::min(1.0, vtkMath::Dot(p, pole) / (R * R))));
    worst = std::max(worst, std::fabs(values->GetValue(i) - R * angle));
  }
  // Two per cent of the pole-to-pole distance, 31.4, allows an error of about 0.63.
  EXPECT_LT(worst, 0.02 * vtkMath::Pi() * R);
}

TEST(xGeodesicDistancesTest, FilterContract) {
  auto grid = xtest::Grid(4, 4, 1.0);
  // A second component far away: not visited.
  vtkNew<vtkFastMarchingGeodesicDistance> filter;
  EXPECT_EQ(filter->GetDistanceStopCriterion(), -1.f);
  EXPECT_EQ(filter->GetNotVisitedValue(), -1.f);
  filter->SetInputData(grid);
  filter->SetSeeds(Ids({0}));
  filter->SetFieldDataName("Weights");
  filter->Update();
  EXPECT_EQ(filter->GetOutput()->GetPointData()->GetArray("Weights"), nullptr);  // switch off
  filter->SetGenerateDistanceArray(1);
  filter->SetDistanceStopCriterion(2.5f);
  filter->SetNotVisitedValue(-7.f);
  // A VTK filter runs again only when something upstream or in its own settings is newer than its
  // output, so this Update relies on the setters above marking the filter as modified.
  filter->Update();
  vtkPolyData* out = filter->GetOutput();
  // The pointers are compared: the output shares the input's points object, so moving those points
  // in place would change both meshes.
  EXPECT_EQ(out->GetPoints(), grid->GetPoints());
  auto* field = vtkFloatArray::SafeDownCast(out->GetPointData()->GetArray("Weights"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(out->GetPointData()->GetScalars(), field);
  EXPECT_EQ(field->GetValue(0), 0.f);
  // Point 2 lies two unit edges from the seed, inside the stop distance of 2.5, while the corner
  // checked next is 5.66 away.
  EXPECT_NEAR(field->GetValue(2), 2.f, 0.2f);
  EXPECT_EQ(field->GetValue(24), -7.f);  // (4, 4), beyond the stop distance
}

TEST(xGeodesicDistancesTest, FieldAndSplitLeaveTargetsAloneOnBadInput) {
  auto grid = xtest::Grid(4, 4, 1.0);
  vtkNew<vtkFloatArray> values;
  values->InsertNextValue(3.f);
  GeodesicDistanceField(grid, Ids({}), values, 5.f);
  auto empty = vtkSmartPointer<vtkPolyData>::New();
  GeodesicDistanceField(empty, Ids({0}), values, 5.f);
  // One check covers both calls: resizing to the grid's 25 points or to the empty mesh's 0 would
  // change the count of 1.
  EXPECT_EQ(values->GetNumberOfTuples(), 1);

  auto first = xtest::MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  auto second = xtest::MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  vtkNew<vtkPoints> none;
  SplitByGeodesicDistance(grid, nullptr, 1.f, first, second, false);
  SplitByGeodesicDistance(grid, none, 1.f, first, second, false);
  SplitByGeodesicDistance(empty, none, 1.f, first, second, false);
  // The triangle put into each output beforehand is a marker: an output cleared by one of the
  // three calls would show 0 here.
  EXPECT_EQ(first->GetNumberOfPolys(), 1);
  EXPECT_EQ(second->GetNumberOfPolys(), 1);
  float point[3] = {9, 9, 9};
  EXPECT_FALSE(FindPointAtGeodesicDistance(grid, nullptr, 1.f, point));
  EXPECT_EQ(point[0], 9.f);
}

TEST(xGeodesicDistancesTest, SplitAndPointAtADistance) {
  auto grid = xtest::Grid(40, 40, 0.25);
  vtkNew<vtkPoints> seed;
  seed->InsertNextPoint(5.01, 4.99, 0.3);  // nearest mesh point (5, 5)
  vtkNew<vtkPolyData> near, far;
  SplitByGeodesicDistance(grid, seed, 2.f, near, far, false);
  const double disc = vtkMath::Pi() * 4.0;
  // The marching overestimates across the grid's diagonals by a few per cent of the radius.
  EXPECT_NEAR(Area(near), disc, 0.08 * disc);
  // Distances that come out too large pull the cut line inwards, so the area may only err on the
  // low side.
  EXPECT_LT(Area(near), disc);
  // Triangles crossed by the cut line are shared out between the two sides; a lost or doubled
  // piece would move the sum away from 10 x 10.
  EXPECT_NEAR(Area(near) + Area(far), 100.0, 1e-3);
  vtkNew<vtkPolyData> keptFar;
  // With the last argument true the first output receives the far side, and the second output may
  // be null.
  SplitByGeodesicDistance(grid, seed, 2.f, keptFar, nullptr, true);
  EXPECT_NEAR(Area(keptFar), Area(far), 1e-3);

  // Farther than the whole mesh: everything near, nothing far.
  SplitByGeodesicDistance(grid, seed, 50.f, near, far, false);
  // Both outputs still hold the first split, so they must be replaced: appending would give about
  // 112 here.
  EXPECT_NEAR(Area(near), 100.0, 1e-3);
  EXPECT_EQ(far->GetNumberOfPolys(), 0);

  float point[3];
  ASSERT_TRUE(FindPointAtGeodesicDistance(grid, seed, 0.f, point));
  // Distance 0 yields the mesh point the seed snaps to, not the seed's own (5.01, 4.99).
  EXPECT_FLOAT_EQ(point[0], 5.f);
  EXPECT_FLOAT_EQ(point[1], 5.f);
  ASSERT_TRUE(FindPointAtGeodesicDistance(grid, seed, 3.f, point));
  // Only the radius is checked, since every point on the circle is an equally good answer.
  EXPECT_NEAR(std::hypot(point[0] - 5.f, point[1] - 5.f), 3.0, 0.2);
}

TEST(xGeodesicDistancesTest, ClosedPathThroughVertices) {
  auto sphere = xtest::Sphere(10.0, 30);
  vtkNew<vtkPoints> path;
  path->InsertNextPoint(1, 2, 3);
  GeodesicPathThroughPoints(sphere, Ids({5}), path);
  EXPECT_EQ(path->GetNumberOfPoints(), 1);  // one id: untouched

  std::vector<vtkPoints*> segments;
  ComputeGeodesicSegments(sphere, Ids({2, 100, 300}), segments, 1, 10);
  // Three ids give two open segments, 2 to 100 and 100 to 300, with no run back to 2.
  ASSERT_EQ(segments.size(), 2u);
  double a[3], b[3];
  segments[0]->GetPoint(0, a);
  sphere->GetPoint(2, b);
  EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(a, b)), 1e-4);
  segments[1]->GetPoint(segments[1]->GetNumberOfPoints() - 1, a);
  sphere->GetPoint(300, b);
  EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(a, b)), 1e-4);
  for (vtkPoints* s : segments) {
    for (vtkIdType i = 0; i < s->GetNumberOfPoints(); ++i) {
      s->GetPoint(i, a);
      // Points on the flat facets lie slightly inside the sphere, hence the tolerance. EXPECT
      // rather than ASSERT keeps the loop going, so the Delete below is still reached.
      EXPECT_NEAR(vtkMath::Norm(a), 10.0, 0.2);  // on the surface
    }
    // The segments come back as raw pointers owned by the caller, who has to release each one.
    s->Delete();
  }

  GeodesicPathThroughPoints(sphere, Ids({2, 100, 300}), path);
  ASSERT_GT(path->GetNumberOfPoints(), 3);
  path->GetPoint(0, a);
  path->GetPoint(path->GetNumberOfPoints() - 1, b);
  // The closing point must equal the first exactly, without a tolerance. The (1, 2, 3) left in the
  // path from above would break this if it were not replaced.
  EXPECT_EQ(a[0], b[0]);
  EXPECT_EQ(a[1], b[1]);
  EXPECT_EQ(a[2], b[2]);
}

// Clicks that run out and back the same way add nothing to the closed path: it is the path of the
// clicks without the detour, point for point, wherever the detour lies (at the path's first point
// too).  A path that is nothing but there and back is left as it runs.
TEST(xGeodesicDistancesTest, ClosedPathDropsOutAndBackRuns) {
  auto grid = xtest::Grid(12, 12, 1.0);
  // Rows hold 13 points, so at(10, 2) is 2 * 13 + 10 = 36.
  auto at = [](vtkIdType x, vtkIdType y) { return y * 13 + x; };
  auto pathOf = [&grid](const std::vector<vtkIdType>& ids) {
    auto list = vtkSmartPointer<vtkIdList>::New();
    for (vtkIdType id : ids) list->InsertNextId(id);
    auto path = vtkSmartPointer<vtkPoints>::New();
    GeodesicPathThroughPoints(grid, list, path);
    return path;
  };
  // Both cases walk the same loop with a spur from (6, 10) down to (6, 4). In the second the
  // clicks start at the spur's tip, so the spur straddles the join of the closed path, and the
  // result has to start at (6, 10) instead.
  const struct {
    const char* name;
    std::vector<vtkIdType> clicked, plain;
  } cases[] = {
      {"detour from a side",
       {at(2, 2), at(10, 2), at(10, 10), at(6, 10), at(6, 4), at(6, 10), at(2, 10), at(2, 2)},
       {at(2, 2), at(10, 2), at(10, 10), at(6, 10), at(2, 10), at(2, 2)}},
      {"detour at the first point",
       {at(6, 4), at(6, 10), at(2, 10), at(2, 2), at(10, 2), at(10, 10), at(6, 10), at(6, 4)},
       {at(6, 10), at(2, 10), at(2, 2), at(10, 2), at(10, 10), at(6, 10)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto clicked = pathOf(c.clicked), plain = pathOf(c.plain);
    // The counts must agree before the loop, which reads both paths with one index.
    ASSERT_EQ(clicked->GetNumberOfPoints(), plain->GetNumberOfPoints());
    for (vtkIdType i = 0; i < plain->GetNumberOfPoints(); ++i) {
      double a[3], b[3];
      clicked->GetPoint(i, a);
      plain->GetPoint(i, b);
      // The distance is squared, so 1e-12 means points within 1e-6 of each other.
      EXPECT_LT(vtkMath::Distance2BetweenPoints(a, b), 1e-12) << "point " << i;
    }
  }
  auto there = pathOf({at(2, 2), at(8, 2), at(2, 2)});
  double far = 0;
  for (vtkIdType i = 0; i < there->GetNumberOfPoints(); ++i) far = std::max(far, there->GetPoint(i)[0]);
  // Dropping the run here would leave nothing of the path, so it must still reach its turning
  // point at x = 8.
  EXPECT_DOUBLE_EQ(far, 8.0);
}
