// Both static point locators: the division rules (one table), the queries' edge cases, the bad
// input (no points, a structure left from an earlier build, points that are not float) and the
// merge maps of the second locator.

#include "vtkBucketList2.h"
#include "vtkStaticPointLocator2.h"
#include "vtkStaticPointLocator3.h"
#include "xBoxDivisions.h"

#include <gtest/gtest.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Collects the VTK errors an object reports instead of printing them.
struct ErrorCatcher {
  // The callback keeps a raw pointer to this catcher, so the catcher must stay at one address and
  // must be destroyed before the observed object. The tests get this by declaring it after the
  // locator.
  explicit ErrorCatcher(vtkObject* object) : object(object) {
    callback->SetClientData(this);
    // The callback is a plain function without captures: the catcher comes back through the client
    // data, and an ErrorEvent carries its message text as the call data. Messages are appended, so
    // one catcher can gather several errors.
    callback->SetCallback([](vtkObject*, unsigned long, void* self, void* text) {
      static_cast<ErrorCatcher*>(self)->messages += static_cast<const char*>(text);
    });
    object->AddObserver(vtkCommand::ErrorEvent, callback);
  }
  // Without the removal, a later error on the object would call back into a destroyed catcher.
  ~ErrorCatcher() { object->RemoveObserver(callback); }
  // A copy would own a second callback that was never registered, while its destructor still ran
  // against the same object.
  ErrorCatcher(const ErrorCatcher&) = delete;
  ErrorCatcher& operator=(const ErrorCatcher&) = delete;
  vtkObject* object;
  vtkNew<vtkCallbackCommand> callback;
  std::string messages;
};

// Gives `count` points in the box from the origin to `size`, with ids 0 and 1 at its two opposite
// corners; a count below 2 still yields both. A zero in `size` makes the set flat along that axis.
// The same seed and count repeat the set.
vtkSmartPointer<vtkPolyData> RandomPoints(int count, const double size[3], int dataType = VTK_FLOAT,
                                          unsigned seed = 3) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  vtkNew<vtkPoints> points;
  points->SetDataType(dataType);
  // The corners fix the bounds; the rest fill the box.
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(size);
  for (int i = 2; i < count; ++i) points->InsertNextPoint(unit(random) * size[0], unit(random) * size[1], unit(random) * size[2]);
  auto set = vtkSmartPointer<vtkPolyData>::New();
  set->SetPoints(points);
  return set;
}

// Ids follow the order of `positions`, which the tests rely on when they name expected ids. The
// data type is set before the first insert because it decides the array that the coordinates are
// stored in.
vtkSmartPointer<vtkPolyData> PointsAt(const std::vector<std::array<double, 3>>& positions, int dataType = VTK_FLOAT) {
  vtkNew<vtkPoints> points;
  points->SetDataType(dataType);
  for (const auto& p : positions) points->InsertNextPoint(p.data());
  auto set = vtkSmartPointer<vtkPolyData>::New();
  set->SetPoints(points);
  return set;
}

// Checks the position and not the id, since several points may lie at the origin: in the "one
// position" case all ten do. The assertion leaves this helper on a negative id, before it could be
// used to read a point.
void ExpectAtOrigin(vtkPolyData* set, vtkIdType id) {
  ASSERT_GE(id, 0);
  double p[3];
  set->GetPoint(id, p);
  EXPECT_EQ(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 0.0);
}

// One row of the division table. `manual` is handed to the locator in every row, but the automatic
// rows carry zeros there and expect divisions derived from `points`, `perBucket` and the shape of
// `size`.
struct DivisionCase {
  const char* name;
  int locator;  // 2 or 3
  int points;
  std::array<double, 3> size;
  int perBucket;
  bool automatic;
  std::array<int, 3> manual;
  std::array<int, 3> expected;
};

