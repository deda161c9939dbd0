// Whole-mesh repair (what it logs, what it fills, what it reports unfixed), isotropic remeshing
// with and without locked points, and Jacobi smoothing.

#include "MeshChecks.h"
#include "TMeshBoolean.h"
#include "xIsotropicRemeshing.h"
#include "xMeshRepair.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The deep copy detaches the mesh from the source, so callers may replace its cells.
// vtkSphereSource puts the north pole at point 0 and the south pole at point 1, then the rings;
// OpenSphere and the smoothing test depend on that numbering. With n for both resolutions there
// are 2n(n-2) triangles, n of them in each polar fan: 1680 and 30 for n = 30.
vtkSmartPointer<vtkPolyData> Sphere(double radius, double cx, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetCenter(cx, 0, 0);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

// The sphere without the triangle fan at its north pole: one hole of `resolution` edges.
vtkSmartPointer<vtkPolyData> OpenSphere(int resolution) {
  vtkSmartPointer<vtkPolyData> sphere = Sphere(1, 0, resolution);
  // Only the cells are rebuilt. The points keep their ids, so the pole stays as point 0 without
  // any triangle, and an open sphere can be compared with a closed one of the same resolution
  // point by point.
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < sphere->GetNumberOfPolys(); ++c) {
    sphere->GetCellPoints(c, ids);
    bool atPole = false;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) atPole = atPole || ids->GetId(k) == 0;
    if (!atPole) polys->InsertNextCell(ids);
  }
  sphere->SetPolys(polys);
  return sphere;
}

// vtkMassProperties expects a closed triangle mesh, so this is asked only of closed meshes. The
// result is the volume of the facets, slightly below that of the true ball, which is why expected
// values are measured on a mesh as well.
double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

// Collects what a repair logs. The sink captures this object's address, so the object has to stay
// in place and outlive every call that holds the sink.
struct Logged {
  std::vector<std::string> lines;
  xRepairLog Sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

}  // namespace

TEST(RepairMesh, ACleanClosedMeshOnlyGetsCheckedAndKeepsItsShape) {
  vtkSmartPointer<vtkPolyData> sphere = Sphere(1, 0, 24);
  Logged log;
  vtkNew<vtkPolyData> out;
  EXPECT_TRUE(RepairMesh(sphere, 0, out, true, true, log.Sink()));
  // The whole log is compared, so a line about removed components or patched holes would fail here
  // too: one closed body gives cause for neither.
  EXPECT_EQ(log.lines, std::vector<std::string>{"Fixing degeneracies and intersections..."});
  EXPECT_EQ(out->GetNumberOfPolys(), sphere->GetNumberOfPolys());
  EXPECT_NEAR(Volume(out), Volume(sphere), 1e-6);
  // The output may be the input itself.
  EXPECT_TRUE(RepairMesh(sphere, 0, sphere, true, true));
  // The sphere has just been overwritten by its own repair, so the result of the first run serves
  // as the reference.
  EXPECT_NEAR(Volume(sphere), Volume(out), 1e-6);
}

TEST(RepairMesh, SmallBodiesGoAndTheLargestStays) {
  vtkNew<vtkAppendPolyData> both;
  // The small sphere goes in first, so keeping merely the first component would fail: it has 240
  // triangles against 1680 for the large one.
  both->AddInputData(Sphere(0.5, 3, 12));
  both->AddInputData(Sphere(1, 0, 30));
  both->Update();
  Logged log;
  vtkNew<vtkPolyData> out;
  EXPECT_TRUE(RepairMesh(both->GetOutput(), 0, out, true, false, log.Sink()));
  EXPECT_EQ(log.lines, std::vector<std::string>{"Removed 1 small component(s)."});
  EXPECT_EQ(out->GetNumberOfPolys(), Sphere(1, 0, 30)->GetNumberOfPolys());
  double bounds[6];
  out->GetBounds(bounds);
  // The small sphere spans x from 2.5 to 3.5, so any remnant of it would push the upper x bound
  // far beyond 1.01.
  EXPECT_LT(bounds[1], 1.01);  // the small sphere at x = 3 is gone
}

