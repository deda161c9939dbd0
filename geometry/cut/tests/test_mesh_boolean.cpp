// The mesh boolean (TMeshBoolean on CGAL's corefinement), the job xCarveProgress and RunCarveBoolean, the job and
// calling convention every boolean of the program goes through.  Volumes are checked against
// the exact values and against VTK's own volume integration (vtkMassProperties), which shares no
// code with the boolean.

#include "BooleanResult.h"
#include "MeshChecks.h"
#include "RunCarveBoolean.h"
#include "TMeshBoolean.h"
#include "TOffMeshReader.h"
#include "xCarveProgress.h"
#include "xMeshFilterRunner.h"
#include "xSignedVolume.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkReverseSense.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// An axis-aligned box of the three edge lengths around the centre; quads unless triangulated.
vtkSmartPointer<vtkPolyData> Box(double cx, double cy, double cz, double ex, double ey, double ez,
                                 bool triangulate = true) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(cx, cy, cz);
  cube->SetXLength(ex);
  cube->SetYLength(ey);
  cube->SetZLength(ez);
  // The source repeats each corner per face; merged, the faces share their edges.
  vtkNew<vtkCleanPolyData> merge;
  merge->SetInputConnection(cube->GetOutputPort());
  merge->PointMergingOn();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(merge->GetOutputPort());
  vtkAlgorithm* last = triangulate ? static_cast<vtkAlgorithm*>(triangles) : merge;
  last->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(vtkPolyData::SafeDownCast(last->GetOutputDataObject(0)));
  return mesh;
}

vtkSmartPointer<vtkPolyData> Cube(double edge, double cx = 0, double cy = 0, double cz = 0) {
  return Box(cx, cy, cz, edge, edge, edge);
}

vtkSmartPointer<vtkPolyData> Sphere(double radius, double cx, double cy, double cz, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetCenter(cx, cy, cz);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

// The meshes as one mesh, points of equal position merged.
vtkSmartPointer<vtkPolyData> Joined(vtkPolyData* a, vtkPolyData* b) {
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(a);
  append->AddInputData(b);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->PointMergingOn();
  clean->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(clean->GetOutput());
  return mesh;
}

// The mesh without its last `drop` polygons (an open surface).
vtkSmartPointer<vtkPolyData> WithoutLastFaces(vtkPolyData* mesh, vtkIdType drop) {
  auto open = vtkSmartPointer<vtkPolyData>::New();
  open->SetPoints(mesh->GetPoints());
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  const vtkIdType keep = mesh->GetNumberOfPolys() - drop;
  for (vtkIdType c = 0; c < keep; ++c) {
    mesh->GetCellPoints(c, ids);
    polys->InsertNextCell(ids);
  }
  open->SetPolys(polys);
  return open;
}

// VTK's volume integration of a closed triangle mesh (orientation-independent magnitude).
double VtkVolume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

}  // namespace

// ---- TMeshBoolean ---------------------------------------------------------------------------------

TEST(TMeshBoolean, OperationsOnOverlappingAndTouchingBoxesGiveExactClosedVolumes) {
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> a, b;
    int operation;
    double volume;
  };
  const std::vector<Case> cases = {
      // Unit cubes overlapping in an eighth of each.
      {"union", Box(0, 0, 0, 1, 1, 1, false), Cube(1, 0.5, 0.5, 0.5), TMeshBoolean::kUnion, 1.875},
      {"intersection", Cube(1), Cube(1, 0.5, 0.5, 0.5), TMeshBoolean::kIntersection, 0.125},
      {"difference", Cube(1), Cube(1, 0.5, 0.5, 0.5), TMeshBoolean::kDifference, 0.875},
      // A slab through the whole box: the box falls into two pieces.
      {"split in two", Box(0, 0, 0, 4, 2, 2), Box(0, 0, 0, 1, 3, 3), TMeshBoolean::kDifference, 12.0},
      // Boxes sharing a face: coplanar faces are handled exactly.
      {"touching union", Cube(1), Cube(1, 1, 0, 0), TMeshBoolean::kUnion, 2.0},
      {"touching difference", Cube(1), Cube(1, 1, 0, 0), TMeshBoolean::kDifference, 1.0},
      {"flush cut", Box(0, 0, 0, 2, 2, 2), Box(0.5, 0, 0, 1, 2, 2), TMeshBoolean::kDifference, 4.0},
      {"disjoint difference", Cube(1), Cube(1, 5, 5, 5), TMeshBoolean::kDifference, 1.0},
      {"hole through", Box(0, 0, 0, 3, 3, 1), Box(0, 0, 0, 1, 1, 2), TMeshBoolean::kDifference, 8.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vtkIdType pointsBefore = c.a->GetNumberOfPoints();
    const TMeshBoolean::Result result = TMeshBoolean::Compute(c.a, c.b, c.operation);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.message.empty());
    ASSERT_TRUE(result.mesh);
    EXPECT_EQ(c.a->GetNumberOfPoints(), pointsBefore);  // the input is not touched
    const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(result.mesh);
    EXPECT_TRUE(info.closed);
    EXPECT_FALSE(info.selfIntersecting);
    EXPECT_TRUE(info.boundsVolume) << info.message;
    EXPECT_NEAR(info.volume, c.volume, 1e-9);
    EXPECT_NEAR(VtkVolume(result.mesh), c.volume, 1e-9);
  }
}

// Operands that only a repair makes a surface: the unmerged cube source (every corner once per
// face), a cube with a point no face uses and a cube with one face twice.
TEST(TMeshBoolean, OperandsThatNeedRepairAreRepairedFirst) {
  vtkNew<vtkCubeSource> source;
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  triangles->Update();
  auto unmerged = vtkSmartPointer<vtkPolyData>::New();
  unmerged->DeepCopy(triangles->GetOutput());
  ASSERT_EQ(unmerged->GetNumberOfPoints(), 24);
  auto unused = Cube(1);
  unused->GetPoints()->InsertNextPoint(9, 9, 9);
  auto doubled = Cube(1);
  {
    vtkNew<vtkIdList> face;
    doubled->GetPolys()->GetCellAtId(0, face);
    doubled->GetPolys()->InsertNextCell(face);
  }
  for (vtkPolyData* operand : {unmerged.Get(), unused.Get(), doubled.Get()}) {
    const TMeshBoolean::Result result =
        TMeshBoolean::Compute(operand, Cube(1, 0.5, 0.5, 0.5), TMeshBoolean::kDifference);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_NEAR(VtkVolume(result.mesh), 0.875, 1e-9);
  }
}

