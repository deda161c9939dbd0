// Where the implant is: placement by point and axes, moving along and turning, the parts that
// follow, reloading a mesh file with the platform kept, the missing-mesh message and picking.

#include "ImplantTestSupport.h"
#include "TImplantCollisionZoneVTK.h"
#include "TCurveVTK.h"
#include "TRenderWindow.h"

#include <QDir>

#include <algorithm>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

namespace {

using implanttest::Axis;
using implanttest::ExpectNear;
using implanttest::ImplantTest;
using implanttest::Origin;
using implanttest::Position;
using implanttest::Vec;

Vec Along(const Vec& p, const Vec& d, double s) {
  return {p[0] + s * d[0], p[1] + s * d[1], p[2] + s * d[2]};
}

Vec Unit(const Vec& v) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / n, v[1] / n, v[2] / n};
}

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

struct PlacementCase {
  const char* name;
  Vec origin;
  Vec normal;  // not necessarily unit
  Vec up;      // not necessarily perpendicular
  Vec shiftDirection;
  double shiftMm;
};

class ImplantPlacementTest : public ImplantTest,
                             public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ImplantPlacementTest, OriginAxesAndMovesFollowTheRequest) {
  const PlacementCase c = GetParam();
  auto implant = Place(c.origin, c.normal, 20, c.up);
  const Vec n = Unit(c.normal);

  // Placement: the body centre at the point, the first axis along the normal, the second one
  // perpendicular to it and towards the up vector.
  ExpectNear(Origin(*implant), c.origin);
  ExpectNear(Axis(*implant), n);
  Vec first{}, second{}, tangent{};
  implant->GetDirections(first.data(), second.data(), tangent.data());
  EXPECT_NEAR(Dot(first, second), 0, 1e-9);
  EXPECT_GT(Dot(second, c.up), 0);
  Vec platform{};
  implant->GetPlatformPoint(platform.data());
  ExpectNear(platform, Along(c.origin, n, 10));
  EXPECT_NEAR(implant->GetImplantLength(), 10.0, 1e-9);  // 20 units of 0.5 mm
  EXPECT_NEAR(implant->GetImplantDiameter(), 4.0, 1e-9);

  // The up direction never points towards +z (implants).
  Vec upDirection{};
  implant->GetUpDirection(upDirection.data());
  EXPECT_LE(upDirection[2], 1e-12);
  EXPECT_NEAR(std::fabs(Dot(upDirection, n)), 1, 1e-9);

  // Shifting subtracts the distance in model units along the direction.
  implant->ShiftAlong(c.shiftDirection.data(), c.shiftMm, 0);
  const Vec shifted = Along(c.origin, c.shiftDirection, -2 * c.shiftMm);
  ExpectNear(Origin(*implant), shifted);
  ExpectNear(Axis(*implant), n);

  // Turning about the own axis keeps origin and axis and turns the second axis by the angle;
  // the angle is absolute.
  implant->RotateAboutAxis(90);
  implant->RotateAboutAxis(90);
  Vec turned{}, turnedTangent{};
  implant->GetDirections(first.data(), turned.data(), turnedTangent.data());
  ExpectNear(Origin(*implant), shifted);
  ExpectNear(first, n);
  ExpectNear(turned, tangent);  // a quarter turn takes the second axis onto first x second
  EXPECT_DOUBLE_EQ(implant->GetRotation(), 90);
  implant->RotateAboutAxis(0);
  implant->GetDirections(first.data(), turned.data(), turnedTangent.data());
  ExpectNear(turned, second);

  // PlaceAlong: a new origin and axis.
  const Vec target = {5, 6, 7};
  const Vec direction = {0, 1, 0};
  implant->PlaceAlong(target.data(), direction.data());
  ExpectNear(Origin(*implant), target);
  ExpectNear(Axis(*implant), direction);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImplantPlacementTest,
    ::testing::Values(
        PlacementCase{"up", {10, 10, 6}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, 2.5},
        PlacementCase{"down", {10, 10, 6}, {0, 0, -3}, {0, 1, 0}, {0, 0, 1}, -1},
        PlacementCase{"tilted", {4, 8, 2}, {1, 1, 1}, {0, 0, 1}, {0, 1, 0}, 0.5},
        PlacementCase{"up vector not perpendicular", {0, 0, 0}, {0, 1, 0}, {0.2, 1, 0.5},
                      {0.6, 0, 0.8}, 4}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST_F(ImplantTest, UpDirectionOfPinsNeverPointsTowardsNegativeX) {
  auto pin = Place({0, 0, 0}, {-1, 0, 0.2});
  pin->SetSubType(_FIXATION_PIN);
  Vec up{};
  pin->GetUpDirection(up.data());
  EXPECT_GT(up[0], 0);
}

TEST_F(ImplantTest, WithoutMeshTheGeometryReportsAndLeavesOutputsAlone) {
  TImplant implant;
  Vec point = {1, 2, 3};
  implant.GetOrigin(point.data());
  ExpectNear(point, {1, 2, 3});
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Critical!");
  EXPECT_EQ(messages.Messages()[0].text,
            "Critical error! Please contact technical support. Error: implantHandle is NULL in "
            "GetOrigin.");
  EXPECT_EQ(messages.Messages()[0].kind, vl::MessageKind::Critical);

  implant.SetPosition(point.data());
  EXPECT_EQ(messages.Messages().back().text,
            "Critical error! Please contact technical support. Error: implantHandle is NULL in "
            "SetPosition.");
  // Operations that callers run over every implant stay silent.
  const size_t shown = messages.Messages().size();
  implant.GetAxisDirection(point.data());
  implant.ShiftAlong(point.data(), 1, 1);
  implant.RotateAboutAxis(10);
  implant.UpdateSleeve(1, 1);
  implant.SetCenterlineVisible(0);
  EXPECT_EQ(implant.FindPart(nullptr), 0);
  EXPECT_EQ(implant.IsAbutmentVisible(), 0);
  EXPECT_EQ(implant.GetImplantLength(), 0);
  EXPECT_EQ(messages.Messages().size(), shown);
  ExpectNear(point, {1, 2, 3});
}

TEST_F(ImplantTest, PartsFollowEveryMoveAtTheirDistancesAlongTheAxis) {
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  implant->SetSleeveParameters(5, 4, 6, 3, "", 0);  // sleeve 3 mm above the connection point
  implant->UpdateSleeve(1, 1);
  implant->UpdateGuidePart(1, 0, nullptr);
  implant->UpdateModelTool(1, 0);
  ASSERT_NE(implant->GetSleeveObject(), nullptr);
  ASSERT_NE(implant->GetSleeveShapeObject(), nullptr);
  ASSERT_NE(implant->GetGuideObject(), nullptr);
  ASSERT_NE(implant->GetModelToolObject(), nullptr);
  ASSERT_NE(implant->GetSecurityZoneObject(), nullptr);
  EXPECT_EQ(implant->IsSleeveVisible(), 1);
  auto* zone = static_cast<TImplantCollisionZoneVTK*>(implant->GetSecurityZoneObject());
  const double length = implant->GetImplantMesh()->GetLength();
  ASSERT_GT(zone->GetMargin(), 0);

  for (const Vec& direction : {Vec{1, 0, 0}, Vec{0, 0.6, 0.8}}) {
    SCOPED_TRACE(direction[1]);
    implant->ShiftAlong(direction.data(), 3, 1);
    Vec platform{};
    implant->GetPlatformPoint(platform.data());
    const Vec axis = Axis(*implant);
    // The sleeve and its shape stand on their foot, at the offset.
    ExpectNear(Position(implant->GetSleeveObject()), Along(platform, axis, 6));
    ExpectNear(Position(implant->GetSleeveShapeObject()), Along(platform, axis, 6));
    // The guide part and the model tool stand on the connection point (30 mm, 25 units long).
    ExpectNear(Position(implant->GetGuideObject()), Along(platform, axis, 30));
    ExpectNear(Position(implant->GetModelToolObject()), Along(platform, axis, 12.5));
    // The safety zone's origin lies half its margin and half the implant's length below the
    // body's centre.
    ExpectNear(Position(implant->GetSecurityZoneObject()),
               Along(Origin(*implant), axis, -(zone->GetMargin() + length) / 2));
    // So the zone runs from one margin beyond the apex to the platform.
    double low = 1e300, high = -1e300;
    vtkPolyData* zoneMesh = zone->GetPolyData();
    for (vtkIdType i = 0; i < zoneMesh->GetNumberOfPoints(); ++i) {
      double p[4] = {0, 0, 0, 1}, w[4];
      zoneMesh->GetPoint(i, p);
      zone->GetActor()->GetMatrix()->MultiplyPoint(p, w);
      double along = 0;
      for (int k = 0; k < 3; ++k) along += (w[k] - platform[k]) * axis[k];
      low = std::min(low, along);
      high = std::max(high, along);
    }
    EXPECT_NEAR(low, -(length + zone->GetMargin()), 1e-6);
    EXPECT_NEAR(high, 0, 1e-6);
  }

  // A connection height lowers every part by that much.
  implant->SetImplantConnectionHeight(1.0);
  implant->SetPosition(Origin(*implant).data());
  Vec platform{};
  implant->GetPlatformPoint(platform.data());
  ExpectNear(Position(implant->GetSleeveObject()), Along(platform, Axis(*implant), 6 - 2));
  // The zone goes down by the connection height too (1 mm: 2 model units, as for the sleeve).
  ExpectNear(Position(implant->GetSecurityZoneObject()),
             Along(Origin(*implant), Axis(*implant), -(zone->GetMargin() / 2 + 2 + length / 2)));

  // Turning the implant turns the parts with it.
  const Vec centre = Origin(*implant);
  const Vec from = Along(centre, {1, 0, 0}, 1), to = Along(centre, {0, 1, 0}, 1);
  implant->RotateImplantToDirections(from.data(), to.data(), Vec{0, 0, 1}.data(), centre.data());
  Vec sleeveFirst{}, sleeveSecond{}, first{}, second{};
  implant->GetSleeveObject()->GetAxis(sleeveFirst.data(), sleeveSecond.data());
  implant->GetImplantMesh()->GetAxis(first.data(), second.data());
  ExpectNear(sleeveFirst, first);
  ExpectNear(sleeveSecond, second);

  // Removing.
  implant->UpdateSleeve(0, 0);
  implant->UpdateGuidePart(0, 0, nullptr);
  implant->UpdateModelTool(0, 0);
  implant->RemoveExtraMesh();
  EXPECT_EQ(implant->GetSleeveObject(), nullptr);
  EXPECT_EQ(implant->GetSleeveShapeObject(), nullptr);
  EXPECT_EQ(implant->GetGuideObject(), nullptr);
  EXPECT_EQ(implant->GetModelToolObject(), nullptr);
  EXPECT_EQ(implant->GetSecurityZoneObject(), nullptr);
  EXPECT_EQ(implant->IsSleeveVisible(), 0);
}

TEST_F(ImplantTest, DrillLengthSetsTheSleeveOffset) {
  auto implant = Place({10, 10, 6}, {0, 0, 1});  // 10 mm long
  implant->SetSleeveParameters(5, 4, 5, 7, "19;;23;-1;25", 0);
  EXPECT_DOUBLE_EQ(implant->GetSleeveOffset(), 14);  // 7 mm
  EXPECT_EQ(implant->GetSleeveDrillLengths(), (QList<double>{38, 46, 50}));
  implant->SetDrillLength(66, 1);  // 33 mm: 33 - 10 - 5 = 18 mm
  EXPECT_DOUBLE_EQ(implant->GetSleeveOffset(), 36);
  implant->SetDrillLength(0, 0);  // clearing keeps the offset
  EXPECT_DOUBLE_EQ(implant->GetSleeveOffset(), 36);
}

TEST_F(ImplantTest, ReloadingTheMeshFileKeepsThePlatform) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString shortFile = folder.filePath("short.stl");
  const QString longFile = folder.filePath("long.stl");
  implanttest::WriteCylinderSTL(shortFile, 2.0, 10.0);
  implanttest::WriteCylinderSTL(longFile, 2.0, 12.0);

  TImplant implant;
  ASSERT_EQ(implant.SetSTLFileName(shortFile), 1);  // stored until placement
  const Vec origin = {10, 10, 6}, axis = {0, 0, 1}, up = {1, 0, 0};
  implant.SetImplantOrientation(origin.data(), axis.data(), up.data());
  EXPECT_EQ(implant.GetSTLFileName(), shortFile);
  EXPECT_NEAR(implant.GetImplantMesh()->GetLength(), 20, 1e-6);
  ExpectNear(Origin(implant), origin, 1e-6);
  Vec platform{};
  implant.GetPlatformPoint(platform.data());

  implant.SetScreenshot(QImage(4, 4, QImage::Format_ARGB32));
  ASSERT_EQ(implant.SetSTLFileName(longFile), 1);
  EXPECT_FALSE(implant.HasScreenshot());
  EXPECT_NEAR(implant.GetImplantMesh()->GetLength(), 24, 1e-6);
  Vec after{};
  implant.GetPlatformPoint(after.data());
  ExpectNear(after, platform, 1e-6);
  ExpectNear(Origin(implant), {10, 10, 4}, 1e-6);  // half the 2 mm difference lower

  // A file that cannot be read: reported, the stored name cleared, the mesh unchanged.
  messages.Clear();
  EXPECT_EQ(implant.SetSTLFileName(folder.filePath("missing.stl")), 0);
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_NEAR(implant.GetImplantMesh()->GetLength(), 24, 1e-6);
  EXPECT_EQ(implant.GetSTLFileName(), longFile);
}

TEST_F(ImplantTest, AnUnreadableMeshFileLeavesAParametricImplant) {
  TImplant implant;
  implant.SetSTLFileName(QDir::temp().filePath("no such implant.stl"));
  const Vec origin = {10, 10, 6}, axis = {0, 0, 1}, up = {1, 0, 0};
  implant.SetImplantOrientation(origin.data(), axis.data(), up.data(), 16);
  ASSERT_NE(implant.GetImplantMesh(), nullptr);
  EXPECT_TRUE(implant.GetImplantMesh()->IsGeneric());
  EXPECT_TRUE(implant.GetSTLFileName().isEmpty());
  EXPECT_EQ(CountMessages("Error loading object " + QDir::temp().filePath("no such implant.stl") +
                          "\nSTLFileName does not exist: " +
                          QDir::temp().filePath("no such implant.stl")),
            1);
  ExpectNear(Origin(implant), origin);
}

TEST_F(ImplantTest, FindPartNamesThePickedPart) {
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  implant->UpdateSleeve(1, 1);
  implant->UpdateGuidePart(1, 0, nullptr);
  EXPECT_EQ(implant->FindPart(implant->GetImplantMesh()->GetActor()), TImplant::kPickBody);
  EXPECT_EQ(implant->FindPart(implant->GetSleeveObject()->GetActor()), TImplant::kPickSleeve);
  EXPECT_EQ(implant->FindPart(implant->GetSleeveShapeObject()->GetActor()), TImplant::kPickSleeve);
  EXPECT_EQ(implant->FindPart(implant->GetSecurityZoneObject()->GetActor()),
            TImplant::kPickSafetyZone);
  // The guide part is not picked.
  EXPECT_EQ(implant->FindPart(implant->GetGuideObject()->GetActor()), TImplant::kPickNone);
  vtkNew<vtkActor> stranger;
  EXPECT_EQ(implant->FindPart(stranger), TImplant::kPickNone);
}

TEST_F(ImplantTest, DeletionHidesTheImplantAndEveryPart) {
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  implant->UpdateSleeve(1, 1);
  implant->SetToothPosition("36");
  implant->SetToothMarker(1);
  ASSERT_TRUE(implant->HasToothMarker());
  implant->MarkDeleted();
  EXPECT_EQ(implant->IsDeleted(), 1);
  EXPECT_EQ(implant->IsVisible(), 0);
  EXPECT_EQ(implant->GetImplantMesh()->IsVisible(), 0);
  EXPECT_EQ(implant->GetSleeveObject()->IsVisible(), 0);
  EXPECT_EQ(implant->GetSecurityZoneObject()->IsVisible(), 0);
  EXPECT_EQ(implant->IsCenterlineVisible(), 0);
  implant->SetToothMarker(0);
  EXPECT_FALSE(implant->HasToothMarker());
}

TEST_F(ImplantTest, InTheMain3DViewTheMeshesAndAxisTubesJoinItsRenderer) {
  TRenderWindow window;
  services.renderWindow = &window;
  vtkRenderer* renderer = window.GetRenderer();
  {
    auto implant = Place({10, 10, 6}, {0, 0, 1});
    EXPECT_EQ(implant->GetRenderer(), renderer);
    EXPECT_TRUE(renderer->GetActors()->IsItemPresent(implant->GetImplantMesh()->GetActor()));
    EXPECT_TRUE(renderer->GetActors()->IsItemPresent(implant->GetSecurityZoneObject()->GetActor()));
    // The implant axis and the prosthetic axis above the platform, picked as part 2.
    TCurveVTK* axis = implant->GetCenterlineObject(1);
    TCurveVTK* prosthetic = implant->GetCenterlineObject(0);
    ASSERT_NE(axis, nullptr);
    ASSERT_NE(prosthetic, nullptr);
    EXPECT_EQ(implant->FindPart(axis->GetActor()), TImplant::kPickCenterline);
    Vec platform{};
    implant->GetPlatformPoint(platform.data());
    ASSERT_EQ(axis->GetCurvePoints().size(), 6u);
    ExpectNear({axis->GetCurvePoints()[3], axis->GetCurvePoints()[4], axis->GetCurvePoints()[5]},
               platform);
    implant->SetCenterlineVisible(0);
    EXPECT_EQ(implant->GetCenterlineObject(0), nullptr);
    EXPECT_EQ(implant->GetCenterlineObject(1), nullptr);
    implant->SetCenterlineVisible(1);
    EXPECT_NE(implant->GetCenterlineObject(1), nullptr);
  }
  // A destroyed implant leaves nothing behind in the renderer.
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 0);
  services.renderWindow = nullptr;
}

}  // namespace