TEST(RepairMesh, HolesBelowTheLimitAreFilledAndAnOpenMeshIsReportedUnfixed) {
  vtkSmartPointer<vtkPolyData> open = OpenSphere(30);
  ASSERT_EQ(vltest::OpenEdgeCount(open, vltest::kWithNonManifold), 30);
  Logged limited;
  vtkNew<vtkPolyData> out;
  // The limit of 20 is below the hole's 30 edges, so the hole is left alone, the call returns
  // false and the last log line says so.
  EXPECT_FALSE(RepairMesh(open, 20, out, false, true, limited.Sink()));
  EXPECT_EQ(limited.lines, (std::vector<std::string>{"Patching holes...", "Could not fix everything."}));
  EXPECT_EQ(vltest::OpenEdgeCount(out, vltest::kWithNonManifold), 30);

  Logged all;
  // RepairMeshB takes no limit, and the same 30-edge hole is now filled. The output still holds
  // the previous result and is replaced.
  EXPECT_TRUE(RepairMeshB(open, out, false, true, all.Sink()));
  EXPECT_EQ(all.lines, (std::vector<std::string>{"Patching holes...", "Fixing degeneracies and intersections..."}));
  EXPECT_EQ(vltest::OpenEdgeCount(out, vltest::kWithNonManifold), 0);
  const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(out);
  EXPECT_TRUE(info.boundsVolume) << info.message;
  // The faired patch bulges like the cap it replaces, close to the whole sphere's volume.
  EXPECT_NEAR(info.volume, Volume(Sphere(1, 0, 30)), 0.05);

  // An empty mesh or no output: nothing to repair, nothing thrown.
  vtkNew<vtkPolyData> empty;
  EXPECT_TRUE(RepairMeshB(empty, out, true, false));
  // The output held the patched sphere until now, so zero points show that an empty input clears
  // it instead of leaving the old mesh behind.
  EXPECT_EQ(out->GetNumberOfPoints(), 0);
  EXPECT_FALSE(RepairMeshB(open, nullptr, true, true));
}

TEST(ClosePinholesBesideRim, EveryHoleButTheLongestIsFilledAMeshWithOnlyItsRimIsLeftAsItIs) {
  // The open sphere's 30-edge hole is the rim; two triangles apart on its southern half are
  // pinholes of three edges each.
  vtkSmartPointer<vtkPolyData> open = OpenSphere(30);
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  int taken = 0;
  for (vtkIdType c = 0; c < open->GetNumberOfPolys(); ++c) {
    open->GetCellPoints(c, ids);
    double p[3];
    open->GetPoint(ids->GetId(0), p);
    // The first corners lie at x > 0.3 and x < -0.3, while no edge of this sphere is longer than
    // about 0.24. The two triangles therefore cannot share a point, and their holes stay separate
    // instead of merging into one longer loop.
    if (taken < 2 && p[2] < -0.5 && (taken == 0 ? p[0] > 0.3 : p[0] < -0.3)) {
      ++taken;
      continue;
    }
    polys->InsertNextCell(ids);
  }
  vtkNew<vtkPolyData> holed;
  // The points are shared with the open sphere, not copied; only the cell array is new.
  holed->SetPoints(open->GetPoints());
  holed->SetPolys(polys);
  ASSERT_EQ(vltest::OpenEdgeCount(holed, vltest::kWithNonManifold), 30 + 6);
  EXPECT_TRUE(ClosePinholesBesideRim(holed));
  EXPECT_EQ(vltest::OpenEdgeCount(holed, vltest::kWithNonManifold), 30) << "the rim alone stays open";
  // The open sphere has 1650 triangles and the holed one 1648. Each pinhole needs at least one
  // triangle to close, so 1650 is the least a complete filling can give.
  EXPECT_GE(holed->GetNumberOfPolys(), open->GetNumberOfPolys());

  // A pinhole in a mesh that also holds doubled triangles (as a scan's surface can): reading it
  // drops the copies, as many as the pinhole's patch adds, and the pinhole is still closed.
  vtkNew<vtkCellArray> doubled;
  taken = 0;
  for (vtkIdType c = 0; c < open->GetNumberOfPolys(); ++c) {
    open->GetCellPoints(c, ids);
    double p[3];
    open->GetPoint(ids->GetId(0), p);
    // The counter steps through three states: at 0 a southern triangle is left out, at 1 a
    // northern one is inserted twice, at 2 the rest is copied unchanged.
    if (taken == 0 && p[2] < -0.5) {
      ++taken;
      continue;
    }
    doubled->InsertNextCell(ids);
    if (taken == 1 && p[2] > 0.5) {
      doubled->InsertNextCell(ids);
      ++taken;
    }
  }
  vtkNew<vtkPolyData> copies;
  copies->SetPoints(open->GetPoints());
  copies->SetPolys(doubled);
  // One triangle less and one more give equal counts, which also proves that both steps of the
  // loop took place.
  ASSERT_EQ(copies->GetNumberOfPolys(), open->GetNumberOfPolys());
  // The doubled triangle's edges are used by three triangles each, so this count is made without
  // the non-manifold flag. The check after the call sets the flag, so the copy must be gone by
  // then.
  ASSERT_EQ(vltest::OpenEdgeCount(copies), 30 + 3);
  EXPECT_TRUE(ClosePinholesBesideRim(copies));
  EXPECT_EQ(vltest::OpenEdgeCount(copies, vltest::kWithNonManifold), 30) << "the rim alone stays open";

  const vtkIdType before = open->GetNumberOfPolys();
  // With a single hole, that hole is the longest and counts as the rim, so nothing is closed and
  // the result is false. A closed sphere gives false as well, having no hole.
  EXPECT_FALSE(ClosePinholesBesideRim(open));
  EXPECT_EQ(open->GetNumberOfPolys(), before);
  vtkSmartPointer<vtkPolyData> closed = Sphere(1, 0, 12);
  EXPECT_FALSE(ClosePinholesBesideRim(closed));
}

