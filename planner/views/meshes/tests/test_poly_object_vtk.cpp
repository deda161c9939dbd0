// The mesh object base: appearance values, placement (axis alignment, rotation about a point),
// the closed-surface test and the collision test between placed meshes.

#include "MeshTestSupport.h"
#include "TImplantCollisionZoneVTK.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkOBBTree.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <cmath>
#include <string>
#include <vector>

using meshtest::Cube;
using meshtest::Object;
using meshtest::ToWorld;

namespace {

void ExpectVectorNear(const double a[3], const double b[3], double tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

}  // namespace

TEST(TPolyObjectVTK, OpacityPercentReadsBackTruncated) {
  auto object = Object(Cube());
  // 0.29 * 100 and friends lie just below the integer and are cut, as the callers expect.
  const std::vector<std::pair<int, int>> cases = {{29, 28}, {57, 56}, {58, 57}, {50, 50}, {100, 100}, {0, 0}};
  for (const auto& [set, expected] : cases) {
    SCOPED_TRACE(set);
    object->SetOpacityPercent(set);
    EXPECT_EQ(object->GetOpacityPercent(), expected);
  }
}

TEST(TPolyObjectVTK, ColourMaterialVisibilityAndRenderer) {
  vtkNew<vtkRenderer> renderer;
  {
    TImplantVTK object(renderer);
    EXPECT_EQ(object.GetRenderer(), renderer.Get());
    EXPECT_TRUE(renderer->HasViewProp(object.GetActor()));
    EXPECT_EQ(object.GetActor()->GetMapper(), static_cast<vtkMapper*>(object.GetMapper()));
    object.SetColor(QColor(255, 128, 1));
    EXPECT_EQ(object.GetColor(), QColor(255, 128, 1, 255));
    object.SetColor(0.5, 0.25, 1.0);
    EXPECT_EQ(object.GetColor(), QColor(127, 63, 255));  // truncated
    object.SetMaterial(0.1, 0.2, 0.3, 40);
    vtkProperty* property = object.GetActor()->GetProperty();
    EXPECT_DOUBLE_EQ(property->GetAmbient(), 0.1);
    EXPECT_DOUBLE_EQ(property->GetDiffuse(), 0.2);
    EXPECT_DOUBLE_EQ(property->GetSpecular(), 0.3);
    EXPECT_DOUBLE_EQ(property->GetSpecularPower(), 40);
    object.SetVisible(0);
    EXPECT_EQ(object.IsVisible(), 0);
    object.SetVisible(5);
    EXPECT_EQ(object.IsVisible(), 1);
  }
  EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), 0);  // the destructor took the actor away
}