TEST(TMeshBoolean, CurvedOperandsSatisfyInclusionExclusionInVtkVolumes) {
  // Placed so that no corner lies on the other's faces.
  const auto a = Sphere(1.0, 0, 0, 0, 48);
  const auto b = Sphere(0.7, 0.63, 0.11, 0.07, 40);
  const auto c = Box(0.31, 0.27, 0.23, 1.3, 1.1, 0.9);
  for (vtkPolyData* other : {b.Get(), c.Get()}) {
    const auto united = TMeshBoolean::Compute(a, other, TMeshBoolean::kUnion);
    const auto common = TMeshBoolean::Compute(a, other, TMeshBoolean::kIntersection);
    const auto rest = TMeshBoolean::Compute(a, other, TMeshBoolean::kDifference);
    ASSERT_TRUE(united.ok && common.ok && rest.ok);
    const double va = VtkVolume(a), vb = VtkVolume(other);
    const double vu = VtkVolume(united.mesh), vi = VtkVolume(common.mesh), vd = VtkVolume(rest.mesh);
    EXPECT_GT(vi, 0.05);
    EXPECT_NEAR(vu + vi, va + vb, 1e-6);
    EXPECT_NEAR(vd + vi, va, 1e-6);
    for (const auto* r : {&united, &common, &rest}) {
      const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(r->mesh);
      EXPECT_TRUE(info.closed);
      EXPECT_NEAR(info.volume, VtkVolume(r->mesh), 1e-9);
    }
  }
}

TEST(TMeshBoolean, InvalidOperandsFailWithTheirReasonAndNoMesh) {
  const auto cube = Cube(1);
  const auto open = WithoutLastFaces(cube, 2);
  const auto crossing = Joined(Cube(1), Cube(1, 0.3, 0.3, 0.3));  // one mesh through itself
  auto nonFinite = Cube(1);
  nonFinite->GetPoints()->SetPoint(0, std::numeric_limits<double>::quiet_NaN(), 0, 0);
  auto flat = vtkSmartPointer<vtkPolyData>::New();  // two triangles back to back: no volume
  {
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(0, 1, 0);
    points->InsertNextPoint(1, 1, 0);
    vtkNew<vtkCellArray> polys;
    const vtkIdType t1[3] = {0, 1, 2}, t2[3] = {2, 1, 0};
    polys->InsertNextCell(3, t1);
    polys->InsertNextCell(3, t2);
    flat->SetPoints(points);
    flat->SetPolys(polys);
  }
  const auto empty = vtkSmartPointer<vtkPolyData>::New();

  struct Case {
    const char* name;
    vtkPolyData* a;
    vtkPolyData* b;
    int operation;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"open first", open, cube, TMeshBoolean::kDifference, "The first mesh is not closed."},
      {"open second", cube, open, TMeshBoolean::kUnion, "The second mesh is not closed."},
      {"self-intersecting", crossing, cube, TMeshBoolean::kDifference, "The first mesh intersects itself."},
      {"not finite", cube, nonFinite, TMeshBoolean::kDifference, "The second mesh has invalid coordinates."},
      {"empty", empty, cube, TMeshBoolean::kDifference, "The first mesh is empty."},
      {"null", cube, nullptr, TMeshBoolean::kIntersection, "The second mesh is missing."},
      {"flat", cube, flat, TMeshBoolean::kDifference, "The second mesh is not closed."},
      {"unknown operation", cube, cube, 7, "Unknown boolean operation 7."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TMeshBoolean::Result result = TMeshBoolean::Compute(c.a, c.b, c.operation);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
    EXPECT_FALSE(result.mesh);
  }
}

// One closed part that passes through itself: the north pole of a sphere pulled out through
// the south side, so its fan pierces the southern cap.  Its self-intersection test runs beside
// the corefinement; whether the other operand meets the pierced region (where the corefinement
// itself stumbles on it) or lies far from it, the test's text is what the caller hears.
TEST(TMeshBoolean, OnePartThatPiercesItselfIsRefusedWhereverTheOtherOperandMeetsIt) {
  auto pierced = Sphere(2.0, 0, 0, 0, 24);
  vtkIdType pole = 0;
  for (vtkIdType i = 0; i < pierced->GetNumberOfPoints(); ++i)
    if (pierced->GetPoint(i)[2] > pierced->GetPoint(pole)[2]) pole = i;
  pierced->GetPoints()->SetPoint(pole, 0.1, 0.05, -3.0);
  pierced->GetPoints()->Modified();
  ASSERT_EQ(TMeshBoolean::Inspect(pierced).message, "The mesh intersects itself.");
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> other;
  };
  const Case cases[] = {{"across the piercing", Cube(1.5, 0, 0, -2.2)},
                        {"far from it", Cube(1.0, 2.0, 0, 0.5)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TMeshBoolean::Result first = TMeshBoolean::Compute(pierced, c.other, TMeshBoolean::kDifference);
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.message, "The first mesh intersects itself.");
    EXPECT_FALSE(first.mesh);
    const TMeshBoolean::Result second = TMeshBoolean::Compute(c.other, pierced, TMeshBoolean::kUnion);
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.message, "The second mesh intersects itself.");
  }
}

TEST(TMeshBoolean, InspectReportsClosednessSelfIntersectionAndOutwardVolume) {
  // Inward-facing faces still enclose the same volume.
  vtkNew<vtkReverseSense> reverse;
  reverse->SetInputData(Cube(2));
  reverse->Update();
  const TMeshBoolean::SurfaceInfo inverted = TMeshBoolean::Inspect(reverse->GetOutput());
  EXPECT_TRUE(inverted.boundsVolume);
  EXPECT_NEAR(inverted.volume, 8.0, 1e-12);
  EXPECT_EQ(inverted.faces, 12);
  EXPECT_TRUE(inverted.message.empty());

  const TMeshBoolean::SurfaceInfo quads = TMeshBoolean::Inspect(Box(0, 0, 0, 1, 2, 3, false));
  EXPECT_EQ(quads.faces, 12);  // the quads are triangulated
  EXPECT_NEAR(quads.volume, 6.0, 1e-12);

  const TMeshBoolean::SurfaceInfo crossing = TMeshBoolean::Inspect(Joined(Cube(1), Cube(1, 0.3, 0.3, 0.3)));
  EXPECT_TRUE(crossing.closed);
  EXPECT_TRUE(crossing.selfIntersecting);
  EXPECT_FALSE(crossing.boundsVolume);
  EXPECT_EQ(crossing.volume, 0.0);
  EXPECT_EQ(crossing.message, "The mesh intersects itself.");

  // A hollow cube whose inner wall faces outwards like the outer one: turned to enclose the
  // shell between them.
  const TMeshBoolean::SurfaceInfo hollow = TMeshBoolean::Inspect(Joined(Cube(3), Cube(1)));
  EXPECT_TRUE(hollow.boundsVolume);
  EXPECT_NEAR(hollow.volume, 26.0, 1e-12);

  const TMeshBoolean::SurfaceInfo open = TMeshBoolean::Inspect(WithoutLastFaces(Cube(1), 1));
  EXPECT_FALSE(open.closed);
  EXPECT_FALSE(open.selfIntersecting);
  EXPECT_EQ(open.message, "The mesh is not closed.");
}

// ---- the remaining operation codes ----------------------------------------------------------------

