// Choosing a polyline by length and finding nearest mesh points.

#include <gtest/gtest.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <vector>

#include "xClosestPoints.h"
#include "xLineSelection.h"

TEST(xLineSelectionTest, KeepsTheFirstOfTheBestLength) {
  // Polylines of lengths 3, 1 and 1 along x; the first one closed onto itself is not needed.
  auto lines = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  // Each polyline has its own y (0, 5 or 9), so the y of a surviving point tells which line was
  // kept.
  for (int i = 0; i < 4; ++i) points->InsertNextPoint(i, 0, 0);
  for (int i = 0; i < 2; ++i) points->InsertNextPoint(i, 5, 0);
  for (int i = 0; i < 2; ++i) points->InsertNextPoint(i, 9, 0);
  vtkNew<vtkCellArray> cells;
  const vtkIdType a[4] = {0, 1, 2, 3}, b[2] = {4, 5}, c[2] = {6, 7};
  cells->InsertNextCell(4, a);
  cells->InsertNextCell(2, b);
  cells->InsertNextCell(2, c);
  lines->SetPoints(points);
  lines->SetLines(cells);

  auto shortest = vtkSmartPointer<vtkPolyData>::New();
  // The selection edits its argument in place, so the shortest case works on a copy and leaves all
  // three lines for the longest case below.
  shortest->DeepCopy(lines);
  KeepLongestOrShortestLine(shortest, true);
  ASSERT_EQ(shortest->GetNumberOfLines(), 1);
  ASSERT_EQ(shortest->GetNumberOfPoints(), 2);
  // Lines b and c tie at length 1. A y of 5 means the earlier one, b, won; 9 would mean that a
  // later tie replaced it. Point 0 is now b's first point, formerly id 4, so the unused points are
  // gone and the ids start again from 0.
  EXPECT_EQ(shortest->GetPoint(0)[1], 5.0);

  KeepLongestOrShortestLine(lines, false);
  EXPECT_EQ(lines->GetNumberOfPoints(), 4);

  // A closed loop keeps its repeated point as the same id.
  auto loop = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> square;
  square->InsertNextPoint(0, 0, 0);
  square->InsertNextPoint(1, 0, 0);
  square->InsertNextPoint(1, 1, 0);
  vtkNew<vtkCellArray> closed;
  // Three points but four ids: the loop is closed by naming id 0 twice, not by a second point at
  // the same place.
  const vtkIdType ids[4] = {0, 1, 2, 0};
  closed->InsertNextCell(4, ids);
  loop->SetPoints(square);
  loop->SetLines(closed);
  KeepLongestOrShortestLine(loop, false);
  EXPECT_EQ(loop->GetNumberOfPoints(), 3);
  vtkNew<vtkIdList> kept;
  loop->GetLines()->GetCellAtId(0, kept);
  ASSERT_EQ(kept->GetNumberOfIds(), 4);
  EXPECT_EQ(kept->GetId(3), kept->GetId(0));
}

TEST(xClosestPointsTest, NearestIdsAndEmptyQueries) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  // Point i lies at x = i, so an expected id can be read straight off the query's x.
  for (int i = 0; i < 10; ++i) points->InsertNextPoint(i, 0, 0);
  mesh->SetPoints(points);
  vtkNew<vtkPoints> queries;
  // The y offset of 1 adds the same to every squared distance, so x alone decides: 3.2 gives 3.
  // The next query lies before the first point and gives 0, and 8.7 is 0.3 from 9 but 0.7 from 8.
  queries->InsertNextPoint(3.2, 1, 0);
  queries->InsertNextPoint(-5, 0, 0);
  queries->InsertNextPoint(8.7, 0, 0);
  vtkNew<vtkIdList> out;
  FindClosestPointIds(mesh, queries, out);
  ASSERT_EQ(out->GetNumberOfIds(), 3);
  EXPECT_EQ(out->GetId(0), 3);
  EXPECT_EQ(out->GetId(1), 0);
  EXPECT_EQ(out->GetId(2), 9);

  vtkNew<vtkPoints> none;
  FindClosestPointIds(mesh, none, out);
  EXPECT_EQ(out->GetNumberOfIds(), 3);  // left unchanged
  // Starting with more entries than there are queries shows that the old contents are replaced:
  // the result must have exactly three ids.
  std::vector<vtkIdType> ids = {1, 2, 3, 4, 5};
  FindClosestPointIdsToVector(mesh, queries, ids);
  EXPECT_EQ(ids, (std::vector<vtkIdType>{3, 0, 9}));
}

TEST(xLineSelectionTest, NearestIndexedAndLowestPolylines) {
  // An open polyline at z = 0 and a closed square at z = 5.
  auto make = [] {
    // Built anew on each call, because KeepLineNearestPoint reduces its mesh in place and the
    // extraction below needs both lines again.
    auto lines = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(0, 0, 5);
    points->InsertNextPoint(1, 0, 5);
    points->InsertNextPoint(1, 1, 5);
    vtkNew<vtkCellArray> cells;
    const vtkIdType open[2] = {0, 1}, closed[4] = {2, 3, 4, 2};
    cells->InsertNextCell(2, open);
    cells->InsertNextCell(4, closed);
    lines->SetPoints(points);
    lines->SetLines(cells);
    return lines;
  };
  auto lines = make();
  // This point is 1 away from (1, 1, 5) on the closed line, but about 4.12 from (1, 0, 0), the
  // nearest point of the open one.
  const float near[3] = {1, 1, 4};
  KeepLineNearestPoint(lines, near);
  ASSERT_EQ(lines->GetNumberOfPoints(), 3);  // closed: one point fewer, still closed
  vtkNew<vtkIdList> ids;
  lines->GetLines()->GetCellAtId(0, ids);
  ASSERT_EQ(ids->GetNumberOfIds(), 4);
  // The closing id was 2 in the source; 0 here shows that the ids were renumbered along with the
  // kept points.
  EXPECT_EQ(ids->GetId(3), 0);

  auto source = make();
  auto target = vtkSmartPointer<vtkPolyData>::New();
  ExtractLine(source, 2, target);
  EXPECT_EQ(target->GetNumberOfPoints(), 0);
  ExtractLine(source, 0, target);
  EXPECT_EQ(target->GetNumberOfPoints(), 2);

  // Two loops at z = 0 and z = 5: the lowest without flip, the highest with.
  auto loops = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> lp;
  vtkNew<vtkCellArray> lc;
  for (double z : {0.0, 5.0}) {
    // Each loop gets its own three points, ids 0 to 2 and then 3 to 5, so keeping one loop must
    // leave exactly three points.
    const vtkIdType a = lp->InsertNextPoint(0, 0, z), b = lp->InsertNextPoint(1, 0, z),
                    c = lp->InsertNextPoint(0, 1, z);
    const vtkIdType loop[4] = {a, b, c, a};
    lc->InsertNextCell(4, loop);
  }
  loops->SetPoints(lp);
  loops->SetLines(lc);
  auto flipped = vtkSmartPointer<vtkPolyData>::New();
  // Copied before the first call, which cuts loops down to a single loop.
  flipped->DeepCopy(loops);
  CollectLineSegments(loops, nullptr, false);
  ASSERT_EQ(loops->GetNumberOfPoints(), 3);
  EXPECT_EQ(loops->GetPoint(0)[2], 0.0);
  CollectLineSegments(flipped, nullptr, true);
  EXPECT_EQ(flipped->GetPoint(0)[2], 5.0);
}
