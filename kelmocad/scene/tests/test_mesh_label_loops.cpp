// The mesh label's point operations that need no peer: points behind the surface lifted onto it
// while those in front stay, and the union of the labels' grown, placed bounding boxes.
#include "MeshLabelFixtures.h"
#include "xMeshLabel.h"
#include "xMeshLabelBoxes.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <vtkCellArray.h>

#include <array>
#include <cmath>

TEST(MeshLabelLoops, PointsBehindTheSurfaceAreLiftedOntoIt) {
  xMeshLabel label("crown", 2, 1, SphereMesh(5, 48), false);
  vtkNew<vtkTransform> placement;
  placement->Translate(10, 0, 0);
  label.SetTransform(placement->GetMatrix());
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(10 + 4.5, 0, 0);  // inside, 0.5 behind
  points->InsertNextPoint(10, 5.6, 0);      // outside, in front
  points->InsertNextPoint(10, 0, -3);       // inside but 2 deep: out of the radius
  label.LiftPointsOntoSurface(points, 1.0);
  double p[3];
  points->GetPoint(0, p);
  EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(p, placement->TransformPoint(0, 0, 0))), 5.0, 0.02);
  points->GetPoint(1, p);
  EXPECT_FLOAT_EQ(p[1], 5.6f);
  points->GetPoint(2, p);
  EXPECT_FLOAT_EQ(p[2], -3.f);
}

TEST(MeshLabelLoops, LabelBoxesAreGrownPlacedAndJoined) {
  xMeshLabel a("a", 2, 1, SphereMesh(1, 8), false);
  xMeshLabel b("b", 2, 2, SphereMesh(1, 8), false);
  vtkNew<vtkTransform> shift;
  shift->Translate(10, 0, 0);
  b.SetTransform(shift->GetMatrix());
  xMeshLabel empty("empty", 2, 3, nullptr, false);
  auto out = vtkSmartPointer<vtkPolyData>::New();
  AppendLabelBoxes({&a, &b, &empty, nullptr}, out, 0.5);
  double bounds[6];
  out->GetBounds(bounds);
  double own[6];
  a.GetMesh()->GetBounds(own);
  const double expected[6] = {own[0] - 0.5, own[1] + 10.5, own[2] - 0.5, own[3] + 0.5, own[4] - 0.5, own[5] + 0.5};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(bounds[k], expected[k], 1e-5) << k;
  EXPECT_EQ(out->GetNumberOfPoints(), 16) << "two boxes, apart";
  EXPECT_EQ(out->GetNumberOfPolys(), 24);
}

TEST(MeshLabelLoops, LoopEarsAreSplitAtTheSharedEdge) {
  // a (0), the ear's tip b (1), c (2) and d (3): the triangle a c b is an ear of the loop
  // a, b, c; a d c shares the edge a c.
  auto square = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  for (const auto& p : {std::array<double, 3>{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {1, -1, 0}}) points->InsertNextPoint(p.data());
  vtkNew<vtkCellArray> polys;
  const vtkIdType t0[3] = {0, 2, 1}, t1[3] = {0, 3, 2};
  polys->InsertNextCell(3, t0);
  polys->InsertNextCell(3, t1);
  square->SetPoints(points);
  square->SetPolys(polys);
  xMeshLabel label("l", 2, 1, square, false);

  auto split = vtkSmartPointer<vtkPolyData>::New();
  label.SplitLoopEars({0, 1, 2}, split, false);
  ASSERT_EQ(split->GetNumberOfPoints(), 5);
  EXPECT_EQ(split->GetNumberOfPolys(), 4);
  double m[3];
  split->GetPoint(4, m);
  EXPECT_EQ(m[0], 1);
  EXPECT_EQ(m[1], 0);
  EXPECT_EQ(label.GetNumberOfPoints(), 4) << "the label's own mesh is left alone";
  // Every new triangle keeps the old orientation (+z) and the area stays 2.
  double area = 0;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (split->GetPolys()->InitTraversal(); split->GetPolys()->GetNextCell(n, ids);) {
    double a[3], b[3], c[3];
    split->GetPoint(ids[0], a), split->GetPoint(ids[1], b), split->GetPoint(ids[2], c);
    const double z = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    EXPECT_GT(z, 0) << "the input's winding (counter-clockwise seen from +z)";
    area += std::abs(z) / 2;
  }
  EXPECT_NEAR(area, 2.0, 1e-12);

  // No ear in this loop order: a copy, unchanged.
  auto same = vtkSmartPointer<vtkPolyData>::New();
  label.SplitLoopEars({1, 0, 3}, same, false);
  EXPECT_EQ(same->GetNumberOfPoints(), 4);
  EXPECT_EQ(same->GetNumberOfPolys(), 2);
}

TEST(MeshLabelLoops, LoopSectionsAreSmoothedBackOntoTheSurface) {
  xMeshLabel label("crown", 2, 1, SphereMesh(5, 64), false);
  // A ring on the sphere at z = 3 (radius 4), every other point pushed out by 0.3.
  auto Ring = [] {
    auto loop = vtkSmartPointer<vtkPoints>::New();
    for (int k = 0; k < 60; ++k) {
      const double a = 2 * vtkMath::Pi() * k / 60, r = 4 + (k % 2 ? 0.3 : 0.0);
      loop->InsertNextPoint(r * std::cos(a), r * std::sin(a), 3);
    }
    return loop;
  };
  auto Ripple = [](vtkPoints* loop, vtkIdType i) {
    double p[3], q[3];
    loop->GetPoint(i, p);
    loop->GetPoint((i + 1) % loop->GetNumberOfPoints(), q);
    return std::abs(std::hypot(p[0], p[1]) - std::hypot(q[0], q[1]));
  };
  auto loop = Ring();
  const double before = Ripple(loop, 0);
  // The section 55 .. 64 wraps past the end: points 0-4 change, 10-50 do not.
  double untouched[3];
  loop->GetPoint(30, untouched);
  label.SmoothLoopOnSurface(loop, 55, 10, 3, 2, 0, 1.0);
  for (vtkIdType i : {56, 58, 0, 2}) {
    double p[3];
    loop->GetPoint(i, p);
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 5.0, 0.01) << i << " on the surface";
    EXPECT_LT(Ripple(loop, i), 0.5 * before) << i;
  }
  double p30[3];
  loop->GetPoint(30, p30);
  EXPECT_EQ(p30[0], untouched[0]);

  // Too short for the window: unchanged.
  vtkNew<vtkPoints> shortLoop;
  for (int k = 0; k < 4; ++k) shortLoop->InsertNextPoint(k, 7, 0);
  label.SmoothLoopOnSurface(shortLoop, 0, 4, 1, 2, 0, 1.0);
  double s[3];
  shortLoop->GetPoint(1, s);
  EXPECT_EQ(s[0], 1);
  EXPECT_EQ(s[1], 7);
}

