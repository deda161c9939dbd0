// Cutting a mesh inside a loop: which piece is inside for each cut kind, and bad loops.

#include "MeshChecks.h"
#include "xCutSelection.h"
#include "xGeometryLog.h"
#include "xPoissonRunner.h"
#include "xPolyData.h"
#include "xRibbonAlongLoop.h"

#include <gtest/gtest.h>

#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkReverseSense.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

vtkSmartPointer<xPolyData> Sphere() {
  vtkNew<vtkSphereSource> source;
  source->SetRadius(10);
  source->SetThetaResolution(48);
  source->SetPhiResolution(48);
  source->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->DeepCopy(source->GetOutput());
  return mesh;
}

// A loop on the sphere of radius 10 at height z, around the z axis.
vtkSmartPointer<vtkPoints> LatitudeLoop(double z, int count) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  const double r = std::sqrt(100.0 - z * z);
  for (int k = 0; k < count; ++k) {
    const double a = 2 * M_PI * k / count;
    loop->InsertNextPoint(r * std::cos(a), r * std::sin(a), z);
  }
  return loop;
}

double MaxZ(vtkPolyData* mesh) { return mesh->GetBounds()[5]; }

}  // namespace

TEST(CutSelection, CutKindsChooseTheInsidePiece) {
  struct Case {
    const char* name;
    int kind;
    float reference[3];
    bool capInside;  // the small cap above z = 6 is the inside piece
  };
  const Case cases[] = {
      {"larger maximum z", 2, {0, 0, 0}, true},
      {"smaller minimum z", 3, {0, 0, 0}, false},
      {"larger maximum x", 4, {0, 0, 0}, false},
      {"smaller minimum y", 7, {0, 0, 0}, false},
      {"nearest to a point below", 1, {0, 0, -20}, false},
      {"nearest to a point above", 1, {0, 0, 20}, true},
      {"along -z", 8, {0, 0, -1}, false},
      {"along +z", 8, {0, 0, 1}, true},
      {"tilted towards +z", 8, {0.5f, 0.2f, 1}, true},
      // No direction: the estimate, the mean of the reversed normals inside the loop, points in.
      {"estimated direction: into the body", 8, {0, 0, 0}, false},
      {"no choice: the side outside the selected region", 9, {0, 0, 0}, false},
  };
  auto source = Sphere();
  auto loop = LatitudeLoop(6.0, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<xPolyData> inside;
    vtkNew<xPolyData> rest;
    xCutSelection cut(source, inside, rest, loop, c.kind);
    if (c.kind == 1) cut.SetSeedPoint(c.reference[0], c.reference[1], c.reference[2]);
    if (c.kind == 8) cut.SetDirection(c.reference[0], c.reference[1], c.reference[2]);
    ASSERT_TRUE(cut.CutMeshInsideLoop(false));
    ASSERT_GT(inside->GetNumberOfPolys(), 0);
    ASSERT_GT(rest->GetNumberOfPolys(), 0);
    vtkPolyData* cap = c.capInside ? inside.Get() : rest.Get();
    vtkPolyData* body = c.capInside ? rest.Get() : inside.Get();
    EXPECT_NEAR(cap->GetBounds()[4], 6.0, 0.5);
    EXPECT_NEAR(body->GetBounds()[4], -10.0, 0.1);
    EXPECT_NEAR(MaxZ(body), 6.0, 0.5);
    EXPECT_EQ(cap->GetPointData()->GetScalars(), nullptr);
    EXPECT_EQ(body->GetPointData()->GetScalars(), nullptr);
  }
}

