// The thread-safe cell locator against VTK's vtkCellLocator on a sphere and OpenCASCADE's head
// sample: closest points from many threads, the radius query, and the segment query against a
// brute-force walk over every triangle.

#include "vtkCellLocator2.h"
#include "xThreadSlotPool.h"

#include <gtest/gtest.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkCommand.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSTLReader.h>
#include <vtkSphereSource.h>
#include <vtkTriangle.h>

#include <QFileInfo>

#include <array>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Where the head sample is not installed, asking for it quietly yields the sphere, so a test must
// hold on either mesh and may not rely on the head's size or shape. The returned smart pointer
// keeps the data alive after its reader or source is gone.
vtkSmartPointer<vtkPolyData> Mesh(bool head) {
  if (head && QFileInfo::exists("/usr/share/opencascade/data/stl/head.stl")) {
    vtkNew<vtkSTLReader> reader;
    reader->SetFileName("/usr/share/opencascade/data/stl/head.stl");
    reader->Update();
    return reader->GetOutput();
  }
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(60);
  sphere->SetPhiResolution(40);
  sphere->SetRadius(10);
  sphere->Update();
  return sphere->GetOutput();
}

// Random points in the mesh's bounding box widened by 30 % of its size on each side, so that
// queries fall both inside and outside the mesh. On the sphere of radius 10 an axis spans about
// -10 to 10, the margin is 6 and coordinates run from -16 to 16.
std::vector<std::array<double, 3>> Queries(vtkPolyData* mesh, int count) {
  double b[6];
  mesh->GetBounds(b);
  // The fixed seed makes every run ask the same points, so a failing query index can be looked up
  // again.
  std::mt19937 random(11);
  std::vector<std::array<double, 3>> q(count);
  for (auto& p : q) {
    for (int i = 0; i < 3; ++i) {
      const double margin = 0.3 * (b[2 * i + 1] - b[2 * i]);
      p[i] = std::uniform_real_distribution<double>(b[2 * i] - margin, b[2 * i + 1] + margin)(random);
    }
  }
  return q;
}

TEST(CellLocator2Threads, ClosestPointsFromManyThreadsMatchVtkCellLocator) {
  for (const bool head : {false, true}) {
    SCOPED_TRACE(head ? "head" : "sphere");
    auto mesh = Mesh(head);
    vtkNew<vtkCellLocator2> ours;
    ours->SetDataSet(mesh);
    ours->BuildLocator();
    vtkNew<vtkCellLocator> theirs;
    theirs->SetDataSet(mesh);
    theirs->BuildLocator();
    const auto queries = Queries(mesh, 400);
    // Sized before the parallel loop: each index is written by one sub-range, so the threads need
    // no lock and the vector never reallocates under them.
    std::vector<double> found(queries.size());
    // Each sub-range queries under its own slot.
    xThreadSlotPool pool;
    vtkSMPTools::For(0, static_cast<vtkIdType>(queries.size()), 1, [&](vtkIdType begin, vtkIdType end) {
      // The query fills this cell as it works, so it belongs to the sub-range; one shared between
      // threads would be overwritten by another query.
      vtkNew<vtkGenericCell> cell;
      const int slot = pool.Acquire();
      for (vtkIdType i = begin; i < end; ++i) {
        double c[3], d2;
        vtkIdType id;
        int sub;
        ours->FindClosestPoint(queries[i].data(), c, cell, id, sub, d2, slot);
        found[i] = d2;
      }
      // Returned after the sub-range's last query and not earlier, since a slot taken up by
      // another thread meanwhile would have two queries working in it.
      pool.Release(slot);
    });
    // The reference runs serially after the loop. Squared distances are compared and not cell ids,
    // because a closest point on a shared edge or corner belongs to several triangles and either
    // locator may name another one. The tolerance grows with the distance: 1e-6 near the surface,
    // about 1e-4 at a squared distance of 100.
    for (std::size_t i = 0; i < queries.size(); ++i) {
      double c[3], d2;
      vtkIdType id;
      int sub;
      theirs->FindClosestPoint(queries[i].data(), c, id, sub, d2);
      EXPECT_NEAR(found[i], d2, 1e-6 * (1 + d2)) << "query " << i;
    }
  }
}