// Each row builds a grid, compares the divisions it settled on, then queries the origin, where
// RandomPoints put point 0, to show that a grid of this shape still finds its points.
TEST(StaticPointLocators, DivisionsFollowTheRules) {
  // With 100000 points at 5 per bucket the target is 20000 buckets. The second locator rounds up:
  // the cube root 27.1 gives 28, the square root 141.4 gives 142. The third scales the sides and
  // rounds down: 10 x 20 x 30 times 1.494 gives 14, 29, 44. In the long box 1000 / 5000 is below
  // one, and the expected 21 fits a target of one: 100 times the cube root of 1/100 is 21.5. A
  // manual 0 becomes 1 in both locators; 5000 is cut to 1290 in the second, while the third keeps
  // 2000.
  const DivisionCase cases[] = {
      {"cube, 5 per bucket", 2, 100000, {1, 1, 1}, 5, true, {0, 0, 0}, {28, 28, 28}},
      {"flat in z", 2, 100000, {1, 1, 0}, 5, true, {0, 0, 0}, {142, 142, 1}},
      {"one position", 2, 10, {0, 0, 0}, 5, true, {0, 0, 0}, {1, 1, 1}},
      {"manual 0 and 5000", 2, 1000, {1, 1, 1}, 5, false, {0, 5000, 7}, {1, 1290, 7}},
      {"box proportions", 3, 100000, {10, 20, 30}, 5, true, {0, 0, 0}, {14, 29, 44}},
      {"flat box proportions", 3, 100000, {10, 20, 0}, 5, true, {0, 0, 0}, {100, 200, 1}},
      {"target below one", 3, 1000, {10, 20, 30}, 5000, true, {0, 0, 0}, {1, 1, 1}},
      {"target below one, long box", 3, 1000, {1, 1, 100}, 5000, true, {0, 0, 0}, {1, 1, 21}},
      {"manual, no upper limit", 3, 1000, {1, 1, 1}, 5, false, {0, 2000, 3}, {1, 2000, 3}},
  };
  for (const DivisionCase& c : cases) {
    // Adds the row's name to a failure, which would otherwise show only the numbers.
    SCOPED_TRACE(c.name);
    auto set = RandomPoints(c.points, c.size.data());
    int divisions[3];
    if (c.locator == 2) {
      vtkNew<vtkStaticPointLocator2> locator;
      locator->SetDataSet(set);
      locator->SetNumberOfPointsPerBucket(c.perBucket);
      locator->SetAutomatic(c.automatic);
      // All settings come before BuildLocator, and the divisions are read after it, because the
      // build is what turns the settings into a grid.
      locator->SetDivisions(c.manual[0], c.manual[1], c.manual[2]);
      locator->BuildLocator();
      locator->GetDivisions(divisions);
      ExpectAtOrigin(set, locator->FindClosestPoint(0.0, 0.0, 0.0));
    } else {
      vtkNew<vtkStaticPointLocator3> locator;
      locator->SetDataSet(set);
      locator->SetNumberOfPointsPerBucket(c.perBucket);
      locator->SetAutomatic(c.automatic);
      locator->SetDivisions(c.manual[0], c.manual[1], c.manual[2]);
      locator->BuildLocator();
      locator->GetDivisions(divisions);
      ExpectAtOrigin(set, locator->FindClosestPoint(0.0, 0.0, 0.0));
    }
    EXPECT_EQ(divisions[0], c.expected[0]);
    EXPECT_EQ(divisions[1], c.expected[1]);
    EXPECT_EQ(divisions[2], c.expected[2]);
  }
}