TEST(TMeshBoolean, ReverseSymmetricAndSplitOperationsGiveTheirVolumes) {
  // Two unit cubes overlapping in a 0.5 x 1 x 1 slab: each difference is 0.5.
  vtkSmartPointer<vtkPolyData> a = Cube(1), b = Cube(1, 0.5, 0, 0);
  const auto reverse = TMeshBoolean::Compute(a, Cube(2, 0.5, 0, 0), TMeshBoolean::kReverseDifference);
  ASSERT_TRUE(reverse.ok) << reverse.message;
  EXPECT_NEAR(VtkVolume(reverse.mesh), 7.0, 1e-9);

  const auto symmetric = TMeshBoolean::Compute(a, b, TMeshBoolean::kSymmetricDifference);
  ASSERT_TRUE(symmetric.ok) << symmetric.message;
  EXPECT_NEAR(VtkVolume(symmetric.mesh), 1.0, 1e-9);

  // All pieces: the union's and the intersection's faces, as they face, so their signed volume
  // is that of both operands; the common part comes closed beside them.
  const auto split = TMeshBoolean::Compute(a, b, TMeshBoolean::kAll);
  ASSERT_TRUE(split.ok) << split.message;
  ASSERT_TRUE(split.second);
  EXPECT_NEAR(SignedVolume(split.mesh), 2.0, 1e-9);
  EXPECT_NEAR(VtkVolume(split.second), 0.5, 1e-9);
  EXPECT_FALSE(TMeshBoolean::Compute(a, b, 6).ok);
  EXPECT_FALSE(TMeshBoolean::Compute(a, b, -1).ok);
}

TEST(TMeshBoolean, EdgesAreTheCrossingCurveOfTheSurfaces) {
  // A sphere of radius 0.6 at x = 0.9 through the cube's face x = 0.5: the crossing is one
  // circle of radius sqrt(0.6^2 - 0.4^2) in that plane.
  const auto result =
      TMeshBoolean::Compute(Cube(1), Sphere(0.6, 0.9, 0, 0, 48), TMeshBoolean::kDifference, true);
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_TRUE(result.edges);
  ASSERT_GT(result.edges->GetNumberOfLines(), 0);
  for (vtkIdType i = 0; i < result.edges->GetNumberOfPoints(); ++i) {
    double p[3];
    result.edges->GetPoint(i, p);
    EXPECT_NEAR(p[0], 0.5, 1e-9);
    EXPECT_NEAR(std::hypot(p[1], p[2]), std::sqrt(0.2), 0.01);
  }
}

// ---- RunCarveBoolean ------------------------------------------------------------------------------

TEST(RunCarveBoolean, SuccessFillsTheResultsAndGivesNoMessage) {
  auto result = vtkSmartPointer<vtkPolyData>::New();
  auto second = vtkSmartPointer<vtkPolyData>::New();
  auto edges = vtkSmartPointer<vtkPolyData>::New();
  vtkSmartPointer<vtkPolyData> ball = Sphere(0.6, 0.9, 0, 0, 24);
  const BooleanResult outcome = RunCarveBoolean(Cube(1), ball, result, edges, 5, false, "unused", false,
                                                false, second, true);
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.message.empty());
  // Every piece of both in the result, what they share beside it.
  EXPECT_GT(VtkVolume(second), 0.01);
  EXPECT_NEAR(SignedVolume(result), 1.0 + SignedVolume(ball), 1e-6);
  EXPECT_GT(edges->GetNumberOfLines(), 0);
}

TEST(RunCarveBoolean, TheCrossingCircleComesAsOneLineClosedByItsFirstPoint) {
  // The circle where the sphere crosses the cube's face x = 0.5, from the near region (0, 2, 5)
  // and from the whole meshes (1, 3, 4): one line whose last id repeats its first, every other
  // point once, all in the face's plane.
  for (int operation : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(operation);
    auto result = vtkSmartPointer<vtkPolyData>::New();
    auto edges = vtkSmartPointer<vtkPolyData>::New();
    ASSERT_TRUE(RunCarveBoolean(Cube(1), Sphere(0.6, 0.9, 0, 0, 24), result, edges, operation, false, "",
                                false, false, nullptr, true)
                    .ok);
    ASSERT_EQ(edges->GetNumberOfLines(), 1);
    vtkNew<vtkIdList> ids;
    edges->GetLines()->GetCellAtId(0, ids);
    ASSERT_GT(ids->GetNumberOfIds(), 3);
    EXPECT_EQ(ids->GetId(0), ids->GetId(ids->GetNumberOfIds() - 1));
    std::vector<vtkIdType> open(ids->GetPointer(0), ids->GetPointer(0) + ids->GetNumberOfIds() - 1);
    std::sort(open.begin(), open.end());
    EXPECT_EQ(std::adjacent_find(open.begin(), open.end()), open.end());
    EXPECT_EQ(static_cast<vtkIdType>(open.size()), edges->GetNumberOfPoints());
    for (vtkIdType i = 0; i < edges->GetNumberOfPoints(); ++i) EXPECT_NEAR(edges->GetPoint(i)[0], 0.5, 1e-6);
    // The curve is laid into the result: each of its points is a corner there.
    for (vtkIdType i = 0; i < edges->GetNumberOfPoints(); ++i) {
      const double* p = edges->GetPoint(i);
      double nearest = 1e300;
      for (vtkIdType j = 0; j < result->GetNumberOfPoints(); ++j)
        nearest = std::min(nearest, vtkMath::Distance2BetweenPoints(p, result->GetPoint(j)));
      ASSERT_LT(std::sqrt(nearest), 1e-6);
    }
  }
}

TEST(RunCarveBoolean, ASecondOperandOfOnePartThatCrossesItselfIsRefused) {
  // The pole pulled through the far side: one closed part whose top fan crosses its bottom.  Its
  // self-intersection test runs beside the corefinement and still decides the answer.
  vtkSmartPointer<vtkPolyData> folded = Sphere(0.6, 0.9, 0, 0, 24);
  folded->GetPoints()->SetPoint(0, 0.9, 0, -0.9);
  ASSERT_EQ(TMeshBoolean::Inspect(folded).message, "The mesh intersects itself.");
  vtkSmartPointer<vtkPolyData> a = Cube(2);
  auto result = vtkSmartPointer<vtkPolyData>::New();
  const BooleanResult outcome =
      RunCarveBoolean(a, folded, result, nullptr, 2, false, "", false, false, nullptr, true);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, "xCarveProgress::The second mesh intersects itself.");
  EXPECT_EQ(result->GetNumberOfPolys(), a->GetNumberOfPolys()) << "a copy of the first operand";
  for (int operation : {0, 2}) {
    SCOPED_TRACE(operation);
    EXPECT_EQ(TMeshBoolean::ComputeNear(a, nullptr, folded, operation, false, {}).message,
              "The second mesh intersects itself.");
  }
  // Both crossing themselves: the second operand's fault is named, as when its test ran first.
  vtkSmartPointer<vtkPolyData> crossing = Sphere(1, 0, 0, 0, 24);
  crossing->GetPoints()->SetPoint(0, 0, 0, -1.5);
  EXPECT_EQ(TMeshBoolean::ComputeNear(crossing, nullptr, folded, 2, false, {}).message,
            "The second mesh intersects itself.");
}