TEST(CutSelection, BadInputWritesNothing) {
  auto source = Sphere();
  auto loop = LatitudeLoop(6.0, 40);
  auto keep = Sphere();  // stands for earlier contents of the outputs
  const vtkIdType before = keep->GetNumberOfPolys();
  struct Case {
    const char* name;
    vtkPolyData* source;
    vtkPoints* loop;
  };
  vtkNew<vtkPoints> two;
  two->InsertNextPoint(10, 0, 0);
  two->InsertNextPoint(0, 10, 0);
  vtkNew<vtkPoints> closedTwo;  // two points and the closing repeat: still under three corners
  closedTwo->DeepCopy(two);
  closedTwo->InsertNextPoint(10, 0, 0);
  vtkNew<xPolyData> empty;
  const Case cases[] = {
      {"loop of two points", source, two},
      {"closed loop of two corners", source, closedTwo},
      {"empty source", empty, loop},
      {"no loop", source, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto rest = Sphere();
    xCutSelection cut(c.source, keep, rest, c.loop, 2);
    EXPECT_FALSE(cut.CutMeshInsideLoop(false));
    EXPECT_EQ(keep->GetNumberOfPolys(), before);
    EXPECT_EQ(rest->GetNumberOfPolys(), before);
  }
}

namespace {

// A point on the sphere of radius 10, `polar` degrees off its top, at azimuth `az`.
std::array<double, 3> OnSphere(double polar, double az) {
  const double p = polar * M_PI / 180;
  return {10 * std::sin(p) * std::cos(az), 10 * std::sin(p) * std::sin(az), 10 * std::cos(p)};
}

// The cap 40 degrees round the top with a finger `width` wide running out of it down to 60
// degrees at azimuth pi (as a path up a crown and back runs beside itself); the loop starts
// opposite, so its middle point (index n / 2) lies at the finger's tip.
vtkSmartPointer<vtkPoints> CapWithFinger(double width) {
  std::vector<std::array<double, 3>> points;
  const double half = width / 2 / (10 * std::sin(40 * M_PI / 180));
  for (int k = 0; k <= 40; ++k) points.push_back(OnSphere(40, M_PI + half + (2 * M_PI - 2 * half) * k / 40));
  std::vector<std::array<double, 3>> back;
  for (int k = 1; k <= 6; ++k) {
    const double polar = 40 + 20.0 * k / 6, h = width / 2 / (10 * std::sin(polar * M_PI / 180));
    points.push_back(OnSphere(polar, M_PI - h));
    back.push_back(OnSphere(polar, M_PI + h));
  }
  points.insert(points.end(), back.rbegin(), back.rend());
  const size_t n = points.size(), tip = 41 + 5;
  auto loop = vtkSmartPointer<vtkPoints>::New();
  for (size_t i = 0; i < n; ++i) loop->InsertNextPoint(points[(tip + n - n / 2 + i) % n].data());
  return loop;
}

}  // namespace

// Where the loop runs beside itself the clip leaves a sliver of a few triangles off the region it
// outlines, next to the loop's middle point.  The inside part is still the outlined cap (with
// its finger), not the sliver, so the cap stays the part facing up; the rest is the body.
TEST(CutSelection, ANarrowFingerOfTheLoopKeepsTheOutlinedRegionNotASliver) {
  for (const int resolution : {32, 48}) {
    for (const double width : {0.7, 1.0}) {
      SCOPED_TRACE(std::to_string(resolution) + " " + std::to_string(width));
      vtkNew<vtkSphereSource> sphere;
      sphere->SetRadius(10);
      sphere->SetThetaResolution(resolution);
      sphere->SetPhiResolution(resolution);
      sphere->Update();
      auto loop = CapWithFinger(width);
      vtkNew<xPolyData> inside, rest;
      xCutSelection cut(sphere->GetOutput(), inside, rest, loop, 8);
      cut.SetDirection(0, 0, 1);
      ASSERT_TRUE(cut.CutMeshInsideLoop(false));
      // The cap reaches the top, and down to its rim (the finger a little further); the body
      // reaches the bottom.
      EXPECT_NEAR(inside->GetBounds()[5], 10.0, 0.1);
      EXPECT_GT(inside->GetBounds()[4], 10 * std::cos(62 * M_PI / 180)) << "the cap ends at its rim";
      EXPECT_NEAR(rest->GetBounds()[4], -10.0, 0.1);
      EXPECT_GT(inside->GetNumberOfPolys(), sphere->GetOutput()->GetNumberOfPolys() / 20);
      EXPECT_LT(cut.GetPartSplitShare(), 0.25) << "a sliver does not part the cap";
    }
  }
}

// Out along the equator and back beside it (as clicks out along a jaw's face and back), `ends`
// apart at both ends and `middle` apart halfway.  Where the ways come closer than the triangles
// they meet at vertices and part the strip between them into pieces of real size, of which the
// inside part is the largest only; the cut tells the share of the next.  Ways that stay apart
// leave the strip in one piece.
TEST(CutSelection, AHairpinLoopWhoseWaysMeetTellsThePartedShare) {
  const struct {
    double ends, middle;
    bool parted;
  } cases[] = {{3.0, 0.05, true}, {3.0, 3.0, false}};
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(10);
  sphere->SetThetaResolution(48);
  sphere->SetPhiResolution(48);
  sphere->Update();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ends << " apart, " << c.middle << " halfway");
    // Half the gap in degrees of polar angle, k of 24 steps along.
    const auto half = [&c](int k) {
      return (c.middle + (c.ends - c.middle) * std::abs(k - 12) / 12.0) / 2 / 10 * 180 / M_PI;
    };
    const auto along = [](int k) { return -M_PI / 3 + 2 * M_PI / 3 * k / 24; };
    auto loop = vtkSmartPointer<vtkPoints>::New();
    for (int k = 0; k <= 24; ++k) loop->InsertNextPoint(OnSphere(90 - half(k), along(k)).data());
    for (int k = 24; k >= 0; --k) loop->InsertNextPoint(OnSphere(90 + half(k), along(k)).data());
    vtkNew<xPolyData> inside, rest;
    xCutSelection cut(sphere->GetOutput(), inside, rest, loop, 8);
    cut.SetDirection(1, 0, 0);
    ASSERT_TRUE(cut.CutMeshInsideLoop(false));
    EXPECT_EQ(cut.GetPartSplitShare() >= 0.25, c.parted) << cut.GetPartSplitShare();
    EXPECT_LT(inside->GetNumberOfPolys(), rest->GetNumberOfPolys()) << "the strip is the inside part";
  }
}