TEST(StaticPointLocators, BoxHelpersWidenFlatSides) {
  vtkBoundingBox box;
  SetBoxBounds(box, 0, 10, 0, 20, 5, 5);
  double bounds[6];
  int divisions[3];
  // 20000 buckets over 10 x 20 with z flat: each unit of length gets 10 divisions, so 100 x 200 x
  // 1. The flat side opens by 0.05 each way, from 5 to 4.95 and 5.05, while y keeps its upper
  // bound of 20.
  EXPECT_EQ(ComputeBoxDivisions(box, 20000, bounds, divisions), 100 * 200);
  EXPECT_DOUBLE_EQ(bounds[4], 4.95);
  EXPECT_DOUBLE_EQ(bounds[5], 5.05);
  EXPECT_DOUBLE_EQ(bounds[3], 20.0);

  SetBoxBounds(box, 1, 1, 2, 2, 3, 3);
  // All three sides are flat and the target is 0. The result is still one bucket, and each side
  // opens by 0.5 each way, so x = 1 becomes 0.5 to 1.5 and no side keeps a zero width.
  EXPECT_EQ(ComputeBoxDivisions(box, 0, bounds, divisions), 1);
  EXPECT_DOUBLE_EQ(bounds[0], 0.5);
  EXPECT_DOUBLE_EQ(bounds[5], 3.5);

  InflateBox(box);
  box.GetBounds(bounds);
  EXPECT_DOUBLE_EQ(bounds[0], 0.5);
  EXPECT_DOUBLE_EQ(bounds[1], 1.5);

  SetBoxBounds(box, 0, 10, 0, 4, 2, 2);
  // Only the flat side changes: z = 2 opens to 1.95 and 2.05, while y, shorter than x but not
  // flat, keeps its 4.
  InflateBox(box);
  box.GetBounds(bounds);
  EXPECT_DOUBLE_EQ(bounds[3], 4.0);
  EXPECT_DOUBLE_EQ(bounds[4], 1.95);
  EXPECT_DOUBLE_EQ(bounds[5], 2.05);

  vtkNew<vtkStaticPointLocator3> locator;
  // A limit that is too small is raised, not refused: 10 reads back as 1000.
  locator->SetMaxNumberOfBuckets(10);
  EXPECT_EQ(locator->GetMaxNumberOfBuckets(), 1000);
}

TEST(StaticPointLocators, QueryEdgeCases) {
  // A row of points 1 apart along x, two of them at the same place.
  auto set = PointsAt({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 0}, {10, 0, 0}});
  vtkNew<vtkStaticPointLocator2> locator;
  locator->SetDataSet(set);
  locator->BuildLocator();
  // On a point, and far outside the bounds.
  EXPECT_EQ(locator->FindClosestPoint(2.0, 0.0, 0.0), 2);
  // Both queries lie well outside the bounds, so the search cannot rely on the query's own bucket
  // holding or neighbouring a point. The ends of the row, ids 0 and 5, are the nearest.
  EXPECT_EQ(locator->FindClosestPoint(-50.0, 40.0, -3.0), 0);
  EXPECT_EQ(locator->FindClosestPoint(60.0, 0.0, 1.0), 5);

  vtkNew<vtkIdList> ids;
  const double origin[3] = {0.1, 0, 0};
  // Asking for more points than exist gives all six, nearest first. From x = 0.1 the distances are
  // 0.1, 0.9, 1.9, 2.9, 2.9 and 9.9; ids 3 and 4 tie, so their two places are left unchecked.
  locator->FindClosestNPoints(100, origin, ids);
  ASSERT_EQ(ids->GetNumberOfIds(), 6);
  EXPECT_EQ(ids->GetId(0), 0);
  EXPECT_EQ(ids->GetId(1), 1);
  EXPECT_EQ(ids->GetId(2), 2);
  EXPECT_EQ(ids->GetId(5), 5);
  // The list still holds six ids from the call before; a request for zero points has to empty it.
  locator->FindClosestNPoints(0, origin, ids);
  EXPECT_EQ(ids->GetNumberOfIds(), 0);

  const double two[3] = {2, 0, 0};
  locator->FindPointsWithinRadius(1.0, two, ids);
  EXPECT_EQ(ids->GetNumberOfIds(), 4);  // 1, 2 and both at 3: the radius is inclusive
  const double three[3] = {3, 0, 0};
  // A zero radius still matches points exactly at the centre, here both copies at x = 3.
  locator->FindPointsWithinRadius(0.0, three, ids);
  EXPECT_EQ(ids->GetNumberOfIds(), 2);

  double d2 = 0;
  // 6.5 lies 3.5 from x = 3 and 3.5 from x = 10, so ids 3, 4 and 5 tie. The expectations below pin
  // the answer to 5, which a change in the order buckets or points are visited could turn into 3
  // or 4.
  const double between[3] = {6.5, 0, 0};
  EXPECT_EQ(locator->FindClosestPointWithinRadius(3.0, between, d2), -1);
  EXPECT_EQ(locator->FindClosestPointWithinRadius(3.5, between, d2), 5);  // exactly at the radius
  EXPECT_DOUBLE_EQ(d2, 3.5 * 3.5);
  EXPECT_EQ(locator->FindClosestPointWithinRadius(4.0, between, d2), 5);

  vtkNew<vtkPolyData> outline;
  locator->GenerateRepresentation(0, outline);
  EXPECT_GT(outline->GetNumberOfPolys(), 0);
  // Each polygon brings four points of its own; corners are not shared between neighbouring faces.
  EXPECT_EQ(outline->GetNumberOfPoints(), 4 * outline->GetNumberOfPolys());
}