TEST(CellLocator2, RadiusQueryFillsTheTriangleAndTellsInside) {
  auto mesh = Mesh(false);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  vtkNew<vtkTriangle> triangle;
  double c[3], d2;
  // Starts at a value no answer can have, so the check for an id of 0 or more proves that the
  // query wrote it.
  vtkIdType id = -7;
  int sub, inside;
  // Half a unit above the pole at z = 10, so within the radius of 1. The later point at z = 30 is
  // 20 away and must give 0.
  const double near[3] = {0, 0, 10.5};
  ASSERT_EQ(locator->FindClosestPointWithinRadius(near, 1.0, c, triangle, id, sub, d2, inside, 0), 1);
  EXPECT_GE(id, 0);
  EXPECT_NEAR(std::sqrt(d2), 0.5, 0.05);
  vtkNew<vtkIdList> ids;
  mesh->GetCellPoints(id, ids);
  // The triangle handed in must carry the mesh's own point ids in the cell's order, not just its
  // coordinates.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(triangle->GetPointId(k), ids->GetId(k));
  const double far[3] = {0, 0, 30};
  EXPECT_EQ(locator->FindClosestPointWithinRadius(far, 1.0, c, triangle, id, sub, d2, inside, 0), 0);

  vtkNew<vtkPolyData> empty;
  vtkNew<vtkCellLocator2> none;
  none->SetDataSet(empty);
  none->BuildLocator();
  // With no cells there is no nearest one: the id becomes -1, overwriting the one left from the
  // earlier query. The null cell shows that a caller need not ask for the triangle.
  none->FindClosestPoint(near, c, nullptr, id, sub, d2, 0);
  EXPECT_EQ(id, -1);
}

TEST(CellLocator2, SegmentQueryAnswersInteriorCrossings) {
  auto mesh = Mesh(true);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  const auto ends = Queries(mesh, 300);
  vtkNew<vtkTriangle> cell, scratch;
  // Takes the points two by two as segment ends, so 300 points give 150 segments.
  for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
    double t, x[3], pc[3];
    int sub;
    vtkIdType id;
    const int ours = locator->IntersectWithLine(ends[i].data(), ends[i + 1].data(), 0, t, x, pc, sub, id, cell, 0);
    bool interior = false;
    // The reference answer: tests the segment against each triangle in turn and stops at the first
    // crossing that counts.
    for (vtkIdType c = 0; c < mesh->GetNumberOfCells() && !interior; ++c) {
      double a[3], b[3], q[3], tc, xc[3], pcc[3];
      mesh->GetPoint(mesh->GetCell(c)->GetPointId(0), a);
      mesh->GetPoint(mesh->GetCell(c)->GetPointId(1), b);
      mesh->GetPoint(mesh->GetCell(c)->GetPointId(2), q);
      scratch->GetPoints()->SetPoint(0, a);
      scratch->GetPoints()->SetPoint(1, b);
      scratch->GetPoints()->SetPoint(2, q);
      int s2;
      if (scratch->IntersectWithLine(ends[i].data(), ends[i + 1].data(), 0.0, tc, xc, pcc, s2)) {
        // A crossing counts when it lies between 1 % and 99 % of the way along the segment. One at
        // t = 0.005 is ignored and one at t = 0.5 counts; within 0.0001 of either limit the
        // locator's own answer is adopted.
        interior = tc > 0.0101 && tc < 0.9899;
        if (tc > 0.0099 && tc < 0.0101) interior = ours == 1;  // too close to the limit to judge
        if (tc > 0.9899 && tc < 0.9901) interior = ours == 1;
      }
    }
    EXPECT_EQ(ours == 1, interior) << "segment " << i;
    if (ours == 1) {
      // A hit does not say which triangle was crossed: the id is -1 even when the query returns 1,
      // so callers must not use it as a cell index.
      EXPECT_EQ(id, -1);
    }
  }
}