// The source may be an output, and the rest may be left out.
TEST(CutSelection, SourceAsOutputAndNoRest) {
  auto mesh = Sphere();
  const vtkIdType whole = mesh->GetNumberOfPolys();
  vtkNew<xPolyData> cap;
  auto upper = LatitudeLoop(6.0, 40);
  xCutSelection cut(mesh, cap, mesh, upper, 2);
  ASSERT_TRUE(cut.CutMeshInsideLoop(false));
  EXPECT_NEAR(cap->GetBounds()[4], 6.0, 0.5);
  EXPECT_NEAR(mesh->GetBounds()[5], 6.0, 0.5);  // the source became the rest
  EXPECT_GT(cap->GetNumberOfPolys() + mesh->GetNumberOfPolys(), whole);

  auto source = Sphere();
  vtkNew<xPolyData> only;
  auto lower = LatitudeLoop(-6.0, 40);
  xCutSelection alone(source, only, nullptr, lower, 3);
  ASSERT_TRUE(alone.CutMeshInsideLoop(false));
  EXPECT_NEAR(only->GetBounds()[5], -6.0, 0.5);  // the cap below
  EXPECT_EQ(source->GetNumberOfPolys(), whole);
}

namespace {

double SurfaceArea(vtkPolyData* mesh) {
  double area = 0;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    double p[3][3];
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetCellPoints(c, n, ids);
    if (n != 3) continue;
    for (int k = 0; k < 3; ++k) mesh->GetPoint(ids[k], p[k]);
    const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    const double x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2], z = u[0] * v[1] - u[1] * v[0];
    area += 0.5 * std::sqrt(x * x + y * y + z * z);
  }
  return area;
}

}  // namespace