TEST(StaticPointLocators, FarQueriesSearchMoreBucketsThanTheCallKeepsInline) {
  // 60000 points in a flat square get 109 x 109 buckets; from far away the final box holds all
  // of them, more than a query keeps in its own storage.
  const double size[3] = {1, 1, 0};
  auto set = RandomPoints(60000, size);
  vtkNew<vtkStaticPointLocator2> locator;
  locator->SetDataSet(set);
  locator->BuildLocator();
  // Guards the premise of the test: with a coarser default grid the query would no longer outgrow
  // its inline storage, and the test would pass without covering that path.
  ASSERT_GT(locator->GetDivisions()[0] * locator->GetDivisions()[1], 10000);
  const double far[3] = {-100, 0.37, 0.2};
  vtkIdType best = -1;
  double best2 = 1e300;
  for (vtkIdType i = 0; i < set->GetNumberOfPoints(); ++i) {
    double p[3];
    set->GetPoint(i, p);
    const double d2 = (p[0] - far[0]) * (p[0] - far[0]) + (p[1] - far[1]) * (p[1] - far[1]) + (p[2] - far[2]) * (p[2] - far[2]);
    // The brute-force minimum is kept as a squared distance as well as an id, since from this far
    // away several points can be almost equally near.
    if (d2 < best2) {
      best2 = d2;
      best = i;
    }
  }
  const vtkIdType found = locator->FindClosestPoint(far);
  double p[3];
  set->GetPoint(found, p);
  const double d2 = (p[0] - far[0]) * (p[0] - far[0]) + (p[1] - far[1]) * (p[1] - far[1]) + (p[2] - far[2]) * (p[2] - far[2]);
  // FindClosestPoint may name another point if its squared distance is within 1e-3 of the best, on
  // values near 10000. The first of the three nearest points further down is held to the best
  // distance itself.
  EXPECT_NEAR(d2, best2, 1e-3) << found << " against " << best;
  vtkNew<vtkIdList> ids;
  locator->FindClosestNPoints(3, far, ids);
  ASSERT_EQ(ids->GetNumberOfIds(), 3);
  set->GetPoint(ids->GetId(0), p);
  EXPECT_DOUBLE_EQ((p[0] - far[0]) * (p[0] - far[0]) + (p[1] - far[1]) * (p[1] - far[1]) + (p[2] - far[2]) * (p[2] - far[2]), best2);
}

