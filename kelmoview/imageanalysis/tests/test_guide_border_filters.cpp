// The guide border helpers: the margin band grown from a border, and the border wall swept along
// a loop (its arc and lip against the profile's geometry, the refused profiles; the clearance
// tilt is judged by VTK's OBB tree in tests/peer).

#include "BorderProfile.h"
#include "SweepBorderProfile.h"
#include "GrowCellBandAlongLoop.h"

#include <gtest/gtest.h>

#include <vtkCellCenters.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkIdList.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <cmath>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> Plane(double x0, double x1, int columns, int rows) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(x0, 0, 0);
  plane->SetPoint1(x1, 0, 0);
  plane->SetPoint2(x0, 10, 0);
  plane->SetResolution(columns, rows);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

}  // namespace

// The kept half [0, 5] x [0, 10] and the removed half [5, 10] x [0, 10]: the band takes the
// removed cells near the common border up to the distance, and nothing else.
TEST(GrowCellBandAlongLoop, AddsTheBandAlongTheBorder) {
  auto kept = Plane(0, 5, 10, 20);
  auto removed = Plane(5, 10, 10, 20);
  vtkNew<vtkPoints> border;  // the common edge, the last point repeating the first as in a loop
  for (int i = 0; i <= 20; ++i) border->InsertNextPoint(5, 0.5 * i, 0);
  border->InsertNextPoint(5, 0, 0);

  vtkNew<vtkPolyData> grown;
  GrowCellBandAlongLoop(kept, removed, border, 2.0, grown);
  vtkNew<vtkCellCenters> centres;
  centres->SetInputData(grown);
  centres->Update();
  int band = 0;
  for (vtkIdType c = 0; c < centres->GetOutput()->GetNumberOfPoints(); ++c) {
    const double x = centres->GetOutput()->GetPoint(c)[0];
    EXPECT_LT(x, 5.0 + 2.0 + 0.5);
    if (x > 5.0) ++band;
  }
  // Every removed cell whose centre is within 1.5 of the border lies in the band.
  int near = 0;
  vtkNew<vtkCellCenters> removedCentres;
  removedCentres->SetInputData(removed);
  removedCentres->Update();
  for (vtkIdType c = 0; c < removedCentres->GetOutput()->GetNumberOfPoints(); ++c) {
    if (removedCentres->GetOutput()->GetPoint(c)[0] < 6.5) ++near;
  }
  EXPECT_GE(band, near);
  EXPECT_EQ(grown->GetNumberOfCells(), kept->GetNumberOfCells() + band);

  // No distance, or nothing removed: the cleaned kept part alone.
  vtkNew<vtkPolyData> empty;
  for (vtkPolyData* other : {static_cast<vtkPolyData*>(removed), static_cast<vtkPolyData*>(empty)}) {
    vtkNew<vtkPolyData> out;
    GrowCellBandAlongLoop(kept, other, border, other == empty ? 2.0 : 0.0, out);
    EXPECT_EQ(out->GetNumberOfCells(), kept->GetNumberOfCells());
  }
}


namespace {

constexpr double kPi = 3.14159265358979323846;

// A counter-clockwise circle in the plane z = 0 from the angle phase, its last point repeating
// the first.
vtkSmartPointer<vtkPoints> Circle(double radius, int count, double phase = 0) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  loop->SetDataTypeToFloat();
  for (int i = 0; i <= count; ++i) {
    const double a = phase + 2 * kPi * (i % count) / count;
    loop->InsertNextPoint(radius * std::cos(a), radius * std::sin(a), 0);
  }
  return loop;
}

// The loop's distinct points as a point set whose "Normals" lean by `outward` along the radius
// and by `up` along z.
vtkSmartPointer<vtkPolyData> Normals(vtkPoints* loop, double outward, double up) {
  auto set = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkFloatArray> normals;
  normals->SetName("Normals");
  normals->SetNumberOfComponents(3);
  for (vtkIdType i = 0; i + 1 < loop->GetNumberOfPoints(); ++i) {
    double p[3];
    loop->GetPoint(i, p);
    points->InsertNextPoint(p);
    const double r = std::hypot(p[0], p[1]);
    double n[3] = {outward * p[0] / r, outward * p[1] / r, up};
    vtkMath::Normalize(n);
    normals->InsertNextTuple(n);
  }
  set->SetPoints(points);
  set->GetPointData()->AddArray(normals);
  return set;
}

BorderProfile Profile(double height, double overshoot, double radius, double lipRadius, double lipSweep) {
  BorderProfile p;
  p.Height = height;
  p.Overshoot = overshoot;
  p.Radius = radius;
  p.LipRadius = lipRadius;
  p.LipSweep = lipSweep;
  return p;
}

bool AllFinite(vtkPolyData* mesh) {
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
  }
  return true;
}

}  // namespace