TEST(RunCarveBoolean, FailureReportsTheJobsTextAndLeavesACopyOfTheFirstOperand) {
  vtkSmartPointer<vtkPolyData> a = Cube(2);
  auto result = vtkSmartPointer<vtkPolyData>::New();
  const BooleanResult open = RunCarveBoolean(a, WithoutLastFaces(Cube(1), 1), result, nullptr, 2,
                                             false, "", false, false, nullptr, true);
  EXPECT_FALSE(open.ok);
  EXPECT_EQ(open.message, "xCarveProgress::The second mesh is not closed.");
  EXPECT_EQ(result->GetNumberOfPoints(), a->GetNumberOfPoints());
  EXPECT_EQ(result->GetNumberOfPolys(), a->GetNumberOfPolys());
  EXPECT_NEAR(VtkVolume(result), 8.0, 1e-9);

  const BooleanResult crossing = RunCarveBoolean(Joined(Cube(1), Cube(1, 0.3, 0.3, 0.3)), a, result,
                                                 nullptr, 0, false, "", false, false, nullptr, true);
  EXPECT_FALSE(crossing.ok);
  EXPECT_EQ(crossing.message, "xCarveProgress::The first mesh intersects itself.");

  const BooleanResult noResult =
      RunCarveBoolean(a, Cube(1), nullptr, nullptr, 2, false, "", false, false, nullptr, true);
  EXPECT_FALSE(noResult.ok);
  EXPECT_FALSE(noResult.message.empty());
}

TEST(RunCarveBoolean, TheUserTextDropsTheJobPrefixWhereverItStands) {
  const std::pair<std::string, std::string> cases[] = {
      {"xCarveProgress::The second mesh is not closed.", "The second mesh is not closed."},
      {"Attachment 1: xCarveProgress::A\nAttachment 2: xCarveProgress::B", "Attachment 1: A\nAttachment 2: B"},
      {"Unknown exception occurred", "Unknown exception occurred"},
      {"xCarveProgress::", ""},
      {"", ""},
  };
  for (const auto& [message, user] : cases) EXPECT_EQ(UserTextOfBooleanMessage(message), user) << message;
}

TEST(RunCarveBoolean, TheDialogRunnerRunsTheJobWithTheTitleOnlyWhenAsked) {
  std::vector<std::string> titles;
  SetMeshJobRunner([&titles](const std::function<void()>& task, const std::string& title) {
    titles.push_back(title);
    task();
  });
  auto result = vtkSmartPointer<vtkPolyData>::New();
  const BooleanResult shown = RunCarveBoolean(Cube(1), Cube(1, 0.5, 0, 0), result, nullptr, 2, true,
                                              "Sleeve Extrusion", false, false, nullptr, true);
  const double shownVolume = VtkVolume(result);
  const BooleanResult direct = RunCarveBoolean(Cube(1), Cube(1, 0.5, 0, 0), result, nullptr, 0,
                                               false, "Not shown", false, false, nullptr, true);
  SetMeshJobRunner({});
  EXPECT_TRUE(shown.ok);
  EXPECT_TRUE(direct.ok);
  EXPECT_NEAR(shownVolume, 0.5, 1e-9);
  EXPECT_NEAR(VtkVolume(result), 1.5, 1e-9);
  EXPECT_EQ(titles, std::vector<std::string>{"Sleeve Extrusion"});
}

// ---- xCarveProgress -------------------------------------------------------------------------------

TEST(xCarveProgress, EmptyOperandsAndOperandsThatDoNotMeetForEveryOperation) {
  vtkSmartPointer<vtkPolyData> a = Cube(2);
  vtkNew<vtkPolyData> empty;
  std::string message;
  const auto run = [&message](vtkPolyData* first, vtkPolyData* second, vtkPolyData* result, int operation) {
    message.clear();
    xCarveProgress job(first, second, result, nullptr, nullptr, operation, false, false, true);
    job.ErrorCallback = [&message](const std::string& text) { message = text; };
    job.Execute();
  };
  // An empty A fails and leaves nothing in Result, whatever it held before.
  auto result = Cube(1);
  run(empty, a, result, 2);
  EXPECT_EQ(message, "xCarveProgress::The first mesh is empty.");
  EXPECT_EQ(result->GetNumberOfPolys(), 0);
  // An empty B gives a copy of A, and succeeds.
  run(a, empty, result, 2);
  EXPECT_TRUE(message.empty());
  EXPECT_NEAR(VtkVolume(result), 8.0, 1e-9);
  // Operands that do not meet: intersection empty, B minus A is B, the symmetric difference
  // both; an unknown code is refused with a copy of A.
  struct Case {
    int operation;
    double volume;
  };
  for (const Case& c : {Case{1, 0.0}, Case{3, 1.0}, Case{4, 9.0}}) {
    SCOPED_TRACE(c.operation);
    run(a, Cube(1, 10, 0, 0), result, c.operation);
    EXPECT_TRUE(message.empty()) << message;
    EXPECT_NEAR(result->GetNumberOfPolys() ? VtkVolume(result) : 0.0, c.volume, 1e-9);
  }
  run(a, Cube(1, 10, 0, 0), result, 7);
  EXPECT_EQ(message, "xCarveProgress::Unknown boolean operation 7.");
  EXPECT_NEAR(VtkVolume(result), 8.0, 1e-9);
}

TEST(xCarveProgress, OperandsThatDoNotCrossKeepTheirVolumes) {
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> b;
    int operation;
    double volume, secondVolume;
  };
  // A is a cube of edge 4 (volume 64), B a cube of edge 1: far away, just outside the margin's
  // reach, or deep inside A; a large B swallowing A.
  const std::vector<Case> cases = {
      {"apart, union", Cube(1, 10, 0, 0), 0, 65, 0},
      {"apart, difference", Cube(1, 10, 0, 0), 2, 64, 0},
      {"near but apart, union", Cube(1, 2.8, 0, 0), 0, 65, 0},
      {"near but apart, split", Cube(1, 2.8, 0, 0), 5, 64, 0},
      {"inside, union", Cube(1, 0.3, 0, 0), 0, 64, 0},
      {"inside, difference", Cube(1, 0.3, 0, 0), 2, 63, 0},
      {"inside, split", Cube(1, 0.3, 0, 0), 5, 65, 1},
      {"swallowing, union", Cube(6), 0, 216, 0},
      {"swallowing, difference", Cube(6), 2, 0, 0},
  };
  vtkSmartPointer<vtkPolyData> a = Cube(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = vtkSmartPointer<vtkPolyData>::New();
    auto second = vtkSmartPointer<vtkPolyData>::New();
    const BooleanResult outcome =
        RunCarveBoolean(a, c.b, result, nullptr, c.operation, false, "", false, false, second, true);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    // The signed volume: a cavity counts negative, so a wrong orientation shows.
    EXPECT_NEAR(SignedVolume(result), c.volume, 1e-6);
    EXPECT_NEAR(second->GetNumberOfPolys() ? VtkVolume(second) : 0.0, c.secondVolume, 1e-6);
  }
}