TEST(StaticPointLocators, WideIdsAnswerAsNarrowOnes) {
  // The 64-bit form serves two billion points or buckets; it must answer as the 32-bit one.
  const double size[3] = {3, 2, 1};
  auto set = RandomPoints(5000, size, VTK_FLOAT, 4);
  const int divisions[3] = {17, 11, 6};
  const double bounds[6] = {0, 3, 0, 2, 0, 1};
  // Spacing has to be the box length divided by the divisions on each axis, because Create takes
  // both and the points are sorted into buckets by them.
  const double spacing[3] = {3.0 / 17, 2.0 / 11, 1.0 / 6};
  // Both flags start opposite to the values expected after Create, so the two checks also show
  // that Create sets them. The extra `true` for the wide list asks for the 64-bit form, although
  // 5000 points would fit the narrow one.
  bool narrowIds = true, wideIds = false;
  auto narrow = vl::vtkBucketList2::Create(set, divisions, bounds, spacing, narrowIds);
  auto wide = vl::vtkBucketList2::Create(set, divisions, bounds, spacing, wideIds, true);
  EXPECT_FALSE(narrowIds);
  EXPECT_TRUE(wideIds);
  narrow->BuildLocator();
  wide->BuildLocator();
  std::mt19937 random(2);
  std::uniform_real_distribution<double> around(-0.5, 3.5);
  vtkNew<vtkIdList> a, b;
  for (int q = 0; q < 200; ++q) {
    // The factors stretch the queries around the 3 x 2 x 1 box: x runs from -0.5 to 3.5, y from
    // -0.35 to 2.45, z from -0.2 to 1.4. Queries therefore fall both inside the grid and beyond
    // its faces.
    const double x[3] = {around(random), around(random) * 0.7, around(random) * 0.4};
    EXPECT_EQ(narrow->FindClosestPoint(x), wide->FindClosestPoint(x));
    narrow->FindClosestNPoints(4, x, a);
    wide->FindClosestNPoints(4, x, b);
    // Compares the whole lists, so the order of the ids has to agree and not just the set.
    EXPECT_EQ(std::vector<vtkIdType>(a->begin(), a->end()), std::vector<vtkIdType>(b->begin(), b->end()));
    double d2a = 0, d2b = 0;
    EXPECT_EQ(narrow->FindClosestPointWithinRadius(0.2, x, 0.0, d2a), wide->FindClosestPointWithinRadius(0.2, x, 0.0, d2b));
  }
  // The caller supplies one entry per point; BuildMergeMap writes through the bare pointer and
  // cannot check the length.
  std::vector<vtkIdType> mapA(5000), mapB(5000);
  narrow->BuildMergeMap(0.05, mapA.data());
  wide->BuildMergeMap(0.05, mapB.data());
  EXPECT_EQ(mapA, mapB);
}

TEST(StaticPointLocators, BadInputAnswersMinusOne) {
  vtkNew<vtkStaticPointLocator2> locator;
  vtkNew<vtkIdList> ids;
  // A marker: the two list queries on a locator without a structure must leave the caller's list
  // as it was. This differs from asking a built locator for zero points, which empties it.
  ids->InsertNextId(42);
  const double x[3] = {0, 0, 0};
  {
    ErrorCatcher errors(locator);
    locator->BuildLocator();  // no data set
    EXPECT_NE(errors.messages.find("No points to locate"), std::string::npos);
  }
  EXPECT_EQ(locator->FindClosestPoint(x), -1);
  locator->FindClosestNPoints(3, x, ids);
  locator->FindPointsWithinRadius(1.0, x, ids);
  ASSERT_EQ(ids->GetNumberOfIds(), 1);
  EXPECT_EQ(ids->GetId(0), 42);

  // A built locator whose mesh loses its points answers -1 instead of naming the old points.
  auto set = PointsAt({{0, 0, 0}, {1, 1, 1}});
  locator->SetDataSet(set);
  locator->BuildLocator();
  EXPECT_EQ(locator->FindClosestPoint(x), 0);
  // The mesh object stays the same and only its points are exchanged, so the locator has to drop
  // its old structure during the build, not merely when SetDataSet gets another mesh.
  set->SetPoints(vtkNew<vtkPoints>());
  {
    ErrorCatcher errors(locator);
    locator->BuildLocator();
    EXPECT_NE(errors.messages.find("No points to locate"), std::string::npos);
  }
  EXPECT_EQ(locator->FindClosestPoint(x), -1);
  double d2 = 0;
  EXPECT_EQ(locator->FindClosestPointWithinRadius(10.0, x, d2), -1);

  vtkNew<vtkStaticPointLocator3> third;
  // Lives to the end of the test, so errors from the query and from the merge map are both
  // collected. It is declared after the locator and therefore destroyed before it.
  ErrorCatcher errors(third);
  EXPECT_EQ(third->FindClosestPoint(x), -1);  // builds on query, finds no points
  EXPECT_NE(errors.messages.find("No points to locate"), std::string::npos);
  // Filled with 7 to show that a merge map without points writes nothing into the caller's array.
  std::vector<vtkIdType> map(3, 7);
  third->BuildMergeMap(0.0, map.data());
  EXPECT_EQ(map, std::vector<vtkIdType>(3, 7));
}