// Up fixed along z on a circle: every ring lies in its loop point's vertical half-plane, the wall
// on the arc of radius Radius through the loop point and the point Height above it, bowed outward
// (the binormal) and reaching Overshoot / 2 beyond both; the lip on its own circle from the wall's
// top; rings of 10 + 20 - 1 points (wall and lip share the top) joined by two triangles a sample.
TEST(SweepBorderProfile, ArcWallAndLipAlongAFixedDirection) {
  const int m = 64;
  const double R = 20, H = 4, O = 2, N = 5, LR = 2;
  auto loop = Circle(R, m);
  BorderProfile p = Profile(H, O, N, LR, kPi / 2);
  p.PositionPasses = 0;  // anchors exactly on the loop's frames
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPolyData> wall;
  SweepBorderProfile(nullptr, nullptr, loop, wall, p, up);
  ASSERT_EQ(wall->GetNumberOfPoints(), m * (10 + 20 - 1));
  EXPECT_EQ(wall->GetNumberOfPolys(), 2 * m * (10 - 1) + 2 * m * (20 - 1));
  EXPECT_EQ(p.FramePreWindow, 40);

  const double M = H / 2, s = N - N * std::cos(std::asin(M / N));
  const double theta0 = kPi / 2 - std::asin((H + O) / 2 / N);
  // Centres in (radial offset from the loop, height): the wall's and the lip's.
  const double wc[2] = {s - N, M};
  const double lc[2] = {s + (N - LR) * std::sin(theta0) - N, M + (N - LR) * std::cos(theta0)};
  int onWall = 0, onLip = 0;
  double lowest = 1e9, wallTop = -1e9;
  for (vtkIdType i = 0; i < wall->GetNumberOfPoints(); ++i) {
    const double* q = wall->GetPoint(i);
    const double a = std::atan2(q[1], q[0]);
    const double ring = std::round(a / (2 * kPi / m)) * (2 * kPi / m);
    EXPECT_NEAR(std::remainder(a - ring, 2 * kPi), 0.0, 1e-5);
    const double rho = std::hypot(q[0], q[1]) - R, z = q[2];
    lowest = std::min(lowest, z);
    if (std::fabs(std::hypot(rho - wc[0], z - wc[1]) - N) < 1e-4) {
      ++onWall;
      wallTop = std::max(wallTop, z);
    } else if (std::fabs(std::hypot(rho - lc[0], z - lc[1]) - LR) < 1e-4) {
      ++onLip;
    }
  }
  EXPECT_EQ(onWall, m * 10);
  EXPECT_EQ(onLip, m * (20 - 1));
  EXPECT_NEAR(lowest, -O / 2, 1e-4);
  EXPECT_NEAR(wallTop, H + O / 2, 1e-4);

  // One surface, wound one way across the wall, the lip and their seam: no directed edge twice.
  std::set<std::pair<vtkIdType, vtkIdType>> directed;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < wall->GetNumberOfCells(); ++c) {
    wall->GetCellPoints(c, ids);
    for (vtkIdType k = 0; k < 3; ++k)
      EXPECT_TRUE(directed.insert({ids->GetId(k), ids->GetId((k + 1) % 3)}).second) << "cell " << c;
  }
}

// The first smoothing's window is cut to the distinct points only when it exceeds the loop's
// points counting the repeated one; the record keeps the window used.
TEST(SweepBorderProfile, FramePreWindowShrinksToTheLoop) {
  const struct {
    int distinct, window, used;
  } cases[] = {{10, 40, 10}, {39, 40, 40}, {60, 40, 40}, {12, 13, 13}, {12, 14, 12}};
  const float up[3] = {0, 0, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distinct << " points, window " << c.window);
    BorderProfile p = Profile(2, 1, 3, 1, kPi / 4);
    p.FramePreWindow = c.window;
    vtkNew<vtkPolyData> wall;
    SweepBorderProfile(nullptr, nullptr, Circle(10, c.distinct), wall, p, up);
    EXPECT_EQ(p.FramePreWindow, c.used);
    EXPECT_GT(wall->GetNumberOfPoints(), 0);
  }
}

// Profiles with no arc (the user's border slider past the radius), broken records, short loops,
// bad directions and a surface without normals leave the wall empty, never NaN; the limit itself
// ((Height + Overshoot) / 2 == Radius, a half circle) is a sound profile.
TEST(SweepBorderProfile, ProfilesWithoutAnArcAreRefused) {
  auto loop = Circle(10, 32);
  auto surface = Normals(loop, 0, 1);
  vtkNew<vtkPolyData> bare;
  bare->SetPoints(surface->GetPoints());
  const float up[3] = {0, 0, 1}, zero[3] = {0, 0, 0}, nan[3] = {std::nanf(""), 0, 1};
  vtkNew<vtkPoints> two;
  two->InsertNextPoint(0, 0, 0);
  two->InsertNextPoint(1, 0, 0);
  two->InsertNextPoint(0, 0, 0);
  struct Case {
    const char* name;
    BorderProfile profile;
    vtkPoints* loop;
    vtkPolyData* surface;
    const float* direction;
    bool refused;
  };
  BorderProfile noSamples = Profile(4, 2, 10, 10, kPi / 2);
  noSamples.ArcSamples = 1;
  const Case cases[] = {
      {"slider past the arc", Profile(12, 10, 10, 10, kPi / 2), loop, surface, nullptr, true},
      {"slider past the arc, fixed", Profile(30, 50, 39.9, 50, kPi / 20), loop, surface, up, true},
      {"half circle", Profile(10, 10, 10, 10, kPi / 2), loop, surface, nullptr, false},
      {"NaN height", Profile(std::nan(""), 2, 10, 10, kPi / 2), loop, surface, nullptr, true},
      {"negative overshoot", Profile(4, -2, 10, 10, kPi / 2), loop, surface, nullptr, true},
      {"one arc sample", noSamples, loop, surface, nullptr, true},
      {"two distinct points", Profile(4, 2, 10, 10, kPi / 2), two, surface, nullptr, true},
      {"zero direction", Profile(4, 2, 10, 10, kPi / 2), loop, surface, zero, true},
      {"NaN direction", Profile(4, 2, 10, 10, kPi / 2), loop, surface, nan, true},
      {"no normals", Profile(4, 2, 10, 10, kPi / 2), loop, bare, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vtkPolyData> wall;
    wall->DeepCopy(surface);  // whatever was there goes
    BorderProfile p = c.profile;
    SweepBorderProfile(c.surface, nullptr, c.loop, wall, p, c.direction);
    EXPECT_EQ(wall->GetNumberOfPoints() == 0, c.refused);
    EXPECT_TRUE(AllFinite(wall));
  }
}
