// The milling subtraction body: empty below two control points or without a direction, the
// sample count of the path, a closed outward tube whose volume is the cross-section's area times
// the length of a straight path, a rebuild on every change of the path spline and of the shape,
// and the emergency profile's rings, shapes and record (the tube read back with the file).
#include "RecordProjectIO.h"
#include "xEmergencyProfile.h"
#include "xMillingSubtractionBody.h"
#include "xParametricSpline.h"
#include "xSplineConnect.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkFeatureEdges.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>

namespace {

// With z up, a body cut along this direction has its floor at negative z and its lift at positive
// z.
const double kDown[3] = {0, 0, -1};

// Replaces the control points in place, so one body can be given several paths in turn. The path
// must be complete before the spline is marked modified, as the tests read the rebuilt mesh
// straight afterwards.
void SetPath(xMillingSubtractionBody& body, std::initializer_list<std::array<double, 3>> points) {
  body.GetControlPoints()->SetNumberOfPoints(0);
  for (const auto& p : points) body.GetControlPoints()->InsertNextPoint(p.data());
  // InsertNextPoint does not raise the modified time of vtkPoints, so the change has to be
  // announced by hand.
  body.GetControlPoints()->Modified();
  body.GetPathSpline()->Modified();
}

// vtkMassProperties works on triangles, so the mesh must be triangulated.
double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

// Counts edges used by one triangle or by more than two; 0 means closed and manifold. Feature and
// manifold edges are off because the sharp rims of a sound body would be counted too.
vtkIdType OpenEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

// Signed volume by the divergence theorem: positive for outward triangles.
double SignedVolume(vtkPolyData* mesh) {
  double v = 0;
  // Sums the signed tetrahedra between the origin and each triangle, reading three ids per cell,
  // so the mesh must hold triangles only. The triangle (1,0,0), (0,1,0), (0,0,1) adds 1/6, and the
  // reversed order adds -1/6.
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetCellPoints(c, count, ids);
    double a[3], b[3], d[3], bd[3];
    mesh->GetPoint(ids[0], a);
    mesh->GetPoint(ids[1], b);
    mesh->GetPoint(ids[2], d);
    vtkMath::Cross(b, d, bd);
    v += vtkMath::Dot(a, bd) / 6;
  }
  return v;
}

vtkSmartPointer<vtkPoints> Circle(int count, double radius, double z) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  // Runs to count inclusive: the modulo makes the last point an exact copy of the first, so
  // Circle(24, ...) holds 25 points and is closed.
  for (int i = 0; i <= count; ++i) {
    const double t = 2 * vtkMath::Pi() * (i % count) / count;
    points->InsertNextPoint(radius * std::cos(t), radius * std::sin(t), z);
  }
  return points;
}

}  // namespace