TEST(CutSelection, AlongLoopPassAppendsTheRestsBandAlongTheRimToThePrimary) {
  auto sphere = Sphere();
  auto loop = LatitudeLoop(6, 64);
  loop->InsertNextPoint(loop->GetPoint(0));  // closed, as the callers pass it
  vtkNew<vtkPolyData> cap, rest;
  xCutSelection cut(sphere, cap, rest, loop, 2);
  ASSERT_TRUE(cut.CutMeshInsideLoop(false));
  const double capArea = SurfaceArea(cap);
  const vtkIdType capCells = cap->GetNumberOfCells();
  const vtkIdType restCells = rest->GetNumberOfCells();

  for (float nothing : {0.0f, std::nanf(""), -1.0f}) {
    EXPECT_FALSE(cut.CutMeshAlongLoop(nothing));
    EXPECT_EQ(cap->GetNumberOfCells(), capCells) << "nothing moves";
  }
  // Narrower than the spacing of neighbouring cell centres: only the start cells, at most one
  // per loop point.
  ASSERT_TRUE(cut.CutMeshAlongLoop(1e-3f));
  EXPECT_GT(cap->GetNumberOfCells(), capCells);
  EXPECT_LE(cap->GetNumberOfCells(), capCells + 64);
  EXPECT_EQ(rest->GetNumberOfCells(), restCells) << "the rest is not changed";

  vtkNew<vtkPolyData> wide, wideRest;
  xCutSelection again(sphere, wide, wideRest, loop, 2);
  ASSERT_TRUE(again.CutMeshInsideLoop(false));
  ASSERT_TRUE(again.CutMeshAlongLoop(1.0f));
  // The zone of the sphere from the loop (radius 8) down by about the width: 2 pi r w.
  const double band = SurfaceArea(wide) - capArea;
  EXPECT_GT(band, 0.5 * 2 * M_PI * 8 * 1.0);
  EXPECT_LT(band, 1.3 * 2 * M_PI * 8 * 1.0);
  EXPECT_EQ(wideRest->GetNumberOfCells(), restCells);
  for (vtkIdType i = 0; i < wide->GetNumberOfPoints(); ++i)
    ASSERT_GT(wide->GetPoint(i)[2], 6.0 - 1.0 - 1.0) << "no farther than the width and a cell";
}

namespace {

// The loop closed by a repeat of its first point, as the strip's callers pass it.
vtkSmartPointer<vtkPoints> Closed(vtkSmartPointer<vtkPoints> loop) {
  loop->InsertNextPoint(loop->GetPoint(0));
  return loop;
}

double DistanceToNearestPoint(vtkPolyData* mesh, const double p[3]) {
  double best = 1e300;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* q = mesh->GetPoint(i);
    best = std::min(best, std::sqrt(vtkMath::Distance2BetweenPoints(p, q)));
  }
  return best;
}

}  // namespace

TEST(CutSelection, RibbonStandsAcrossTheSurfaceAlongTheLoopAsAClosedBand) {
  auto sphere = Sphere();
  auto loop = LatitudeLoop(3.0, 64);
  vtkNew<vtkPolyData> ribbon;
  BuildRibbonAlongLoop(sphere, loop, ribbon, 0.075f);
  ASSERT_EQ(ribbon->GetNumberOfPoints(), 2 * 64);
  // Every point 0.075 off the sphere along its normal, inwards or outwards, beside a loop point.
  int inside = 0;
  for (vtkIdType i = 0; i < ribbon->GetNumberOfPoints(); ++i) {
    const double* p = ribbon->GetPoint(i);
    const double radius = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    EXPECT_NEAR(std::fabs(radius - 10.0), 0.075, 0.01);
    if (radius < 10.0) ++inside;
  }
  EXPECT_EQ(inside, 64);
  // A band: every edge is shared by two triangles but those of its two rims, one per point.
  EXPECT_EQ(vltest::OpenEdgeCount(ribbon, vltest::kWithNonManifold), 2 * 64);

  vtkNew<vtkPoints> two;
  two->InsertNextPoint(10, 0, 0);
  two->InsertNextPoint(0, 10, 0);
  vtkNew<xPolyData> empty;
  const struct {
    const char* name;
    vtkPolyData* surface;
    vtkPoints* loop;
    float width;
  } refused[] = {{"two points", sphere, two, 0.075f}, {"no surface", empty, loop, 0.075f},
                 {"zero width", sphere, loop, 0.0f}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    BuildRibbonAlongLoop(c.surface, c.loop, ribbon, c.width);
    EXPECT_EQ(ribbon->GetNumberOfPoints(), 0);
  }
}