TEST(StaticPointLocators, PointsOfAnyTypeAreReadAsTheyAre) {
  // Double points beyond float precision, and integer points: the nearest point is the true one.
  const std::vector<std::array<double, 3>> positions = {{1e8, 0, 0}, {1e8 + 1, 0, 0}, {1e8 + 2, 0, 0}, {0, 5, 0}};
  // Near 1e8 neighbouring floats are 8 apart, so 1e8, 1e8 + 1 and 1e8 + 2 would all become the
  // same float. Double and int hold them exactly; a locator that went through float could not tell
  // ids 0, 1 and 2 apart.
  for (const int type : {VTK_DOUBLE, VTK_INT, VTK_SHORT}) {
    SCOPED_TRACE(type);
    // A short ends at 32767, so this type gets the same layout near zero.
    auto set = PointsAt(type == VTK_SHORT ? std::vector<std::array<double, 3>>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 5, 0}}
                                          : positions,
                        type);
    vtkNew<vtkStaticPointLocator2> second;
    second->SetDataSet(set);
    second->BuildLocator();
    vtkNew<vtkStaticPointLocator3> third;
    // Not built here: the first query of this locator builds it, as the test of bad input also
    // relies on.
    third->SetDataSet(set);
    double p[3];
    set->GetPoint(1, p);
    // 0.2 past point 1 leaves 0.8 to point 2 and 1.2 to point 0, so the nearest one is
    // unambiguous.
    p[0] += 0.2;
    EXPECT_EQ(second->FindClosestPoint(p), 1);
    EXPECT_EQ(third->FindClosestPoint(p), 1);
  }
}