// Collects the VTK errors and warnings an object reports instead of printing them.
struct Reports {
  // The callback holds the address of text, so this object must stay where it is, which is why
  // copying is deleted. The observed object is held by a plain pointer and must outlive this one;
  // messages are appended in order until the destructor takes the observer off.
  explicit Reports(vtkObject* object) : object(object) {
    callback->SetClientData(&text);
    callback->SetCallback([](vtkObject*, unsigned long, void* self, void* message) {
      *static_cast<std::string*>(self) += static_cast<const char*>(message);
    });
    object->AddObserver(vtkCommand::ErrorEvent, callback);
    object->AddObserver(vtkCommand::WarningEvent, callback);
  }
  ~Reports() { object->RemoveObserver(callback); }
  Reports(const Reports&) = delete;
  Reports& operator=(const Reports&) = delete;
  vtkObject* object;
  vtkNew<vtkCallbackCommand> callback;
  std::string text;
};

// Gives 2 * theta * (phi - 2) triangles, as the two poles count towards phi: 4 by 4 gives 16, 300
// by 170 gives 100800 and 1000 by 502 gives 1000000.
vtkSmartPointer<vtkPolyData> Sphere(int theta, int phi) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(theta);
  sphere->SetPhiResolution(phi);
  sphere->SetRadius(10);
  sphere->Update();
  return sphere->GetOutput();
}