TEST(CutSelection, StripPreSplitLaysTheLoopIntoTheMeshEdges) {
  auto sphere = Sphere();
  const double whole = SurfaceArea(sphere);
  auto loop = Closed(LatitudeLoop(3.0, 64));
  vtkNew<vtkPolyData> cap, rest;
  xCutSelection::StripRequested = true;
  xCutSelection::StripOffset = 0.01f;
  xCutSelection cut(sphere, cap, rest, loop, 2);
  EXPECT_FALSE(xCutSelection::StripRequested) << "the request is used up";
  EXPECT_EQ(xCutSelection::StripOffset, 0.0f);
  ASSERT_TRUE(cut.DidStripCut());
  vtkPolyData* split = cut.GetSourceMesh();
  ASSERT_NE(split, sphere.Get());
  EXPECT_EQ(loop->GetNumberOfPoints(), 65) << "the caller's loop is only read";
  EXPECT_GT(split->GetNumberOfPoints(), sphere->GetNumberOfPoints());
  EXPECT_NEAR(SurfaceArea(split), whole, 1e-6 * whole);
  // The new loop is the crossing curve: closed, and every point a vertex of the split mesh.
  vtkPoints* curve = cut.GetLoop();
  ASSERT_GT(curve->GetNumberOfPoints(), 64);
  for (int a = 0; a < 3; ++a) EXPECT_EQ(curve->GetPoint(0)[a], curve->GetPoint(curve->GetNumberOfPoints() - 1)[a]);
  for (vtkIdType i = 0; i < curve->GetNumberOfPoints(); ++i) {
    ASSERT_LT(DistanceToNearestPoint(split, curve->GetPoint(i)), 1e-5);
    EXPECT_NEAR(curve->GetPoint(i)[2], 3.0, 0.1);
  }
  // The cut then runs along existing edges: the parts keep the whole area.
  ASSERT_TRUE(cut.CutMeshInsideLoop(false));
  EXPECT_NEAR(SurfaceArea(cap) + SurfaceArea(rest), whole, 2e-3 * whole);
  EXPECT_NEAR(cap->GetBounds()[4], 3.0, 0.1);

  // No request: the caller's mesh and loop.
  vtkNew<vtkPolyData> again;
  xCutSelection plain(sphere, again, nullptr, loop, 2);
  EXPECT_FALSE(plain.DidStripCut());
  EXPECT_EQ(plain.GetSourceMesh(), sphere.Get());
  EXPECT_EQ(plain.GetLoop(), loop.Get());
}

TEST(CutSelection, StripPreSplitFallsBackOrKeepsTheBooleanResult) {
  auto sphere = Sphere();
  // Moved half a unit sideways, the ribbon crosses the sphere on another latitude, whose length
  // differs from the loop's by more than 1 %: the caller's mesh and loop stay.
  auto loop = Closed(LatitudeLoop(3.0, 64));
  vtkNew<vtkPolyData> part;
  xCutSelection::StripRequested = true;
  xCutSelection::StripOffset = 0.5f;
  // The line goes to the stamped log.
  std::vector<std::string> lines, plain;
  SetGeometryLogger([&plain](const std::string& line) { plain.push_back(line); });
  SetGeometryStampedLogger([&lines](const std::string& line) { lines.push_back(line); });
  xCutSelection moved(sphere, part, nullptr, loop, 2);
  SetGeometryStampedLogger({});
  SetGeometryLogger({});
  EXPECT_TRUE(plain.empty());
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].rfind("xCutSelection::Strip::", 0), 0u) << lines[0];
  EXPECT_GT(std::stod(lines[0].substr(22)), 0.01);
  EXPECT_FALSE(moved.DidStripCut());
  EXPECT_EQ(moved.GetSourceMesh(), sphere.Get());
  EXPECT_EQ(moved.GetLoop(), loop.Get());

  // A loop off the surface: the ribbon misses it, so the cut runs on the boolean's copy with the
  // loop less its closing point.
  vtkNew<vtkPoints> far;
  for (int k = 0; k < 32; ++k) far->InsertNextPoint(20 * std::cos(2 * M_PI * k / 32), 20 * std::sin(2 * M_PI * k / 32), 0);
  far->InsertNextPoint(far->GetPoint(0));
  xCutSelection::StripRequested = true;
  xCutSelection missed(sphere, part, nullptr, far, 2);
  ASSERT_TRUE(missed.DidStripCut());
  EXPECT_NE(missed.GetSourceMesh(), sphere.Get());
  EXPECT_EQ(missed.GetSourceMesh()->GetNumberOfPolys(), sphere->GetNumberOfPolys());
  EXPECT_EQ(missed.GetLoop()->GetNumberOfPoints(), 32);

  // A closed loop of three corners and its repeat is too short for a ribbon.
  auto triangle = Closed(LatitudeLoop(3.0, 3));
  xCutSelection::StripRequested = true;
  xCutSelection shortLoop(sphere, part, nullptr, triangle, 2);
  EXPECT_FALSE(shortLoop.DidStripCut());
}