TEST(RemeshWithOpenMesh, AFlatSquareGetsEdgesNearTheTargetWithItsCornersAndBorderKept) {
  vtkNew<vtkPoints> points;
  for (const auto& p : {std::make_tuple(0, 0), std::make_tuple(10, 0), std::make_tuple(10, 10), std::make_tuple(0, 10)})
    points->InsertNextPoint(std::get<0>(p), std::get<1>(p), 0);
  vtkNew<vtkCellArray> polys;
  const vtkIdType t0[3] = {0, 1, 2}, t1[3] = {0, 2, 3};
  polys->InsertNextCell(3, t0);
  polys->InsertNextCell(3, t1);
  vtkNew<vtkPolyData> square;
  square->SetPoints(points);
  square->SetPolys(polys);

  const double target = 1.0;
  vtkNew<vtkPolyData> out;
  RemeshWithOpenMesh(square, target, out);
  // Triangles with edges of 1 have an area of about 0.43, so some 230 fit the square; 100 is a
  // loose lower bound that the two input triangles cannot reach.
  ASSERT_GT(out->GetNumberOfPolys(), 100);
  const auto onLine = [](double v) { return std::fabs(v) < 1e-5 || std::fabs(v - 10) < 1e-5; };
  std::set<std::tuple<double, double>> corners;
  for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i) {
    double p[3];
    out->GetPoint(i, p);
    EXPECT_NEAR(p[2], 0, 1e-6);
    // Rounding makes coordinates within the tolerance equal as set keys, so each corner of the
    // square is counted once.
    if (onLine(p[0]) && onLine(p[1])) corners.insert({std::round(p[0]), std::round(p[1])});
  }
  EXPECT_EQ(corners.size(), 4u);
  // Interior edges mostly between 4/5 and 4/3 of the target; the area stays that of the square,
  // so no border point left its border line.
  int inRange = 0, interior = 0;
  double area = 0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < out->GetNumberOfPolys(); ++c) {
    out->GetCellPoints(c, ids);
    double p[3][3];
    for (int k = 0; k < 3; ++k) out->GetPoint(ids->GetId(k), p[k]);
    // Absolute areas are summed, so a folded or overlapping triangle adds to the total instead of
    // cancelling out, and a border pulled inwards lowers it.
    area += 0.5 * std::fabs((p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]));
    for (int k = 0; k < 3; ++k) {
      const double* a = p[k];
      const double* b = p[(k + 1) % 3];
      // Both ends must share the same border line. An edge cutting a corner, as from (0, 1) to (1,
      // 0), has its ends on two different lines and counts as interior.
      const bool border = (std::fabs(a[0] - b[0]) < 1e-6 && onLine(a[0])) || (std::fabs(a[1] - b[1]) < 1e-6 && onLine(a[1]));
      if (border) continue;
      ++interior;
      const double length = std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
      // With 5 % of slack the accepted lengths run from 0.76 to 1.40. An interior edge is met once
      // from each of its two triangles, which doubles both counters and leaves their ratio
      // unchanged.
      if (length >= 0.8 * target * 0.95 && length <= 4.0 / 3.0 * target * 1.05) ++inRange;
    }
  }
  EXPECT_GT(inRange, 0.9 * interior);
  EXPECT_NEAR(area, 100.0, 1e-3);
}