TEST(CellLocator2, DepthAndBoundsFollowTheCellCount) {
  struct Case {
    int theta, phi, level;
  };
  // About 100 thousand cells give depth 4 (16 leaves per axis), a million depth 6.
  for (const Case c : {Case{4, 4, 0}, Case{300, 170, 4}, Case{1000, 502, 6}}) {
    auto mesh = Sphere(c.theta, c.phi);
    SCOPED_TRACE(mesh->GetNumberOfCells());
    vtkNew<vtkCellLocator2> locator;
    locator->SetDataSet(mesh);
    locator->BuildLocator();
    EXPECT_EQ(locator->GetLevel(), c.level);
    EXPECT_EQ(locator->GetNumberOfDivisions(), 1 << c.level);
    int octants = 0;
    // The bucket count covers the octants of every level and not just the leaves: 1 at depth 0,
    // and 1 + 8 + 64 + 512 + 4096 = 4681 at depth 4.
    for (int l = 0, size = 1; l <= c.level; ++l, size *= 8) octants += size;
    EXPECT_EQ(locator->GetNumberOfBuckets(), octants);
    const double x[3] = {0, 0, 12};
    double q[3], d2;
    vtkIdType id;
    int sub;
    locator->FindClosestPoint(x, q, nullptr, id, sub, d2, 0);
    EXPECT_GE(id, 0);
    EXPECT_NEAR(std::sqrt(d2), 2.0, 0.05);
  }

  // A flat square in z = 0: a closest point above it and the crossing of a segment through it.
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (const auto& p : {std::array<double, 3>{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}) points->InsertNextPoint(p.data());
  vtkNew<vtkCellArray> polys;
  const vtkIdType a[3] = {0, 1, 2}, b[3] = {0, 2, 3};
  polys->InsertNextCell(3, a);
  polys->InsertNextCell(3, b);
  vtkNew<vtkPolyData> flat;
  flat->SetPoints(points);
  flat->SetPolys(polys);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(flat);
  locator->BuildLocator();
  vtkNew<vtkPolyData> outline;
  locator->GenerateRepresentation(-1, outline);
  double box[6];
  outline->GetBounds(box);
  // The square has no thickness in z, so its box is widened there by a hundredth of its diagonal:
  // sqrt(10 * 10 + 10 * 10) / 100, about 0.141 to each side.
  const double widen = std::sqrt(200.0) / 100.0;
  EXPECT_NEAR(box[4], -widen, 1e-6);
  EXPECT_NEAR(box[5], widen, 1e-6);
  EXPECT_EQ(outline->GetNumberOfPolys(), 6);  // one occupied octant
  // At x = 3, y = 1 both queries meet the half of the square below its diagonal, which is cell 0.
  // The height of 4 gives a squared distance of 16, and the segment from z = 5 to z = -5 crosses
  // at t = 0.5.
  const double above[3] = {3, 1, 4}, p0[3] = {3, 1, 5}, p1[3] = {3, 1, -5};
  double q[3], d2, t, x[3], pc[3];
  vtkIdType id;
  int sub;
  locator->FindClosestPoint(above, q, nullptr, id, sub, d2, 0);
  EXPECT_EQ(id, 0);
  EXPECT_NEAR(d2, 16.0, 1e-9);
  EXPECT_EQ(locator->IntersectWithLine(p0, p1, 0.0, t, x, pc, sub, id, nullptr, 0), 1);
  EXPECT_NEAR(t, 0.5, 1e-9);
  EXPECT_EQ(id, -1);
}

TEST(CellLocator2, QueryEdgeCases) {
  auto mesh = Sphere(40, 30);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  double on[3];
  mesh->GetPoint(17, on);
  double q[3], d2, t, x[3], pc[3];
  vtkIdType id;
  int sub, inside;
  locator->FindClosestPoint(on, q, nullptr, id, sub, d2, 1);
  // Exact on purpose: the query point is a mesh vertex, so no rounding may be left in the
  // distance.
  EXPECT_EQ(d2, 0.0);

  // Nearest surface point about 2 away: nothing within 1.95 (the 10 % slack does not count).
  const double outside[3] = {0, 0, 12};
  EXPECT_EQ(locator->FindClosestPointWithinRadius(outside, 1.95, q, nullptr, id, sub, d2, inside, 0), 0);
  EXPECT_EQ(locator->FindClosestPointWithinRadius(outside, 2.1, q, nullptr, id, sub, d2, inside, 0), 1);
  // The flag is 1 although the point lies outside the sphere, so it does not tell which side of
  // the closed surface a point is on.
  EXPECT_EQ(inside, 1);
  // The radius is inclusive: a distance of 0 is still found within a radius of 0.
  EXPECT_EQ(locator->FindClosestPointWithinRadius(on, 0.0, q, nullptr, id, sub, d2, inside, 0), 1);
  EXPECT_EQ(d2, 0.0);

  // Touching the sphere only in the first percent of the segment, and a segment of no length.
  const double start[3] = {0, 0, 10.05}, end[3] = {0, 0, 30};
  EXPECT_EQ(locator->IntersectWithLine(start, end, 0.0, t, x, pc, sub, id, nullptr, 0), 0);
  const double through[3] = {0, 0, -30};
  // The segment meets the sphere twice, near z = 10 at t = 1/3 and near z = -10 at t = 2/3; the
  // answer must be the crossing nearer its start.
  EXPECT_EQ(locator->IntersectWithLine(end, through, 0.0, t, x, pc, sub, id, nullptr, 0), 1);
  EXPECT_NEAR(x[2], 10, 0.1);
  EXPECT_EQ(locator->IntersectWithLine(end, end, 0.0, t, x, pc, sub, id, nullptr, 0), 0);

  // A query, 254 queries elsewhere on the same slot, then the first again: its query number comes
  // round again when the slot's marks wrap, and the answer must not change.  Then 600 more.
  const double probe[3] = {3, 4, 5}, elsewhere[3] = {-3, -4, -5};
  locator->FindClosestPoint(probe, q, nullptr, id, sub, d2, 2);
  // Kept apart because the later queries, the segment query among them, write to id as well.
  const vtkIdType firstId = id;
  const double firstD2 = d2;
  for (int k = 0; k < 254; ++k) locator->FindClosestPoint(elsewhere, q, nullptr, id, sub, d2, 2);
  int changed = 0;
  // Each round makes two queries of different kinds on slot 2, 1200 in all, so marks left by one
  // kind could also disturb the other. The answers are compared exactly, as an unchanged query
  // must repeat to the last bit.
  for (int k = 0; k < 600; ++k) {
    locator->FindClosestPoint(probe, q, nullptr, id, sub, d2, 2);
    if (id != firstId || d2 != firstD2) ++changed;
    if (locator->IntersectWithLine(end, through, 0.0, t, x, pc, sub, id, nullptr, 2) != 1) ++changed;
  }
  EXPECT_EQ(changed, 0);

  // Cells in a box and along a line: every cell whose bounds qualify, each once.
  double box[6] = {-2, 3, -10, 0, 5, 11};
  vtkNew<vtkIdList> inBox, alongLine;
  locator->FindCellsWithinBounds(box, inBox);
  const double l0[3] = {-20, 0.5, 0.3}, l1[3] = {20, 0.5, 0.3};
  locator->FindCellsAlongLine(l0, l1, 0.0, alongLine, 0);
  // A set drops repeats, so a set as large as its list proves that no cell was reported twice.
  std::set<vtkIdType> boxSet(inBox->begin(), inBox->end()), lineSet(alongLine->begin(), alongLine->end());
  EXPECT_EQ(boxSet.size(), static_cast<size_t>(inBox->GetNumberOfIds()));
  EXPECT_EQ(lineSet.size(), static_cast<size_t>(alongLine->GetNumberOfIds()));
  int lineCells = 0;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    double b[6];
    mesh->GetCellBounds(c, b);
    const bool overlaps = b[0] <= box[1] && b[1] >= box[0] && b[2] <= box[3] && b[3] >= box[2] && b[4] <= box[5] &&
                          b[5] >= box[4];
    // Checked one way: each overlapping cell must be in the list, but an extra cell would pass.
    // The line query below is held to an exact match.
    if (overlaps) {
      EXPECT_TRUE(boxSet.count(c)) << c;
    }
    // The line runs along x from -20 to 20, past the sphere on both sides, so a cell's bounds in y
    // and z alone decide whether it is crossed.
    const bool crossed = b[2] <= 0.5 && b[3] >= 0.5 && b[4] <= 0.3 && b[5] >= 0.3;
    EXPECT_EQ(crossed, lineSet.count(c) == 1) << c;
    lineCells += crossed ? 1 : 0;
  }
  EXPECT_GT(lineCells, 0);

  // The cell holding a surface point.
  double centre[3] = {0, 0, 0};
  vtkNew<vtkIdList> corners;
  mesh->GetCellPoints(100, corners);
  for (int k = 0; k < 3; ++k) {
    const double* p = mesh->GetPoint(corners->GetId(k));
    for (int a = 0; a < 3; ++a) centre[a] += p[a] / 3.0;
  }
  vtkNew<vtkGenericCell> cell;
  double weights[8];
  EXPECT_EQ(locator->FindCell(centre, 0.0, cell, pc, weights), 100);
}