TEST(CutSelection, StripRequestBelongsToTheThreadThatSetIt) {
  // A cut built meanwhile on another thread (a parallel per-tooth task) neither takes nor sees it.
  auto sphere = Sphere();
  auto loop = Closed(LatitudeLoop(3.0, 64));
  bool otherStrip = true, ownStrip = false;
  std::thread requester([&] {
    xCutSelection::StripRequested = true;
    std::thread other([&] {
      vtkNew<vtkPolyData> part;
      xCutSelection cut(sphere, part, nullptr, loop, 1);
      otherStrip = cut.DidStripCut();
    });
    other.join();
    vtkNew<vtkPolyData> part;
    xCutSelection own(sphere, part, nullptr, loop, 1);
    ownStrip = own.DidStripCut();
  });
  requester.join();
  EXPECT_FALSE(otherStrip);
  EXPECT_TRUE(ownStrip);
}

TEST(CutSelection, SideTestChoosesTheSameSideWhicheverWayTheLoopRuns) {
  auto sphere = Sphere();
  const double whole = SurfaceArea(sphere);
  for (double height : {6.0, -4.0, 0.0}) {
    SCOPED_TRACE(height);
    double primaryTop[2] = {0, 0};
    double returned[2][3];
    for (int reversed = 0; reversed < 2; ++reversed) {
      auto loop = LatitudeLoop(height, 60);
      if (reversed) {
        vtkNew<vtkPoints> backwards;
        backwards->InsertNextPoint(loop->GetPoint(0));
        for (vtkIdType i = loop->GetNumberOfPoints() - 1; i > 0; --i) backwards->InsertNextPoint(loop->GetPoint(i));
        loop->DeepCopy(backwards);
      }
      loop->InsertNextPoint(loop->GetPoint(0));
      const double first[3] = {loop->GetPoint(0)[0], loop->GetPoint(0)[1], loop->GetPoint(0)[2]};

      vtkNew<vtkPolyData> primary, secondary;
      xCutSelection cut(sphere, primary, secondary, loop, 0);
      double direction[3];
      cut.EstimateCutDirection(direction);
      if (height != 0.0) {
        // The reversed normals inside the loop: into the sphere, along -z above, +z below.
        EXPECT_NEAR(direction[2], height > 0 ? -1.0 : 1.0, 1e-3);
      }
      ASSERT_TRUE(cut.CutMeshInsideLoop(false));
      ASSERT_GT(primary->GetNumberOfPolys(), 0);
      ASSERT_GT(secondary->GetNumberOfPolys(), 0);
      EXPECT_NEAR(SurfaceArea(primary) + SurfaceArea(secondary), whole, 2e-3 * whole);
      // Both parts end at the loop.
      const double rimPrimary = MaxZ(primary) > height + 0.5 ? primary->GetBounds()[4] : MaxZ(primary);
      EXPECT_NEAR(rimPrimary, height, 0.3);
      primaryTop[reversed] = MaxZ(primary);
      // Closed on entry, closed on return, with the same first point.
      ASSERT_EQ(loop->GetNumberOfPoints(), 61);
      for (int a = 0; a < 3; ++a) {
        EXPECT_DOUBLE_EQ(loop->GetPoint(60)[a], loop->GetPoint(0)[a]);
        EXPECT_DOUBLE_EQ(loop->GetPoint(0)[a], first[a]);
        returned[reversed][a] = loop->GetPoint(1)[a];
      }
    }
    EXPECT_DOUBLE_EQ(primaryTop[0], primaryTop[1]) << "the same part";
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(returned[0][a], returned[1][a], 1e-9) << "one winding";
  }
}