TEST(MillingSubtractionBody, EmptyBelowTwoPointsOrWithoutDirection) {
  xMillingSubtractionBody body;
  SetPath(body, {{0, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(body.GetOutputMesh()->GetNumberOfCells(), 0) << "no direction yet";
  body.SetDirection(kDown);
  body.Update();
  EXPECT_GT(body.GetOutputMesh()->GetNumberOfCells(), 0);
  SetPath(body, {{0, 0, 0}});
  EXPECT_EQ(body.GetOutputMesh()->GetNumberOfCells(), 0) << "one point: the path spline's change empties it";
  EXPECT_EQ(body.SampleCount(), 0);
  SetPath(body, {{0, 0, 0}, {0.3, 0, 0}});
  EXPECT_EQ(body.SampleCount(), 4) << "0.3 / 0.075";
  // 0.02 / 0.075 is below one step, so the three control points decide the count.
  SetPath(body, {{0, 0, 0}, {0.01, 0, 0}, {0.02, 0, 0}});
  EXPECT_EQ(body.SampleCount(), 3) << "never fewer samples than control points";
}

TEST(MillingSubtractionBody, AStraightPathSweepsTheSectionIntoAClosedOutwardBody) {
  struct Case {
    const char* name;
    // Depth comes first, the wall's angle in degrees third and the flat share in percent fourth.
    xMillingSubtractionParameters shape;
    double area;  // of the section, closed form
  };
  const double lift = xMillingSubtractionBody::kLift;
  // Flat 100 %: a rectangle (r + c) wide from the lift down to Depth.
  const double flatArea = (0.5 + 5.0) * (3.0 + lift);
  // Flat 0 %: the quarter ellipse (here a circle of radius r) leaves the corner r x r, minus the
  // quarter disc; the polygon of eight steps differs from the disc by well under 1 %.
  const double r = 0.5;
  // With r = 0.5 the corner square is 0.25 and the quarter disc about 0.196, so rounding takes
  // about 0.054 off the section.
  const double roundArea = flatArea - (r * r - 0.25 * vtkMath::Pi() * r * r);
  // Depth 5 instead of 3 deepens the whole rectangle by 2.
  const Case cases[] = {
      {"flat tool", {3.0f, 1.0f, 0.0f, 100.0f, 5.0f}, flatArea},
      {"round tool", {3.0f, 1.0f, 0.0f, 0.0f, 5.0f}, roundArea},
      {"deeper", {5.0f, 1.0f, 0.0f, 100.0f, 5.0f}, (0.5 + 5.0) * (5.0 + lift)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xMillingSubtractionBody body;
    body.SetDirection(kDown);
    SetPath(body, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    body.SetParameters(c.shape);
    vtkPolyData* mesh = body.GetOutputMesh();
    EXPECT_EQ(OpenEdges(mesh), 0) << "closed and manifold";
    EXPECT_GT(SignedVolume(mesh), 0) << "oriented outwards";
    // The path is 10 long, hence the factor. The tolerance is 1 % of the expected volume, wide
    // enough for the polygon that stands in for the arc.
    EXPECT_NEAR(Volume(mesh), c.area * 10.0, 0.01 * c.area * 10.0);
    double bounds[6];
    mesh->GetBounds(bounds);
    EXPECT_NEAR(bounds[4], -double(c.shape.Depth), 1e-4) << "the floor lies Depth down the direction";
    EXPECT_NEAR(bounds[5], lift, 1e-4);
    // The floor's side: W = forward x A = (1, 0, 0) x (0, 0, -1) = (0, 1, 0).
    EXPECT_NEAR(bounds[2], 0.0, 1e-4);
    EXPECT_NEAR(bounds[3], 0.5 + 5.0, 1e-4);
  }
}

TEST(MillingSubtractionBody, TheWallLeansOutByTheAngle) {
  xMillingSubtractionBody body;
  body.SetDirection(kDown);
  SetPath(body, {{0, 0, 0}, {10, 0, 0}});
  body.SetParameters({3.0f, 1.0f, 2.0f, 100.0f, 5.0f});
  double bounds[6];
  body.GetOutputMesh()->GetBounds(bounds);
  // 3 * tan(2°) is about 0.105, so the far side lies near 5.605. The lean is reckoned over Depth
  // alone, without the lift.
  EXPECT_NEAR(bounds[3], 3.0 * std::tan(vtkMath::RadiansFromDegrees(2.0)) + 5.5, 1e-4);
}

TEST(MillingSubtractionBody, InteractiveModeRebuildsOnceWhenLeft) {
  xMillingSubtractionBody body;
  body.SetDirection(kDown);
  SetPath(body, {{0, 0, 0}, {4, 0, 0}});
  body.SetInteractive(true);
  EXPECT_TRUE(body.IsInteractive());
  // Modified times come from one rising counter, so a rebuild on leaving the mode must give a
  // larger value than this one.
  const vtkMTimeType before = body.GetOutputMesh()->GetMTime();
  body.SetInteractive(false);
  EXPECT_GT(body.GetOutputMesh()->GetMTime(), before);
  EXPECT_GT(body.GetOutputMesh()->GetNumberOfCells(), 0);
}

TEST(EmergencyProfileRings, RingsShapesAndTheTubeSurviveTheRecord) {
  const float up[3] = {0, 0, 1};
  xEmergencyProfile profile(Circle(24, 3.0, 0.0), Circle(24, 2.0, 3.0), up);
  // The curves have 25 points each, yet a ring has 10: the rings do not take over the curves'
  // points.
  ASSERT_EQ(profile.GetPointsPerRing(), 10);
  ASSERT_EQ(profile.GetFurtherRingCount(), 1);
  ASSERT_NE(profile.GetRing(1), nullptr);
  EXPECT_EQ(profile.GetRing(2), nullptr);
  double top[3];
  profile.GetRing(1)->GetPoint(0, top);
  EXPECT_NEAR(top[2], 3.0, 1e-4) << "the last ring lies on the line";

  vtkPolyData* surface = profile.GetProfileMesh();
  vtkNew<vtkPolyData> built;
  // The profile rebuilds its mesh in place, so a deep copy is needed to compare against the
  // surface as first built.
  built->DeepCopy(surface);
  profile.SetShapes(0.0f, 0.0f);
  double a[3], b[3];
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); i += 37) {
    surface->GetPoint(i, a);
    built->GetPoint(i, b);
    ASSERT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(a, b)), 0.0, 1e-5) << "shapes 0 keep the built surface";
  }
  profile.SetShapes(1.5f, -0.5f);
  EXPECT_EQ(profile.GetProfileMesh(), surface) << "rebuilt in place";
  EXPECT_FLOAT_EQ(profile.GetSplineConnect()->GetStartShapeFactor(), 1.5f) << "Top Shape acts at the bottom curve";
  EXPECT_FLOAT_EQ(profile.GetSplineConnect()->GetEndShapeFactor(), -0.5f);
  // Takes the largest shift over all points, since the shapes need not move every point.
  double moved = 0;
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) {
    surface->GetPoint(i, a);
    built->GetPoint(i, b);
    moved = std::max(moved, std::sqrt(vtkMath::Distance2BetweenPoints(a, b)));
  }
  EXPECT_GT(moved, 0.05);

  // The folder is deleted with this object, so it has to outlive the load below.
  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(profile, dir.path());
  xEmergencyProfile loaded;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), loaded));
  EXPECT_FLOAT_EQ(loaded.GetTopShape(), 1.5f);
  EXPECT_FLOAT_EQ(loaded.GetBottomShape(), -0.5f);
  ASSERT_EQ(loaded.GetPointsPerRing(), 10) << "the tube came back: the rings can be edited again";
  // Both profiles get the same ring edit and the same shapes; equal surfaces then show that the
  // loaded tube rebuilds like the original. SetPoint does not mark the points modified, hence the
  // explicit calls.
  loaded.GetRing(1)->SetPoint(0, 2.5, 0.0, 3.5);
  loaded.GetRing(1)->Modified();
  profile.GetRing(1)->SetPoint(0, 2.5, 0.0, 3.5);
  profile.GetRing(1)->Modified();
  loaded.SetShapes(1.5f, -0.5f);
  profile.SetShapes(1.5f, -0.5f);
  // The loop below reads both meshes by the same index, so the counts must agree first.
  ASSERT_EQ(loaded.GetProfileMesh()->GetNumberOfPoints(), surface->GetNumberOfPoints());
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); i += 11) {
    surface->GetPoint(i, a);
    loaded.GetProfileMesh()->GetPoint(i, b);
    ASSERT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(a, b)), 0.0, 1e-4) << i;
  }
}