TEST(xCarveProgress, OnlyTheRegionNearBTakesPartAndTheRestIsAppended) {
  // A long bar with a small cube cut out of one end: exact volumes, one closed surface.
  vtkSmartPointer<vtkPolyData> bar = Box(0, 0, 0, 40, 2, 2);
  auto result = vtkSmartPointer<vtkPolyData>::New();
  auto edges = vtkSmartPointer<vtkPolyData>::New();
  const BooleanResult outcome =
      RunCarveBoolean(bar, Cube(1, 20, 1, 1), result, edges, 2, false, "", false, false, nullptr, true);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_NEAR(VtkVolume(result), 160 - 0.125, 1e-9);
  EXPECT_TRUE(TMeshBoolean::Inspect(result).boundsVolume) << TMeshBoolean::Inspect(result).message;
  EXPECT_GT(edges->GetNumberOfLines(), 0);
  // Union and split with a sphere at one end agree with the whole-mesh boolean.
  vtkSmartPointer<vtkPolyData> ball = Sphere(0.8, -19.5, 0.3, 0.2, 24);
  for (int operation : {0, 2, 5}) {
    SCOPED_TRACE(operation);
    auto second = vtkSmartPointer<vtkPolyData>::New();
    ASSERT_TRUE(RunCarveBoolean(bar, ball, result, nullptr, operation, false, "", false, false, second, true).ok);
    const TMeshBoolean::Result whole = TMeshBoolean::Compute(bar, ball, operation);
    ASSERT_TRUE(whole.ok);
    // The same surface; only the new corners' rounding to single precision differs.
    EXPECT_NEAR(VtkVolume(result), VtkVolume(whole.mesh), 1e-6);
    if (operation == 5) {
      EXPECT_NEAR(VtkVolume(second), VtkVolume(whole.second), 1e-6);
    }
  }
}

// A piece of a bar and of the minimal-thickness body taken from it: both closed and sound, but
// their difference makes new corners 5e-5 mm from another corner, whose slivers fold over their
// neighbours once the points are rounded to floats.  Both the job (near part, stored as floats)
// and the whole operands' boolean (rounded here) must give a closed body that does not cross
// itself, of the volume the doubles enclose.
TEST(xCarveProgress, ADifferenceWhoseRoundedCornersWouldFoldGivesABodyThatDoesNotCrossItself) {
  const std::string here = __FILE__;
  const std::string data = here.substr(0, here.find_last_of('/')) + "/data/";
  const TOffMeshReader bar(QString::fromStdString(data + "sliver_fold_a.off"));
  const TOffMeshReader layer(QString::fromStdString(data + "sliver_fold_b.off"));
  ASSERT_TRUE(bar.IsValid()) << bar.GetError().toStdString();
  ASSERT_TRUE(layer.IsValid()) << layer.GetError().toStdString();
  for (vtkPolyData* operand : {bar.GetPolyData(), layer.GetPolyData()})
    ASSERT_TRUE(TMeshBoolean::Inspect(operand).boundsVolume) << TMeshBoolean::Inspect(operand).message;

  const TMeshBoolean::Result whole = TMeshBoolean::Compute(bar.GetPolyData(), layer.GetPolyData(), 2);
  ASSERT_TRUE(whole.ok) << whole.message;
  const double volume = VtkVolume(whole.mesh);
  EXPECT_LT(volume, VtkVolume(bar.GetPolyData()) - 0.01);

  auto carved = vtkSmartPointer<vtkPolyData>::New();
  const BooleanResult outcome =
      RunCarveBoolean(bar.GetPolyData(), layer.GetPolyData(), carved, nullptr, 2, false, "", false, false, nullptr, true);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  auto wholeAsFloats = vtkSmartPointer<vtkPolyData>::New();
  wholeAsFloats->DeepCopy(whole.mesh);
  vtkNew<vtkPoints> floats;
  floats->SetDataTypeToFloat();
  floats->DeepCopy(whole.mesh->GetPoints());
  wholeAsFloats->SetPoints(floats);
  for (vtkPolyData* result : {carved.Get(), wholeAsFloats.Get()}) {
    const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(result);
    EXPECT_TRUE(info.closed);
    EXPECT_FALSE(info.selfIntersecting) << info.message;
    EXPECT_NEAR(VtkVolume(result), volume, 1e-6);
  }
}

// A piece of a bar and of an abutment beside it, both closed and sound, points as floats.  Their
// union makes slivers that would fold once rounded, and the abutment has nearly flat faces of
// its own well away from them, which nothing crosses: mending those too flipped an edge between
// two of them into the fan beside, and the union crossed itself where neither operand did.
TEST(TMeshBoolean, AUnionMendsOnlyTheSliversThatFoldAndLeavesTheOperandsOwnThinFaces) {
  const std::string here = __FILE__;
  const std::string data = here.substr(0, here.find_last_of('/')) + "/data/";
  const TOffMeshReader bar(QString::fromStdString(data + "cap_flip_bar.off"));
  const TOffMeshReader abutment(QString::fromStdString(data + "cap_flip_abutment.off"));
  ASSERT_TRUE(bar.IsValid()) << bar.GetError().toStdString();
  ASSERT_TRUE(abutment.IsValid()) << abutment.GetError().toStdString();
  for (vtkPolyData* operand : {bar.GetPolyData(), abutment.GetPolyData()})
    ASSERT_TRUE(TMeshBoolean::Inspect(operand).boundsVolume) << TMeshBoolean::Inspect(operand).message;

  const TMeshBoolean::Result whole = TMeshBoolean::Compute(bar.GetPolyData(), abutment.GetPolyData(), 0);
  ASSERT_TRUE(whole.ok) << whole.message;
  auto joined = vtkSmartPointer<vtkPolyData>::New();
  const BooleanResult outcome = RunCarveBoolean(bar.GetPolyData(), abutment.GetPolyData(), joined, nullptr, 0, false,
                                                "", false, true, nullptr, true);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  const double expected = VtkVolume(abutment.GetPolyData());
  for (vtkPolyData* result : {whole.mesh.Get(), joined.Get()}) {
    const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(result);
    EXPECT_TRUE(info.closed);
    EXPECT_FALSE(info.selfIntersecting) << info.message;
    // The bar's piece stands almost wholly inside the abutment's.
    EXPECT_NEAR(VtkVolume(result), expected, 1e-3);
  }
}