// The surface the side test reads its normals from closes round a bare ring, so the sheet next
// to the loop may face either way.  A stand-in reconstruction hands back a flat square through
// the loop facing up or down: the part chosen is the one chosen without any surface, for both
// windings.  A dense loop (510 points: ten between samples, no gap where the samples wrap round)
// turns too little between samples for any of them to vote on its winding.
TEST(CutSelection, SideTestDoesNotFollowTheFacingOfTheSurfaceThroughTheLoop) {
  struct Runner {
    ~Runner() { SetPoissonRunner({}); }
    void Install(bool facingUp) {
      SetPoissonRunner([facingUp](vtkPolyData* points, vtkPolyData* output) {
        const double z = points->GetPoint(0)[2];
        vtkNew<vtkPlaneSource> plane;
        plane->SetOrigin(-12, -12, z);
        plane->SetPoint1(12, -12, z);
        plane->SetPoint2(-12, 12, z);
        plane->SetResolution(12, 12);
        vtkNew<vtkTriangleFilter> triangles;
        triangles->SetInputConnection(plane->GetOutputPort());
        vtkNew<vtkReverseSense> down;
        down->SetInputConnection(triangles->GetOutputPort());
        down->ReverseCellsOn();
        vtkAlgorithm* last = facingUp ? static_cast<vtkAlgorithm*>(triangles) : down;
        last->Update();
        output->DeepCopy(vtkPolyData::SafeDownCast(last->GetOutputDataObject(0)));
        return true;
      });
    }
  } runner;
  auto sphere = Sphere();
  for (const auto& [height, count] : {std::pair{6.0, 60}, std::pair{-4.0, 60}, std::pair{6.0, 510}}) {
    SCOPED_TRACE(std::to_string(height) + " " + std::to_string(count));
    double chosen[3][2] = {};
    for (int surface = 0; surface < 3; ++surface) {
      if (surface > 0) runner.Install(surface == 1);
      for (int reversed = 0; reversed < 2; ++reversed) {
        auto loop = LatitudeLoop(height, count);
        if (reversed) {
          vtkNew<vtkPoints> backwards;
          for (vtkIdType i = loop->GetNumberOfPoints() - 1; i >= 0; --i) backwards->InsertNextPoint(loop->GetPoint(i));
          loop->DeepCopy(backwards);
        }
        vtkNew<vtkPolyData> primary, secondary;
        xCutSelection cut(sphere, primary, secondary, loop, 0);
        ASSERT_TRUE(cut.CutMeshInsideLoop(false));
        chosen[surface][reversed] = MaxZ(primary);
      }
    }
    // The smaller cap, the one the loop rings like a margin round a stump.
    EXPECT_NEAR(chosen[0][0], height > 0 ? 10.0 : height, 0.3);
    for (int surface = 0; surface < 3; ++surface)
      for (int reversed = 0; reversed < 2; ++reversed)
        EXPECT_DOUBLE_EQ(chosen[surface][reversed], chosen[0][0])
            << (surface == 0 ? "no surface" : surface == 1 ? "facing up" : "facing down")
            << (reversed ? ", reversed" : "");
  }
}

TEST(CutSelection, EveryModeSplitsTheSphereAtTheLoopWithoutLosingArea) {
  auto sphere = Sphere();
  const double whole = SurfaceArea(sphere);
  for (int mode = 0; mode <= 8; ++mode) {
    SCOPED_TRACE(mode);
    auto loop = LatitudeLoop(3.0, 48);
    vtkNew<vtkPolyData> primary, secondary;
    xCutSelection cut(sphere, primary, secondary, loop, mode);
    if (mode == 1) cut.SetSeedPoint(0, 0, 20);
    if (mode == 8) cut.SetDirection(0, 0, 1);
    ASSERT_TRUE(cut.CutMeshInsideLoop(false));
    EXPECT_NEAR(SurfaceArea(primary) + SurfaceArea(secondary), whole, 2e-3 * whole);
    // One part ends at the loop from above, the other from below.
    const double top = std::min(MaxZ(primary), MaxZ(secondary));
    const double bottom = std::max(primary->GetBounds()[4], secondary->GetBounds()[4]);
    EXPECT_NEAR(top, 3.0, 0.3);
    EXPECT_NEAR(bottom, 3.0, 0.3);
  }
}