TEST(StaticPointLocators, ExactMergeMapsCopiesOntoOneRepresentative) {
  // Three triangles, each with its own copies of the corners they share, and two distinct points
  // a hair apart.
  auto set = PointsAt({{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                       {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                       {1, 0, 0}, {2, 0, 0}, {1, 1, 0},
                       {5, 5, 5}, {5, 5, 5.0001}});
  vtkNew<vtkStaticPointLocator3> locator;
  locator->SetDataSet(set);
  std::vector<vtkIdType> map(set->GetNumberOfPoints(), -2);
  locator->BuildMergeMap(0.0, map.data());
  // Follows the map until an id maps to itself. For an exact map one step is enough, which the
  // first check in the loop below states.
  auto representativeOf = [&](vtkIdType id) {
    while (map[id] != id) id = map[id];
    return id;
  };
  for (vtkIdType i = 0; i < set->GetNumberOfPoints(); ++i) {
    EXPECT_EQ(map[map[i]], map[i]) << "exact entries name a representative";
    double p[3], q[3];
    set->GetPoint(i, p);
    set->GetPoint(map[i], q);
    // With tolerance 0, points merge only when all three coordinates are equal, so the comparison
    // is exact on purpose.
    EXPECT_TRUE(p[0] == q[0] && p[1] == q[1] && p[2] == q[2]);
  }
  // The shared corners are (1, 0, 0) at ids 1, 3 and 6, (0, 1, 0) at 2 and 5, and (1, 1, 0) at 4
  // and 8. Ids 9 and 10 differ by 0.0001 in z and have to keep themselves.
  EXPECT_EQ(representativeOf(1), representativeOf(3));
  EXPECT_EQ(representativeOf(3), representativeOf(6));
  EXPECT_EQ(representativeOf(2), representativeOf(5));
  EXPECT_EQ(representativeOf(4), representativeOf(8));
  EXPECT_EQ(map[9], 9);
  EXPECT_EQ(map[10], 10);
}

TEST(StaticPointLocators, ExactMergeMapsEachGroupOntoItsSmallestId) {
  // Many copies spread over the ids, so that the buckets' parallel sort mixes their order: the
  // map must not depend on it (the cleaners number their output by it), for float and double
  // points alike.
  for (const int type : {VTK_FLOAT, VTK_DOUBLE}) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::array<double, 3>> spots(20000);
    for (auto& spot : spots) spot = {unit(random), unit(random), unit(random)};
    std::vector<std::array<double, 3>> positions;
    // Remembers which spot each point came from, so the expected map is built from indices and
    // does not depend on comparing coordinates, which are rounded when the set stores floats.
    std::vector<std::size_t> spotOf;
    for (int i = 0; i < 80000; ++i) {
      // About four points share each spot. The draw is below 1, so the index stays below the
      // number of spots.
      spotOf.push_back(static_cast<std::size_t>(unit(random) * spots.size()));
      positions.push_back(spots[spotOf.back()]);
    }
    auto set = PointsAt(positions, type);
    std::vector<vtkIdType> smallest(spots.size(), -1);
    std::vector<vtkIdType> expected(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
      // Ids are scanned upwards, so the first one seen for a spot is its smallest, and later
      // copies take it over.
      if (smallest[spotOf[i]] < 0) smallest[spotOf[i]] = static_cast<vtkIdType>(i);
      expected[i] = smallest[spotOf[i]];
    }
    vtkNew<vtkStaticPointLocator3> locator;
    locator->SetDataSet(set);
    std::vector<vtkIdType> map(positions.size(), -2);
    locator->BuildMergeMap(0.0, map.data());
    EXPECT_EQ(map, expected) << (type == VTK_FLOAT ? "float" : "double");
  }
}

TEST(StaticPointLocators, ToleranceMergeMapsOntoSmallerIds) {
  // Two points exactly the tolerance apart; then a chain 0.8 apart at tolerance 1: the first of
  // the chain stays, the second maps to it, the third stays (nothing kept reached it), ...
  auto pair = PointsAt({{0, 0, 0}, {0.5, 0, 0}}, VTK_DOUBLE);
  vtkNew<vtkStaticPointLocator3> locator;
  locator->SetDataSet(pair);
  std::vector<vtkIdType> map(2);
  // 0.5 and its square are exact in binary, so this tests the limit itself: a distance equal to
  // the tolerance merges.
  locator->BuildMergeMap(0.5, map.data());
  EXPECT_EQ(map, (std::vector<vtkIdType>{0, 0}));

  std::vector<std::array<double, 3>> chain;
  for (int i = 0; i < 7; ++i) chain.push_back({0.8 * i, 0, 0});
  auto row = PointsAt(chain, VTK_DOUBLE);
  // The same locator moves to another mesh without a call to BuildLocator, so BuildMergeMap has to
  // notice the change. The map is refilled for seven points, with -2 standing out if an entry is
  // left unwritten.
  locator->SetDataSet(row);
  map.assign(chain.size(), -2);
  locator->BuildMergeMap(1.0, map.data());
  EXPECT_EQ(map, (std::vector<vtkIdType>{0, 0, 2, 2, 4, 4, 6}));
}

TEST(StaticPointLocators, ToleranceMergeEqualsOneThreadInIdOrder) {
  // Clusters of exact copies and near points: the parallel merge gives the map of one thread
  // claiming neighbours in ascending id order (checked by brute force).  Spread points leave a few
  // points per bucket; points drawn round a few sites crowd dozens into a bucket, and float
  // points are compared as stored.
  struct Case {
    int sites;  // 0: anywhere in the unit cube
    int type;
    double tolerance;
  };
  for (const Case c : {Case{0, VTK_DOUBLE, 0.008}, Case{12, VTK_FLOAT, 0.004}}) {
    std::mt19937 random(9);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::array<double, 3>> sites;
    for (int s = 0; s < c.sites; ++s) sites.push_back({unit(random), unit(random), unit(random)});
    std::vector<std::array<double, 3>> positions;
    for (int i = 0; i < 1500; ++i) {
      std::array<double, 3> p = {unit(random), unit(random), unit(random)};
      if (!sites.empty()) {
        p = sites[static_cast<std::size_t>(unit(random) * c.sites)];
        // Shifts each axis by at most 0.005, so the points of one site stay within a few
        // tolerances of each other.
        for (double& v : p) v += 0.01 * (unit(random) - 0.5);
      }
      if (i > 0 && unit(random) < 0.3) p = positions[static_cast<std::size_t>(unit(random) * i)];  // a copy
      // Drawn separately from the copy above and able to replace it. The shift in x reaches 0.01,
      // beyond both tolerances, so some near points merge and others just miss.
      if (i > 0 && unit(random) < 0.3) {
        p = positions[static_cast<std::size_t>(unit(random) * i)];
        p[0] += 0.02 * (unit(random) - 0.5);  // a near point
      }
      positions.push_back(p);
    }
    auto set = PointsAt(positions, c.type);
    const vtkIdType n = set->GetNumberOfPoints();
    // Read back from the set because float storage rounds the drawn positions; the brute-force map
    // must compare the coordinates the locator sees.
    std::vector<std::array<double, 3>> stored(static_cast<std::size_t>(n));
    for (vtkIdType i = 0; i < n; ++i) set->GetPoint(i, stored[static_cast<std::size_t>(i)].data());
    std::vector<vtkIdType> expected(n, -1);
    for (vtkIdType i = 0; i < n; ++i) {
      // A point that was claimed is merged away and claims nobody, which stops merges from running
      // along a chain.
      if (expected[i] != -1) continue;
      expected[i] = i;
      for (vtkIdType j = i + 1; j < n; ++j) {
        double d2 = 0;
        for (int a = 0; a < 3; ++a) d2 += (stored[i][a] - stored[j][a]) * (stored[i][a] - stored[j][a]);
        // Since i rises, an entry that is already set holds a smaller id, and the first claim
        // stands. Tolerance 0.008 compares against a squared distance of 0.000064.
        if (d2 <= c.tolerance * c.tolerance && (expected[j] == -1 || expected[j] > i)) expected[j] = i;
      }
    }
    vtkNew<vtkStaticPointLocator3> locator;
    locator->SetDataSet(set);
    std::vector<vtkIdType> map(n, -2);
    locator->BuildMergeMap(c.tolerance, map.data());
    EXPECT_EQ(map, expected) << c.sites << " sites";
    vtkIdType merged = 0;
    for (vtkIdType i = 0; i < n; ++i) merged += map[i] != i ? 1 : 0;
    // Guards against a set in which hardly anything merges, where both maps would agree without
    // testing much.
    EXPECT_GT(merged, 300) << c.sites << " sites";
    if (c.sites > 0) {
      // The crowded case really crowds: some bucket holds far more points than a scan would take.
      const double* bounds = locator->GetBounds();
      const double* spacing = locator->GetBucketSpacing();
      // Rebuilds the bucket index from the locator's own bounds and spacing: distance from the
      // lower bound, divided by the bucket width and cut to a whole number.
      auto bucketOf = [&](const std::array<double, 3>& p) {
        std::array<int, 3> ijk{};
        for (int a = 0; a < 3; ++a) ijk[a] = static_cast<int>((p[a] - bounds[2 * a]) / spacing[a]);
        return ijk;
      };
      std::map<std::array<int, 3>, int> counts;
      for (const auto& p : stored) ++counts[bucketOf(p)];
      int most = 0;
      for (const auto& entry : counts) most = std::max(most, entry.second);
      EXPECT_GT(most, 40);
    }
  }
}

}  // namespace