TEST(MeshLabelLoops, AlongALoopOnlyTheBandIsRelaxed) {
  // A 12 x 12 grid (unit cells) whose inner points carry a ripple in z; the loop is a square ring
  // of grid points 2 in from the rim, and the band reaches 2 along the edges from it.
  const int cells = 12;
  auto grid = GridMesh(cells);
  auto Id = [](int x, int y) { return vtkIdType(y * (cells + 1) + x); };
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i) {
    double p[3];
    grid->GetPoint(i, p);
    p[2] = (int(p[0] + p[1]) % 2) ? 0.2 : -0.2;
    grid->GetPoints()->SetPoint(i, p);
  }
  xMeshLabel label("l", 2, 1, grid, false);
  std::vector<vtkIdType> loop;
  for (int x = 2; x < 10; ++x) loop.push_back(Id(x, 2));
  for (int y = 2; y < 10; ++y) loop.push_back(Id(10, y));
  for (int x = 10; x > 2; --x) loop.push_back(Id(x, 10));
  for (int y = 10; y > 2; --y) loop.push_back(Id(2, y));

  auto relaxed = vtkSmartPointer<vtkPolyData>::New();
  label.SmoothAlongLoop(loop, relaxed, 2.0f, 3, false);
  ASSERT_EQ(relaxed->GetNumberOfPoints(), grid->GetNumberOfPoints());
  auto Z = [](vtkPolyData* mesh, vtkIdType id) { return mesh->GetPoint(id)[2]; };
  // Next to the loop (one edge off) the ripple is damped; far inside and on the loop it stays.
  EXPECT_LT(std::abs(Z(relaxed, Id(6, 3))), 0.15);
  EXPECT_LT(std::abs(Z(relaxed, Id(6, 1))), 0.15);
  EXPECT_FLOAT_EQ(Z(relaxed, Id(6, 6)), Z(label.GetMesh(), Id(6, 6))) << "beyond the limit";
  EXPECT_FLOAT_EQ(Z(relaxed, Id(6, 2)), Z(label.GetMesh(), Id(6, 2))) << "a loop point";
  EXPECT_FLOAT_EQ(Z(label.GetMesh(), Id(6, 3)), -0.2f + 0.4f * ((6 + 3) % 2)) << "the label's mesh stays";

  // Too short a loop: only the copy.
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  label.SmoothAlongLoop({Id(1, 1), Id(2, 1)}, copy, 2.0f, 3, false);
  EXPECT_FLOAT_EQ(Z(copy, Id(1, 2)), Z(label.GetMesh(), Id(1, 2)));
}

TEST(MeshLabelLoops, MarkedRegionIsClippedOut) {
  // A 4 x 4 grid whose left half (x <= 2) is marked.
  xMeshLabel label("l", 2, 1, GridMesh(4), false);
  auto out = vtkSmartPointer<vtkPolyData>::New();
  label.ExtractMarkedRegion(out, false, false, false);
  EXPECT_EQ(out->GetNumberOfPoints(), 0) << "no marks: untouched";
  label.InitProtectionMask(false);
  auto& marks = label.GetProtectionMask();
  ASSERT_EQ(marks.size(), 25u);
  for (vtkIdType i = 0; i < 25; ++i) marks[size_t(i)] = label.GetMesh()->GetPoint(i)[0] <= 2 ? 1 : 0;

  struct Case {
    bool insideOut, toWorld, excludeBorder;
    double xmin, xmax;
  };
  vtkNew<vtkTransform> shift;
  shift->Translate(10, 0, 0);
  label.SetTransform(shift->GetMatrix());
  for (const Case& c : {Case{false, false, false, 0, 2.5}, Case{true, false, false, 2.5, 4}, Case{false, true, false, 10, 12.5},
                        Case{false, false, true, 0.5, 2.5}}) {
    SCOPED_TRACE(testing::Message() << c.insideOut << c.toWorld << c.excludeBorder);
    label.ExtractMarkedRegion(out, c.insideOut, c.toWorld, c.excludeBorder);
    ASSERT_GT(out->GetNumberOfPolys(), 0);
    double b[6];
    out->GetBounds(b);
    EXPECT_NEAR(b[0], c.xmin, 1e-5);
    EXPECT_NEAR(b[1], c.xmax, 1e-5);
  }
}