TEST(RemeshWithOpenMeshLocked, LockedPointsSurviveWhereTheyWereAndTheRestIsRemeshed) {
  vtkSmartPointer<vtkPolyData> sphere = Sphere(5, 0, 16);
  std::vector<std::uint8_t> locked(static_cast<size_t>(sphere->GetNumberOfPoints()), 0);
  std::set<std::tuple<float, float, float>> wanted;
  // Every seventh of the 226 points is locked, starting with the pole: 33 points. Their
  // coordinates are kept as floats, so the later lookup demands the same position to float
  // precision, not just a near one.
  for (size_t i = 0; i < locked.size(); i += 7) {
    locked[i] = 1;
    double p[3];
    sphere->GetPoint(static_cast<vtkIdType>(i), p);
    wanted.insert({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
  }
  vtkNew<vtkPolyData> out;
  RemeshWithOpenMeshLocked(sphere, 0.4, locked, out);
  // The input has 448 triangles, so more than 1792 are required, which shows that locking did not
  // stop the refinement around the locked points.
  ASSERT_GT(out->GetNumberOfPolys(), 4 * sphere->GetNumberOfPolys());
  std::set<std::tuple<float, float, float>> found;
  for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i) {
    double p[3];
    out->GetPoint(i, p);
    const std::tuple<float, float, float> key{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    // Points are matched by position because remeshing may renumber them; the set counts a
    // position once even if several points share it.
    if (wanted.count(key)) found.insert(key);
  }
  EXPECT_EQ(found.size(), wanted.size());
  EXPECT_EQ(vltest::OpenEdgeCount(out, vltest::kWithNonManifold), 0);
}

TEST(LaplaceSmoothOpenMesh, AClosedMeshShrinksAnOpenOnesBorderStaysAndZeroOnlyConverts) {
  vtkSmartPointer<vtkPolyData> sphere = Sphere(1, 0, 24);
  vtkNew<vtkPolyData> out;
  LaplaceSmoothOpenMesh(sphere, 5, out);
  // Smoothing pulls a convex surface inwards, so five passes must cost more than 3 % of the
  // volume.
  EXPECT_LT(Volume(out), 0.97 * Volume(sphere));
  LaplaceSmoothOpenMesh(sphere, 0, out);
  EXPECT_NEAR(Volume(out), Volume(sphere), 1e-6);

  // The hole's rim is the ring of points that shared a triangle with the removed pole.
  vtkSmartPointer<vtkPolyData> open = OpenSphere(24);
  LaplaceSmoothOpenMesh(open, 10, out);
  vtkNew<vtkIdList> ids;
  std::set<vtkIdType> rim;
  // The rim is read from the closed sphere, since the open one no longer has the fan that defines
  // it. Both have resolution 24 and the same point ids.
  for (vtkIdType c = 0; c < sphere->GetNumberOfPolys(); ++c) {
    sphere->GetCellPoints(c, ids);
    bool atPole = false;
    for (vtkIdType k = 0; k < 3; ++k) atPole = atPole || ids->GetId(k) == 0;
    for (vtkIdType k = 0; atPole && k < 3; ++k)
      if (ids->GetId(k) != 0) rim.insert(ids->GetId(k));
  }
  ASSERT_EQ(rim.size(), 24u);
  bool interiorMoved = false;
  // Point 0 is the removed pole, which no triangle of the open sphere uses, so the comparison
  // starts at 1.
  for (vtkIdType i = 1; i < open->GetNumberOfPoints(); ++i) {
    double before[3], after[3];
    open->GetPoint(i, before);
    out->GetPoint(i, after);
    if (rim.count(i)) {
      // These are squared distances: a rim point may move by at most 1e-6, while an interior point
      // counts as moved beyond 1e-3.
      EXPECT_LT(vtkMath::Distance2BetweenPoints(before, after), 1e-12);
    } else {
      interiorMoved = interiorMoved || vtkMath::Distance2BetweenPoints(before, after) > 1e-6;
    }
  }
  EXPECT_TRUE(interiorMoved);
}


TEST(RemoveSelfIntersections, CrossingShellsBecomeTheSurfaceOfTheirUnion) {
  // Two unit spheres 1.2 apart, appended as they are: their shells cross in a circle.
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(Sphere(1, 0, 40));
  append->AddInputData(Sphere(1, 1.2, 40));
  append->Update();
  vtkNew<vtkPolyData> crossing;
  crossing->DeepCopy(append->GetOutput());
  // Without this precondition the test could pass on an input that needed no resolving.
  ASSERT_FALSE(TMeshBoolean::Inspect(crossing).boundsVolume) << "the boolean refuses the appended shells";

  Logged log;
  vtkNew<vtkPolyData> out;
  ASSERT_EQ(RemoveSelfIntersections(crossing, out, log.Sink()), xSelfIntersectionOutcome::kRemoved);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Resolving self-intersections..."});
  const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(out);
  EXPECT_TRUE(info.boundsVolume) << info.message;
  EXPECT_EQ(vltest::OpenEdgeCount(out, vltest::kWithNonManifold), 0);
  vtkNew<vtkPolyDataConnectivityFilter> parts;
  parts->SetInputData(out);
  parts->SetExtractionModeToAllRegions();
  parts->Update();
  EXPECT_EQ(parts->GetNumberOfExtractedRegions(), 1) << "one shell, the inner caps gone";
  // Two balls less their lens, each ball as faceted as its mesh.
  const double d = 1.2, ball = Volume(Sphere(1, 0, 40));
  // The lens shared by two unit balls at distance d is pi (4 + d)(2 - d)^2 / 12, here about 0.871.
  // The ball volume comes from the mesh, so only the lens ignores the facets, well within the 1 %
  // allowed.
  const double lens = vtkMath::Pi() * (4 + d) * (2 - d) * (2 - d) / 12;
  EXPECT_NEAR(Volume(out), 2 * ball - lens, 0.01 * (2 * ball - lens));
  // The output may be the input itself.
  EXPECT_EQ(RemoveSelfIntersections(crossing, crossing), xSelfIntersectionOutcome::kRemoved);
  EXPECT_NEAR(Volume(crossing), Volume(out), 1e-9);
}

TEST(RemoveSelfIntersections, ACleanOrOpenMeshIsLeftAsItIs) {
  vtkNew<vtkPolyData> out;
  Logged clean;
  EXPECT_EQ(RemoveSelfIntersections(Sphere(1, 0, 24), out, clean.Sink()), xSelfIntersectionOutcome::kNone);
  EXPECT_TRUE(clean.lines.empty());
  // The same output serves all calls of this test and must stay empty throughout: neither a clean
  // mesh nor a refused one is copied into it.
  EXPECT_EQ(out->GetNumberOfPoints(), 0) << "nothing written";

  vtkNew<vtkAppendPolyData> append;
  // The missing cap leaves the first shell open while it still crosses the second, so the crossing
  // is reported as remaining.
  append->AddInputData(OpenSphere(30));
  append->AddInputData(Sphere(1, 1.2, 30));
  append->Update();
  Logged open;
  EXPECT_EQ(RemoveSelfIntersections(append->GetOutput(), out, open.Sink()), xSelfIntersectionOutcome::kRemains);
  EXPECT_EQ(open.lines, std::vector<std::string>{"The mesh is not closed: its self-intersections are kept."});
  EXPECT_EQ(out->GetNumberOfPoints(), 0);

  vtkNew<vtkPolyData> empty;
  EXPECT_EQ(RemoveSelfIntersections(empty, out), xSelfIntersectionOutcome::kNone);
  EXPECT_EQ(RemoveSelfIntersections(empty, nullptr), xSelfIntersectionOutcome::kNone);
}

// Crossing shells with a triangle of no area among them (as where two walls of a mesh
// coincide) are refused before the autorefinement, which could crash on them.
TEST(RemoveSelfIntersections, CrossingTrianglesWithoutAreaAreKept) {
  vtkNew<vtkPolyData> first;
  first->DeepCopy(Sphere(1, 0, 24));
  // Double points, so that the middle of an edge lies on it exactly.
  vtkNew<vtkPoints> exact;
  exact->SetDataTypeToDouble();
  for (vtkIdType i = 0; i < first->GetNumberOfPoints(); ++i) exact->InsertNextPoint(first->GetPoint(i));
  first->SetPoints(exact);
  // The first triangle (a, b, c) split at the middle m of a-b, the needle (a, b, m) closing it
  // against its neighbour across a-b.
  vtkNew<vtkIdList> abc;
  first->GetCellPoints(0, abc);
  const vtkIdType a = abc->GetId(0), b = abc->GetId(1), c = abc->GetId(2);
  double pa[3], pb[3];
  first->GetPoint(a, pa);
  first->GetPoint(b, pb);
  // The new point is appended, so the ids a, b and c taken before stay valid.
  const vtkIdType m = first->GetPoints()->InsertNextPoint((pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2, (pa[2] + pb[2]) / 2);
  vtkNew<vtkCellArray> polys;
  // All three triangles keep the winding of (a, b, c). The needle runs a to b as the old triangle
  // did, and back over b-m and m-a against the two halves, so every edge is still met once in each
  // direction.
  polys->InsertNextCell({a, m, c});
  polys->InsertNextCell({m, b, c});
  polys->InsertNextCell({a, b, m});
  vtkNew<vtkIdList> cell;
  // Starts at 1 because triangle 0 has been replaced by the three above.
  for (vtkIdType k = 1; k < first->GetNumberOfPolys(); ++k) {
    first->GetCellPoints(k, cell);
    polys->InsertNextCell(cell);
  }
  first->SetPolys(polys);
  // The mesh must still be closed, or the refusal below could be the one for open meshes.
  ASSERT_EQ(vltest::OpenEdgeCount(first, vltest::kWithNonManifold), 0);
  vtkNew<vtkAppendPolyData> append;
  // Rounding m to float could move it off the line a-b and give the needle an area.
  append->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
  append->AddInputData(first);
  append->AddInputData(Sphere(1, 1.2, 24));
  append->Update();
  Logged log;
  vtkNew<vtkPolyData> out;
  EXPECT_EQ(RemoveSelfIntersections(append->GetOutput(), out, log.Sink()), xSelfIntersectionOutcome::kRemains);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Resolving self-intersections...",
                                                  "Crossing triangles without area: the self-intersections are kept."}));
  EXPECT_EQ(out->GetNumberOfPoints(), 0) << "nothing written";
}

TEST(SelfCrossingCorners, TheCornersOfTheCrossingTrianglesAndNoneForASoundMesh) {
  vtkNew<vtkPoints> corners;
  // True means that the search could be made, not that something was found: a sound mesh gives
  // true with no corners, a null mesh gives false.
  ASSERT_TRUE(SelfCrossingCorners(Sphere(1, 0, 24), corners));
  EXPECT_EQ(corners->GetNumberOfPoints(), 0);

  // Two spheres 1.2 apart cross along a circle at x = 0.6: every corner found lies beside it.
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(Sphere(1, 0, 24));
  append->AddInputData(Sphere(1, 1.2, 24));
  append->Update();
  ASSERT_TRUE(SelfCrossingCorners(append->GetOutput(), corners));
  ASSERT_GT(corners->GetNumberOfPoints(), 10);
  // A triangle that meets the circle has its corners within one edge of it, and the longest edge
  // at this resolution is just under 0.3.
  for (vtkIdType i = 0; i < corners->GetNumberOfPoints(); ++i) EXPECT_NEAR(corners->GetPoint(i)[0], 0.6, 0.3);
  EXPECT_FALSE(SelfCrossingCorners(nullptr, corners));
}