TEST(CellLocator2, BadSlotsAndUnbuiltLocatorsAnswerNothing) {
  auto mesh = Sphere(20, 20);
  vtkNew<vtkCellLocator2> locator;
  double q[3], d2 = 5, t, x[3], pc[3];
  vtkIdType id = 5;
  int sub, inside;
  const double p[3] = {0, 0, 11}, far[3] = {0, 0, -30};
  {
    Reports reports(locator);
    vtkNew<vtkPolyData> outline;
    locator->GenerateRepresentation(0, outline);
    EXPECT_NE(reports.text.find("No tree to generate representation from"), std::string::npos);
    EXPECT_EQ(locator->GetNumberOfBuckets(), 0);
    EXPECT_NE(reports.text.find("Attempting to access Tree before Locator has been built"), std::string::npos);
    locator->BuildLocator();
    EXPECT_NE(reports.text.find("No cells to subdivide"), std::string::npos);
  }
  locator->FindClosestPoint(p, q, nullptr, id, sub, d2, 0);
  EXPECT_EQ(id, -1);
  // The answer is -1 where the query could not run, as against 0 where it ran and found nothing
  // within the radius.
  EXPECT_EQ(locator->FindClosestPointWithinRadius(p, 5.0, q, nullptr, id, sub, d2, inside, 0), -1);

  locator->SetDataSet(mesh);
  locator->BuildLocator();
  // Valid slots run from 0 to the count less one; these are one below, the first past the end and
  // one far beyond.
  for (const int slot : {-1, locator->GetNumberOfQuerySlots(), 1 << 20}) {
    SCOPED_TRACE(slot);
    Reports reports(locator);
    locator->FindClosestPoint(p, q, nullptr, id, sub, d2, slot);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(locator->FindClosestPointWithinRadius(p, 5.0, q, nullptr, id, sub, d2, inside, slot), -1);
    EXPECT_EQ(locator->IntersectWithLine(p, far, 0.0, t, x, pc, sub, id, nullptr, slot), 0);
    vtkNew<vtkIdList> cells;
    // An entry put in beforehand shows that a refused query leaves the caller's list as it was,
    // neither cleared nor added to.
    cells->InsertNextId(7);
    locator->FindCellsAlongLine(p, far, 0.0, cells, slot);
    EXPECT_EQ(cells->GetNumberOfIds(), 1);
    EXPECT_NE(reports.text.find("Query slot"), std::string::npos);
  }
  // A lazy locator builds on the first query that may build.
  vtkNew<vtkCellLocator2> lazy;
  lazy->SetDataSet(mesh);
  lazy->LazyEvaluationOn();
  lazy->BuildLocator();
  {
    Reports unbuilt(lazy);
    // Still 0 after BuildLocator, which with lazy evaluation puts the work off; asking for the
    // bucket count does not start it either.
    EXPECT_EQ(lazy->GetNumberOfBuckets(), 0);
  }
  // Encloses the whole sphere of radius 10, so getting every cell back proves that this query
  // built the tree first.
  double everything[6] = {-20, 20, -20, 20, -20, 20};
  vtkNew<vtkIdList> all;
  lazy->FindCellsWithinBounds(everything, all);
  EXPECT_EQ(all->GetNumberOfIds(), mesh->GetNumberOfCells());

  // The base class's slot-less query is not offered.
  Reports reports(locator);
  locator->FindClosestPoint(p, q, id, sub, d2);
  EXPECT_NE(reports.text.find("does not"), std::string::npos);
}

}  // namespace

// A grid whose points are not laid out yet (all at one place) has a box of no size: the locator
// builds on it and answers, rather than dividing by a zero bucket width.
TEST(CellLocator2, AMeshOfCoincidentPointsBuildsAndAnswers) {
  vtkNew<vtkPoints> points;
  for (int i = 0; i < 4; ++i) points->InsertNextPoint(1.0, 2.0, 3.0);
  vtkNew<vtkCellArray> triangles;
  const vtkIdType a[3] = {0, 1, 2}, b[3] = {1, 2, 3};
  triangles->InsertNextCell(3, a);
  triangles->InsertNextCell(3, b);
  vtkNew<vtkPolyData> mesh;
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  const double probe[3] = {1.0, 2.0, 4.0};
  double q[3], d2 = -1;
  vtkIdType id = -1;
  int sub = 0;
  // Both triangles have no area, yet the distance to the shared place must come out: from z = 4 to
  // z = 3 is 1. Either triangle may be named, and the -1 set beforehand in id and d2 shows that
  // they were written.
  locator->FindClosestPoint(probe, q, nullptr, id, sub, d2, 0);
  EXPECT_GE(id, 0);
  EXPECT_NEAR(d2, 1.0, 1e-9);
}