namespace {

// A closed mesh of the corners and triangles.
vtkSmartPointer<vtkPolyData> MeshOf(const std::vector<std::array<double, 3>>& corners,
                                    const std::vector<std::array<vtkIdType, 3>>& triangles) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  for (const auto& c : corners) points->InsertNextPoint(c.data());
  vtkNew<vtkCellArray> cells;
  for (const auto& t : triangles) cells->InsertNextCell(3, t.data());
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

// A box 2 x 2 x 2 on z = 0 and a body inside it on the same bottom (the same rim, the same three
// bottom faces) whose wall comes out to the box's front wall in one triangle at the middle of the
// front edge of the rim, which both have: the box minus the body is a shell whose walls meet
// only at that corner of the rim.
std::pair<vtkSmartPointer<vtkPolyData>, vtkSmartPointer<vtkPolyData>> BoxAndBodyPinchedAtTheRim() {
  const std::vector<std::array<double, 3>> corners = {
      {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0},  // the rim; 1 is the pinch
      {-0.3, -1, 0.4}, {0.3, -1, 0.4},                             // on the front wall
      {-1, -1, 2}, {1, -1, 2}, {1, 1, 2}, {-1, 1, 2},              // the box's top
      {-0.6, -0.6, 0.3}, {0.6, -0.6, 0.3}, {0, 0, 1.5}};           // inside the box
  const std::vector<std::array<vtkIdType, 3>> bottom = {{0, 4, 1}, {1, 4, 3}, {1, 3, 2}};
  std::vector<std::array<vtkIdType, 3>> box = {{0, 1, 5},  {5, 1, 6},  {1, 2, 6},  {2, 8, 6},  {6, 8, 7},
                                               {6, 7, 5},  {5, 7, 0},  {2, 3, 9},  {2, 9, 8},  {3, 4, 10},
                                               {3, 10, 9}, {4, 0, 7},  {4, 7, 10}, {7, 8, 9},  {7, 9, 10}};
  std::vector<std::array<vtkIdType, 3>> body = {{0, 1, 11},  {11, 1, 5},  {5, 1, 6},  {6, 1, 12},
                                                {12, 1, 2},  {0, 11, 13}, {11, 5, 13}, {5, 6, 13},
                                                {6, 12, 13}, {12, 2, 13}, {2, 3, 13},  {3, 4, 13},
                                                {4, 0, 13}};
  box.insert(box.end(), bottom.begin(), bottom.end());
  body.insert(body.end(), bottom.begin(), bottom.end());
  return {MeshOf(corners, box), MeshOf(corners, body)};
}

}  // namespace

// Two closed bodies on one bottom, the second inside the first but for the points of the rim
// where its wall comes out to the first's: their difference touches itself at those corners,
// which CGAL's corefinement calls manifold (each edge has two faces) although the corner joins
// two fans of faces, and which the repairs of a result cannot walk around (on the wide crop they
// read faces they had removed, on the narrow one they never ended).  Such a difference is refused
// like every result that is no manifold surface; the same operands' union and intersection,
// which are sound, still come back closed, free of self-intersections and of the volumes that
// inclusion and exclusion ask.
TEST(TMeshBoolean, ADifferenceThatTouchesItselfAtACornerIsRefusedWhileTheUnionAndIntersectionStaySound) {
  const std::string here = __FILE__;
  const std::string data = here.substr(0, here.find_last_of('/')) + "/data/";
  struct Case {
    const char* what;
    vtkSmartPointer<vtkPolyData> a, b;
  };
  std::vector<Case> cases;
  const auto [box, body] = BoxAndBodyPinchedAtTheRim();
  cases.push_back({"box and body by hand", box, body});
  std::vector<std::unique_ptr<TOffMeshReader>> readers;
  for (const char* crop : {"rim_pinch_wide", "rim_pinch_narrow"}) {
    for (const char* side : {"_a.off", "_b.off"})
      readers.push_back(std::make_unique<TOffMeshReader>(QString::fromStdString(data + crop + side)));
    const TOffMeshReader& a = *readers[readers.size() - 2];
    const TOffMeshReader& b = *readers.back();
    ASSERT_TRUE(a.IsValid() && b.IsValid()) << crop;
    cases.push_back({crop, a.GetPolyData(), b.GetPolyData()});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (vtkPolyData* operand : {c.a.Get(), c.b.Get()})
      ASSERT_TRUE(TMeshBoolean::Inspect(operand).boundsVolume) << TMeshBoolean::Inspect(operand).message;
    for (const int operation : {TMeshBoolean::kDifference, TMeshBoolean::kSymmetricDifference}) {
      const TMeshBoolean::Result refused = TMeshBoolean::Compute(c.a, c.b, operation);
      EXPECT_FALSE(refused.ok) << "operation " << operation;
      EXPECT_EQ(refused.message, "The result would not be a manifold surface.");
      EXPECT_FALSE(refused.mesh);
    }
    // The job every boolean of the program runs through reports it and keeps a copy of A.
    auto carved = vtkSmartPointer<vtkPolyData>::New();
    const BooleanResult outcome = RunCarveBoolean(c.a, c.b, carved, nullptr, TMeshBoolean::kDifference, false, "",
                                                  false, false, nullptr, true);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(UserTextOfBooleanMessage(outcome.message), "The result would not be a manifold surface.");
    EXPECT_NEAR(VtkVolume(carved), VtkVolume(c.a), 1e-12);

    const TMeshBoolean::Result united = TMeshBoolean::Compute(c.a, c.b, TMeshBoolean::kUnion);
    const TMeshBoolean::Result common = TMeshBoolean::Compute(c.a, c.b, TMeshBoolean::kIntersection);
    ASSERT_TRUE(united.ok) << united.message;
    ASSERT_TRUE(common.ok) << common.message;
    for (vtkPolyData* result : {united.mesh.Get(), common.mesh.Get()}) {
      const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(result);
      EXPECT_TRUE(info.boundsVolume) << info.message;
      EXPECT_EQ(vltest::OpenEdgeCount(result, vltest::kWithNonManifold), 0);
    }
    // The slivers mended along the shared bottom move the surface less than they are thin.
    EXPECT_NEAR(VtkVolume(united.mesh) + VtkVolume(common.mesh), VtkVolume(c.a) + VtkVolume(c.b), 1e-6);
  }
}