TEST(TPolyObjectVTK, AlignAxisTurnsAboutThePositionOntoTheTargets) {
  const double position[3] = {4, -2, 7};
  struct Case {
    const char* name;
    double primary[3];
    double secondary[3];
  };
  const double s3 = 1 / std::sqrt(3.0);
  const std::vector<Case> cases = {
      {"same axis stays unrotated", {0, 0, 1}, {1, 0, 0}},
      {"opposite turns about the secondary", {0, 0, -1}, {1, 0, 0}},
      {"general direction", {s3, s3, s3}, {s3, -s3, 0}},
      {"secondary only", {0, 0, 1}, {0, 1, 0}},
      {"unnormalised and oblique secondary", {0, 3, 0}, {2, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto object = Object(Cube(), position[0], position[1], position[2]);
    object->AlignAxis(c.primary, c.secondary);
    double p[3], s[3];
    object->GetAxis(p, s);
    double wantP[3] = {c.primary[0], c.primary[1], c.primary[2]};
    vtkMath::Normalize(wantP);
    // The secondary goes as near the target as it can: its part across the primary.
    double wantS[3] = {c.secondary[0], c.secondary[1], c.secondary[2]};
    const double along = vtkMath::Dot(wantS, wantP);
    for (int i = 0; i < 3; ++i) wantS[i] -= along * wantP[i];
    vtkMath::Normalize(wantS);
    ExpectVectorNear(p, wantP, 1e-9);
    ExpectVectorNear(s, wantS, 1e-9);
    // The object-space origin stays at the position.
    const double zero[3] = {0, 0, 0};
    double w[3];
    ToWorld(object.get(), zero, w);
    ExpectVectorNear(w, position, 1e-9);
  }
  // Same target: the matrix keeps the identity rotation exactly.
  auto same = Object(Cube());
  const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  same->AlignAxis(z, x);
  double orientation[3];
  same->GetActor()->GetOrientation(orientation);
  EXPECT_EQ(orientation[0], 0);
  EXPECT_EQ(orientation[1], 0);
  EXPECT_EQ(orientation[2], 0);
  // Opposite: 180 degrees about the secondary (x) maps y to -y.
  auto opposite = Object(Cube());
  const double minusZ[3] = {0, 0, -1};
  opposite->AlignAxis(minusZ, x);
  const double yUnit[3] = {0, 1, 0}, minusY[3] = {0, -1, 0};
  double w[3];
  ToWorld(opposite.get(), yUnit, w);
  ExpectVectorNear(w, minusY, 1e-12);
}

TEST(TPolyObjectVTK, RotateAboutACentreNeverJumps) {
  auto object = Object(Cube(), 5, 0, 0);
  // A non-zero actor origin must not move the object when it turns.
  object->GetActor()->SetOrigin(1, 2, 3);
  const double probe[3] = {0.5, 0.5, 0.5};
  double before[3];
  ToWorld(object.get(), probe, before);
  const double centre[3] = {0, 0, 0};
  object->RotateWXYZ(90, 0, 0, 1, centre);
  double after[3];
  ToWorld(object.get(), probe, after);
  const double expected[3] = {-before[1], before[0], before[2]};  // 90 degrees about z through 0
  ExpectVectorNear(after, expected, 1e-9);

  // Two turns about another point compose.
  const double centre2[3] = {1, 1, 0};
  object->RotateWXYZ(45, 0, 0, 1, centre2);
  object->RotateWXYZ(45, 0, 0, 1, centre2);
  double twice[3];
  ToWorld(object.get(), probe, twice);
  const double expected2[3] = {1 - (after[1] - 1), 1 + (after[0] - 1), after[2]};
  ExpectVectorNear(twice, expected2, 1e-9);

  // Without a centre the object turns about its position: the world point there stays put.
  auto turned = Object(Cube(), 5, 1, 0);
  turned->GetActor()->SetOrigin(0.5, 0, 0);
  const double position[3] = {5, 1, 0};
  vtkNew<vtkMatrix4x4> inverse;
  vtkMatrix4x4::Invert(turned->GetActor()->GetMatrix(), inverse);
  const double p4[4] = {position[0], position[1], position[2], 1};
  double q4[4];
  inverse->MultiplyPoint(p4, q4);
  turned->RotateWXYZ(30, 1, 0, 0, nullptr);
  double fixed[3];
  ToWorld(turned.get(), q4, fixed);
  ExpectVectorNear(fixed, position, 1e-9);
}

TEST(TPolyObjectVTK, ClosedSurfaceFollowsTheMesh) {
  auto cylinder = meshtest::Cylinder(4, 10);
  EXPECT_EQ(cylinder->IsClosed(), 1);
  EXPECT_EQ(cylinder->IsClosed(), 1);
  TImplantCollisionZoneVTK zone(nullptr, 10, 2, 3);
  EXPECT_EQ(zone.IsClosed(), 0);  // open at the platform end

  // A mesh with a hole is open; the same object given a closed mesh later is closed (the state
  // belongs to the mesh it was computed for).
  auto holed = vtkSmartPointer<vtkPolyData>::New();
  holed->DeepCopy(Cube());
  holed->BuildCells();
  holed->DeleteCell(0);
  holed->RemoveDeletedCells();
  auto object = Object(holed);
  EXPECT_EQ(object->IsClosed(), 0);
  object->SetPolyData(Cube());
  EXPECT_EQ(object->GetNumberOfCells(), 12);
  // vtkCubeSource's faces do not share points: that cube is open as a point graph.
  EXPECT_EQ(object->IsClosed(), 0);
  object->BuildGeneric(3, 8);
  EXPECT_EQ(object->IsClosed(), 1);
}

TEST(TPolyObjectVTK, OBBTreeIsKeptUntilReleasedOrTheMeshChanges) {
  auto object = Object(Cube());
  vtkOBBTree* tree = object->GetOBBTree();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(object->GetOBBTree(), tree);
  object->ReleaseOBBTree();
  vtkOBBTree* rebuilt = object->GetOBBTree();
  ASSERT_NE(rebuilt, nullptr);
  object->BuildGeneric(2, 5);
  EXPECT_EQ(object->GetOBBTree()->GetDataSet(), object->GetPolyData());
}

TEST(TPolyObjectVTK, CollidesTable) {
  vltest::App();
  struct Case {
    const char* name;
    double offset[3];
    double turnAboutZ;  // degrees, about the second cube's own centre
    int expected;
  };
  const std::vector<Case> cases = {
      {"overlapping", {0.5, 0.5, 0.5}, 0, 1},
      {"crossing faces", {0.9, 0, 0}, 0, 1},
      {"apart", {2, 0, 0}, 0, 0},
      {"just apart", {1.05, 0, 0}, 0, 0},
      {"touching faces", {1.0, 0, 0}, 0, 1},
      {"touching along an edge", {1.0, 1.0, 0}, 0, 1},
      {"touching faces, shifted", {1.0, 0.3, 0.2}, 0, 1},
      {"apart until turned by the actor", {1.15, 0, 0}, 0, 0},
      {"turned into contact", {1.15, 0, 0}, 45, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = Object(Cube());
    auto b = Object(Cube(), c.offset[0], c.offset[1], c.offset[2]);
    if (c.turnAboutZ != 0) b->RotateWXYZ(c.turnAboutZ, 0, 0, 1, nullptr);
    EXPECT_EQ(a->Collides(b.get()), c.expected);
    EXPECT_EQ(b->Collides(a.get()), c.expected);
  }
  // Cylinders placed by the implant convention: crossing at right angles, then parallel apart.
  auto first = meshtest::Cylinder(2, 10);
  auto second = meshtest::Cylinder(2, 10);
  const double p1[3] = {0, 0, 5}, p2[3] = {5, 0, 0};  // second: x from -5 to 5
  first->SetPosition(p1);
  second->SetPosition(p2);
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  second->AlignAxis(x, y);
  EXPECT_EQ(first->Collides(second.get()), 1);
  const double p3[3] = {3, 0, 5};
  auto third = meshtest::Cylinder(2, 10);
  third->SetPosition(p3);
  EXPECT_EQ(first->Collides(third.get()), 0);
}

TEST(TPolyObjectVTK, CollidesReportsInvalidInput) {
  vltest::App();
  vltest::MessageRecorder recorder;
  auto cube = Object(Cube());
  TImplantVTK empty(nullptr);
  struct Case {
    TPolyObjectVTK* self;
    TPolyObjectVTK* other;
    const char* message;
  };
  const std::vector<Case> cases = {
      {&empty, cube.get(), "Invalid: GetPolyData()->GetPoints()->GetNumberOfPoints()"},
      {cube.get(), nullptr, "Invalid: target->GetPolyData()"},
      {cube.get(), &empty, "Invalid: target->GetPolyData()->GetPoints()->GetNumberOfPoints()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    recorder.Clear();
    EXPECT_EQ(c.self->Collides(c.other), 0);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].text, QString(c.message));
  }
}