TEST(CutSelection, SideTestOnAStronglyWavyLoopChoosesOnePartAndOneWinding) {
  // A loop on the sphere climbing and falling 3 units three times around: far from any plane, so
  // the side test reads the local normals of the smooth surface through it.  A dense loop gives
  // the surface an evenly thinned ring: the same choice.
  auto sphere = Sphere();
  const double whole = SurfaceArea(sphere);
  for (const int count : {90, 400}) {
    SCOPED_TRACE(count);
    double primaryArea[2] = {0, 0};
    double second[2][3];
    for (int reversed = 0; reversed < 2; ++reversed) {
      auto loop = vtkSmartPointer<vtkPoints>::New();
      for (int k = 0; k < count; ++k) {
        const int j = reversed ? (count - k) % count : k;
        const double a = 2 * M_PI * j / count, z = 5.0 + 3.0 * std::cos(3 * a), r = std::sqrt(100.0 - z * z);
        loop->InsertNextPoint(r * std::cos(a), r * std::sin(a), z);
      }
      vtkNew<vtkPolyData> primary, secondary;
      xCutSelection cut(sphere, primary, secondary, loop, 0);
      ASSERT_TRUE(cut.CutMeshInsideLoop(false));
      EXPECT_NEAR(SurfaceArea(primary) + SurfaceArea(secondary), whole, 2e-3 * whole);
      primaryArea[reversed] = SurfaceArea(primary);
      for (int a = 0; a < 3; ++a) second[reversed][a] = loop->GetPoint(1)[a];
    }
    EXPECT_NEAR(primaryArea[0], primaryArea[1], 1e-6 * whole) << "the same part";
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(second[0][a], second[1][a], 1e-9) << "one winding";
  }
}

TEST(CutSelection, ModeEightSeedsFromTheLoopProjectedAlongTheDirection) {
  // The loop at z = 6 seen along z covers the cap and the bottom of the sphere; the seed is the
  // point of that region farthest out along the direction (nearest with the seed-side flag).
  auto sphere = Sphere();
  auto loop = LatitudeLoop(6.0, 40);
  struct Case {
    const char* name;
    float direction[3];
    bool seedSide;
    double seedZ;
    bool capKept;
  };
  const Case cases[] = {
      {"along +z", {0, 0, 1}, false, 10.0, true},
      {"along +z, the seed side", {0, 0, 1}, true, -10.0, false},
      {"along -z", {0, 0, -1}, false, -10.0, false},
      // The estimate (into the body, -z) serves for a zero or too short direction.
      {"no direction", {0, 0, 0}, false, -10.0, false},
      {"shorter than the float epsilon", {1e-8f, 0, 0}, false, -10.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vtkPolyData> primary, secondary;
    xCutSelection cut(sphere, primary, secondary, loop, 8);
    cut.SetDirection(c.direction[0], c.direction[1], c.direction[2]);
    ASSERT_TRUE(cut.CutMeshInsideLoop(c.seedSide));
    const float* seed = cut.GetSeedPoint();
    EXPECT_NEAR(seed[2], c.seedZ, 0.2);
    EXPECT_NEAR(std::hypot(seed[0], seed[1]), 0.0, 1.5);
    EXPECT_EQ(primary->GetBounds()[4] > 5.0, c.capKept);
  }
  // The source's own point data is left as it was.
  vtkNew<vtkFloatArray> own;
  own->SetName("Own");
  own->SetNumberOfValues(sphere->GetNumberOfPoints());
  own->Fill(1.0f);
  sphere->GetPointData()->SetScalars(own);
  {
    vtkNew<vtkPolyData> primary, secondary;
    xCutSelection cut(sphere, primary, secondary, loop, 8);
    cut.SetDirection(0, 0, 1);
    ASSERT_TRUE(cut.CutMeshInsideLoop(false));
    EXPECT_EQ(sphere->GetPointData()->GetScalars(), own.Get());
    EXPECT_EQ(sphere->GetPointData()->GetArray("Scalars"), nullptr);
  }
  sphere->GetPointData()->Initialize();
  // Seen side-on the loop encloses nothing: the seed is the loop's centroid.
  vtkNew<vtkPolyData> primary, secondary;
  xCutSelection sideOn(sphere, primary, secondary, loop, 8);
  sideOn.SetDirection(1, 0, 0);
  ASSERT_TRUE(sideOn.CutMeshInsideLoop(false));
  EXPECT_NEAR(sideOn.GetSeedPoint()[0], 0.0, 1e-5);
  EXPECT_NEAR(sideOn.GetSeedPoint()[1], 0.0, 1e-5);
  EXPECT_NEAR(sideOn.GetSeedPoint()[2], 6.0, 1e-5);
}