TEST(TMeshBoolean, APartWhoseRimPassesAVertexTwiceLeavesTheDecisionToTheWholeOperands) {
  // Two triangles of a cube meeting at one corner only, the rest of the cube beside them: the
  // part is no surface (its rim passes the corner twice) although the cube is one.
  vtkSmartPointer<vtkPolyData> cube = Cube(2);
  std::vector<std::vector<vtkIdType>> faces;
  for (vtkIdType c = 0; c < cube->GetNumberOfCells(); ++c) {
    vtkIdList* ids = cube->GetCell(c)->GetPointIds();
    faces.push_back({ids->GetId(0), ids->GetId(1), ids->GetId(2)});
  }
  std::size_t first = 0, second = 0;
  for (std::size_t i = 0; i < faces.size() && !second; ++i)
    for (std::size_t j = i + 1; j < faces.size() && !second; ++j) {
      int shared = 0;
      for (vtkIdType a : faces[i])
        shared += int(std::count(faces[j].begin(), faces[j].end(), a));
      if (shared == 1) first = i, second = j;
    }
  ASSERT_NE(second, 0u);
  const auto mesh = [&](bool near) {
    auto part = vtkSmartPointer<vtkPolyData>::New();
    part->SetPoints(cube->GetPoints());
    vtkNew<vtkCellArray> cells;
    for (std::size_t f = 0; f < faces.size(); ++f)
      if ((f == first || f == second) == near) cells->InsertNextCell(3, faces[f].data());
    part->SetPolys(cells);
    return part;
  };
  const TMeshBoolean::Result outcome = TMeshBoolean::ComputeNear(mesh(true), mesh(false), Cube(1, 1, 1, 1), 2, false,
                                                                TMeshBoolean::Control{}, false);
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.undecided) << outcome.message;
  // The whole operands decide: the cube less the corner cube.
  const TMeshBoolean::Result whole = TMeshBoolean::Compute(cube, Cube(1, 1, 1, 1), 2);
  ASSERT_TRUE(whole.ok) << whole.message;
  EXPECT_NEAR(VtkVolume(whole.mesh), 8.0 - 0.125, 1e-9);
}

TEST(xCarveProgress, AllPiecesKeepEveryPieceOfBothOperandsJoinedAtTheCrossing) {
  // A long bar and a ball across one end, through the near-part shortcut: the result holds both
  // surfaces as they face (signed volume bar + ball), cut along the crossing curve, where four
  // faces meet at each edge (VTK's feature edges count them) and no edge is left open.
  vtkSmartPointer<vtkPolyData> bar = Box(0, 0, 0, 40, 2, 2);
  vtkSmartPointer<vtkPolyData> ball = Sphere(0.8, -19.5, 0.3, 0.2, 24);
  auto result = vtkSmartPointer<vtkPolyData>::New();
  auto second = vtkSmartPointer<vtkPolyData>::New();
  auto edges = vtkSmartPointer<vtkPolyData>::New();
  ASSERT_TRUE(RunCarveBoolean(bar, ball, result, edges, 5, false, "", false, false, second, true).ok);
  EXPECT_NEAR(SignedVolume(result), SignedVolume(bar) + SignedVolume(ball), 1e-5);
  EXPECT_EQ(vltest::OpenEdgeCount(result), 0);
  vtkIdType segments = 0;
  for (vtkIdType c = 0; c < edges->GetNumberOfLines(); ++c) {
    const vtkIdType* ids = nullptr;
    vtkIdType n = 0;
    edges->GetCellPoints(c, n, ids);
    segments += n - 1;
  }
  EXPECT_GT(segments, 0);
  EXPECT_EQ(vltest::OpenEdgeCount(result, vltest::kWithNonManifold), segments);
  // The common part is the closed lens; the whole-mesh boolean gives the same pieces.
  const TMeshBoolean::Result whole = TMeshBoolean::Compute(bar, ball, TMeshBoolean::kAll);
  ASSERT_TRUE(whole.ok) << whole.message;
  EXPECT_TRUE(TMeshBoolean::Inspect(second).boundsVolume);
  EXPECT_NEAR(VtkVolume(second), VtkVolume(whole.second), 1e-6);
  EXPECT_NEAR(SignedVolume(result), SignedVolume(whole.mesh), 1e-5);
}

TEST(xCarveProgress, SeparatingTouchingPointsKeepsTheVolumesOfCubesThatShareAFace) {
  // A spans x -0.5..0.5; B starts at 0.5 + gap.  With the flag, A's face within 0.0001 of B is
  // pushed out along its normals before the boolean (so its corners leave B's face sideways, and
  // what stays outside B shows in A minus B beyond x 0.5); A's far face never moves.
  vtkSmartPointer<vtkPolyData> a = Cube(1);
  for (double gap : {0.0, 0.00002, 0.0002}) {
    vtkSmartPointer<vtkPolyData> b = Cube(1, 1 + gap, 0, 0);
    for (bool separate : {false, true}) {
      const bool moved = separate && gap <= 0.0001;
      for (int operation : {0, 2}) {
        SCOPED_TRACE(::testing::Message() << "gap " << gap << " separate " << separate << " operation "
                                          << operation);
        auto result = vtkSmartPointer<vtkPolyData>::New();
        const BooleanResult outcome =
            RunCarveBoolean(a, b, result, nullptr, operation, false, "", false, separate, nullptr, true);
        ASSERT_TRUE(outcome.ok) << outcome.message;
        EXPECT_NEAR(VtkVolume(result), operation == 0 ? 2.0 : 1.0, 1e-3);
        // The pushed corners leave slivers 0.0001 wide beside B; stored as floats their faces may
        // touch, so only the untouched cases are checked for self-intersection.
        const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(result);
        EXPECT_TRUE(info.closed);
        if (!moved) {
          EXPECT_TRUE(info.boundsVolume) << info.message;
        }
        double bounds[6];
        result->GetBounds(bounds);
        EXPECT_EQ(bounds[0], -0.5);
        if (operation == 2) {
          if (moved) {
            EXPECT_GT(bounds[1], 0.5 + gap);
            EXPECT_LE(bounds[1], 0.5 + 0.0001 + 1e-6);
          } else {
            EXPECT_EQ(bounds[1], 0.5);
          }
        }
      }
    }
  }
}

// Cubes that meet only along an edge (all of it, or part of B's): their union would hold edges of
// four faces, which no later boolean takes.  The union is refused with a copy of A; what is given
// as a success is always a closed surface.  Their difference is A.
TEST(xCarveProgress, BodiesMeetingOnlyAlongALineOrAtAPointAreNotUnitedIntoANonManifoldSurface) {
  struct Case {
    const char* what;
    double x, y, z;
  };
  const Case cases[] = {{"along an edge", 1, 1, 0}, {"along an edge, B larger", 1.5, 1.5, 0}, {"at a corner", 1, 1, 1}};
  vtkSmartPointer<vtkPolyData> a = Cube(1);
  for (const Case& c : cases) {
    vtkSmartPointer<vtkPolyData> b = Cube(c.x == 1.5 ? 2 : 1, c.x, c.y, c.z);
    for (int operation : {0, 2}) {
      for (bool separate : {false, true}) {
        SCOPED_TRACE(::testing::Message() << c.what << " operation " << operation << " separate " << separate);
        auto result = vtkSmartPointer<vtkPolyData>::New();
        const BooleanResult outcome =
            RunCarveBoolean(a, b, result, nullptr, operation, false, "", false, separate, nullptr, true);
        EXPECT_EQ(vltest::OpenEdgeCount(result, vltest::kWithNonManifold), 0) << "only closed two-manifold surfaces come back";
        const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(result);
        EXPECT_TRUE(info.closed);
        if (operation == 2) {
          ASSERT_TRUE(outcome.ok) << outcome.message;
          EXPECT_NEAR(VtkVolume(result), 1.0, 1e-3);
        } else if (outcome.ok) {
          EXPECT_TRUE(info.boundsVolume) << info.message;
        } else {
          EXPECT_NE(outcome.message.find("manifold"), std::string::npos) << outcome.message;
          EXPECT_NEAR(VtkVolume(result), 1.0, 1e-9) << "a copy of A";
        }
      }
    }
  }
}

TEST(xCarveProgress, ProgressRunsFromZeroToHundredAndAbortFromAnotherThreadStops) {
  EXPECT_EQ(xCarveProgress::ProgressPercent(0.125), 13);
  EXPECT_EQ(xCarveProgress::ProgressPercent(0.375), 38);
  EXPECT_EQ(xCarveProgress::ProgressPercent(0.344), 34);

  vtkSmartPointer<vtkPolyData> a = Sphere(1, 0, 0, 0, 60), b = Sphere(0.7, 0.8, 0.1, 0, 60);
  auto result = vtkSmartPointer<vtkPolyData>::New();
  std::vector<int> percents;
  std::string message = "not called";
  {
    xCarveProgress job(a, b, result, nullptr, nullptr, 2, false, false, true);
    job.ProgressCallback = [&percents](int percent) { percents.push_back(percent); };
    job.ErrorCallback = [&message](const std::string& text) { message = text; };
    job.Execute();
  }
  EXPECT_EQ(message, "not called");
  ASSERT_GE(percents.size(), 2u);
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

  // Abort, called from another thread once the corefinement reports, stops it; A is kept.
  xCarveProgress job(a, b, result, nullptr, nullptr, 2, false, false, true);
  job.ProgressCallback = [&job](int percent) {
    if (percent > 0 && percent < 100) std::thread([&job] { job.Abort(); }).join();
  };
  job.ErrorCallback = [&message](const std::string& text) { message = text; };
  job.Execute();
  EXPECT_EQ(message, "xCarveProgress::The boolean operation was cancelled.");
  EXPECT_EQ(result->GetNumberOfPolys(), a->GetNumberOfPolys());
  job.Abort();  // after the run: nothing to stop
}

namespace {

// A flat sheet (two triangles) from x = -1 to about `right`, y about -1 to 1, in the plane
// z = height: open, so it bounds no volume.  The corners are off the square so that the sheet's
// diagonal misses the cube's edges.
vtkSmartPointer<vtkPolyData> Sheet(double right, double height) {
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(-1.0, -1.3, height);
  points->InsertNextPoint(right, -1.0, height);
  points->InsertNextPoint(right + 0.2 * std::fabs(right), 1.0, height);
  points->InsertNextPoint(-1.0, 1.0, height);
  vtkNew<vtkCellArray> triangles;
  const vtkIdType first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
  triangles->InsertNextCell(3, first);
  triangles->InsertNextCell(3, second);
  auto sheet = vtkSmartPointer<vtkPolyData>::New();
  sheet->SetPoints(points);
  sheet->SetPolys(triangles);
  return sheet;
}

double LineLength(vtkPolyData* lines) {
  double length = 0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < lines->GetNumberOfLines(); ++c) {
    lines->GetLines()->GetCellAtId(c, ids);
    for (vtkIdType k = 1; k < ids->GetNumberOfIds(); ++k) {
      double p[3], q[3];
      lines->GetPoint(ids->GetId(k - 1), p);
      lines->GetPoint(ids->GetId(k), q);
      length += std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
    }
  }
  return length;
}

}  // namespace

TEST(xCarveProgress, TheKitOptionLetsAnOpenSheetSplitAAlongTheCrossing) {
  // A unit cube and a flat sheet through it at z = 0.2: with the option (always on for the split
  // into all pieces) the cube comes back whole and closed, its faces split along the square the
  // sheet crosses it in; without it, or for the whole-mesh operations, the open sheet is refused.
  struct Case {
    const char* name;
    int operation;
    bool kitOption;
    double height;
    bool ok;
    double crossing;  // length of the intersection edges
    double right = 1.0;
    int corners = 4;  // of the cube's vertical edges crossed
  };
  const Case cases[] = {
      {"all pieces", 5, false, 0.2, true, 4.0},
      {"difference with the option", 2, true, 0.2, true, 4.0},
      {"union with the option", 0, true, 0.2, true, 4.0},
      // Ending at x = 0 inside the cube, the sheet crosses it in an open curve of three sides.
      {"a sheet ending inside", 5, false, 0.2, true, 2.0, 0.0, 2},
      {"a sheet far away cuts nothing", 5, false, 5.0, true, 0.0, 1.0, 0},
      {"a sheet beside the cube, within its reach", 5, false, 0.7, true, 0.0, 1.0, 0},
      {"difference without the option", 2, false, 0.2, false, 0.0},
      {"intersection runs on the whole meshes", 1, true, 0.2, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkSmartPointer<vtkPolyData> cube = Cube(1);
    auto result = vtkSmartPointer<vtkPolyData>::New();
    auto second = Cube(3);  // earlier contents
    auto edges = vtkSmartPointer<vtkPolyData>::New();
    std::string message;
    vtkSmartPointer<vtkPolyData> sheet = Sheet(c.right, c.height);
    xCarveProgress job(cube, sheet, result, second, edges, c.operation, c.kitOption, false, true);
    job.ErrorCallback = [&message](const std::string& text) { message = text; };
    job.Execute();
    if (!c.ok) {
      EXPECT_EQ(message, "xCarveProgress::The second mesh is not closed.");
      EXPECT_EQ(result->GetNumberOfPolys(), cube->GetNumberOfPolys()) << "a copy of A";
      continue;
    }
    ASSERT_TRUE(message.empty()) << message;
    const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(result);
    EXPECT_TRUE(info.closed);
    EXPECT_FALSE(info.selfIntersecting);
    EXPECT_NEAR(VtkVolume(result), 1.0, 1e-9);
    EXPECT_EQ(second->GetNumberOfPolys(), 0) << "a sheet has nothing in common with A";
    EXPECT_NEAR(LineLength(edges), c.crossing, 1e-6);
    // The crossing's corners are points of the result now.
    int corners = 0;
    for (vtkIdType i = 0; i < result->GetNumberOfPoints(); ++i) {
      const double* p = result->GetPoint(i);
      if (std::fabs(p[2] - 0.2) < 1e-6 && std::fabs(std::fabs(p[0]) - 0.5) < 1e-9 &&
          std::fabs(std::fabs(p[1]) - 0.5) < 1e-9)
        ++corners;
    }
    EXPECT_EQ(corners, c.corners);
    EXPECT_EQ(edges->GetNumberOfLines(), c.crossing > 0 ? 1 : 0);
    if (c.crossing == 0) {
      EXPECT_EQ(result->GetNumberOfPolys(), cube->GetNumberOfPolys());
    }
  }
}
