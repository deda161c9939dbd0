// Placing, resizing and turning an implant: the parts keep their distances along the axis through
// moves, turns and a new mesh file; the parametric implant keeps its platform when it grows and
// its taper when it widens; turns about the centre-line ends keep that end where it is; a new
// implant or pin from a click lands where the click says.

#include "ImplantTestSupport.h"

#include "TInfoBox.h"
#include "TPlannerServices.h"

#include <QTemporaryDir>

#include <vtkCubeSource.h>

namespace {

using implanttest::Axis;
using implanttest::ExpectNear;
using implanttest::ImplantTest;
using implanttest::Origin;
using implanttest::Position;
using implanttest::Vec;

Vec Platform(TImplant& implant) {
  Vec out{};
  implant.GetPlatformPoint(out.data());
  return out;
}

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec Minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// A box STL (millimetres) from z0 to z1 around the z axis: an abutment whose connection reaches
// below the platform by -z0.
void WriteBox(const QString& path, double z0, double z1) {
  vtkNew<vtkCubeSource> box;
  box->SetBounds(-1, 1, -1, 1, z0, z1);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(box->GetOutputPort());
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputConnection(triangles->GetOutputPort());
  const QByteArray name = path.toLocal8Bit();
  writer->SetFileName(name.constData());
  writer->SetFileTypeToBinary();
  writer->Write();
}

}  // namespace

// Each part stands on the axis at its table distance from the platform (0.5 mm per unit here):
// the abutment at its base offset (1 mm below its file origin: 2 units) less both connection
// heights, the analogue at minus the implant's connection height, the sleeve at its offset.
// Moves, turns about the axis and through pivots, and a longer mesh file keep every distance.
TEST_F(ImplantTest, PartsKeepTheirAxisDistancesThroughMovesTurnsAndFileChanges) {
  QTemporaryDir dir;
  const QString shortFile = dir.filePath("implant_short.stl"), longFile = dir.filePath("implant_long.stl");
  implanttest::WriteCylinderSTL(shortFile, 2.0, 10.0);
  implanttest::WriteCylinderSTL(longFile, 2.0, 13.0);
  const QString abutment = dir.filePath("abutment.stl"), analog = dir.filePath("analog.stl");
  WriteBox(abutment, -1, 4);
  WriteBox(analog, -3, 0);

  TImplant implant;
  implant.SetSTLFileName(shortFile);
  implant.SetImplantConnectionHeight(0.5);
  implant.SetAbutmentConnectionHeight(0.25);
  const Vec origin = {10, 10, 6}, axis = {0, 0.6, 0.8}, up = {1, 0, 0};
  implant.SetImplantOrientation(origin.data(), axis.data(), up.data());
  implant.SetPartSTLFile(TImplant::kAbutment, abutment);
  implant.SetPartSTLFile(TImplant::kAnalog, analog);
  implant.SetSleeveParameters(5, 4, 6, 3, "", 0);
  implant.UpdateSleeve(1, 1);
  ASSERT_NE(implant.GetPart(TImplant::kAbutment), nullptr);
  ASSERT_NE(implant.GetPart(TImplant::kAnalog), nullptr);
  ASSERT_NE(implant.GetSleeveObject(), nullptr);

  // Distances along the axis from the platform, in model units.
  const double abutmentDistance = 2 - 0.5 - 1;  // base offset - abutment - implant connection
  const double analogDistance = -1;
  const double sleeveDistance = 6 - 1;  // offset - connection: the sleeve's foot
  auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    const Vec platform = Platform(implant), a = Axis(implant);
    const std::vector<std::pair<TPolyObjectVTK*, double>> parts = {
        {implant.GetPart(TImplant::kAbutment), abutmentDistance},
        {implant.GetPart(TImplant::kAnalog), analogDistance},
        {implant.GetSleeveObject(), sleeveDistance}};
    for (const auto& [part, distance] : parts) {
      const Vec offset = Minus(Position(part), platform);
      EXPECT_NEAR(Dot(offset, a), distance, 1e-6);
      // On the axis: nothing across it.
      EXPECT_NEAR(Dot(offset, offset), distance * distance, 1e-6);
      Vec partAxis{}, second{};
      part->GetAxis(partAxis.data(), second.data());
      ExpectNear(partAxis, a, 1e-9);
    }
  };
  check("placed");
  const Vec moved = {3, -4, 12};
  implant.SetPosition(moved.data());
  check("moved");
  implant.RotateAboutAxis(35);
  check("turned about its axis");
  const Vec turnAxis = {1, 0, 0};
  implant.RotateAboutOrigin(0.4, turnAxis.data());
  ExpectNear(Origin(implant), moved);
  check("turned about its origin");
  const Vec p1 = {20, 0, 0}, p2 = {0, 20, 0}, zAxis = {0, 0, 1};
  implant.RotateImplant(p1.data(), p2.data(), zAxis.data(), 1);
  check("turned about its apex");
  ASSERT_EQ(implant.SetSTLFileName(longFile), 1);
  check("a longer mesh file");
}

// The parametric implant: 4 mm at the platform and 3 mm at the apex when placed; a new length
// keeps the platform; a new platform diameter with a negative apical one keeps the difference.
TEST_F(ImplantTest, ParametricLengthKeepsThePlatformAndDiameterKeepsTheTaper) {
  auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
  EXPECT_NEAR(implant->GetImplantDiameter(), 4, 1e-9);
  EXPECT_NEAR(implant->GetImplantMesh()->GetRadius(0), 3, 1e-9);  // 1.5 mm apical radius
  const Vec platform = Platform(*implant);
  ExpectNear(platform, {10, 10, 16});

  implant->SetImplantLength(14);  // 28 units
  EXPECT_NEAR(implant->GetImplantMesh()->GetLength(), 28, 1e-9);
  ExpectNear(Platform(*implant), platform);
  ExpectNear(Origin(*implant), {10, 10, 2});

  implant->SetDiameter(5, -1);
  EXPECT_NEAR(implant->GetImplantDiameter(), 5, 1e-9);
  EXPECT_NEAR(implant->GetImplantMesh()->GetRadius(0), 4, 1e-9);  // 4 mm apex: still 1 mm less
  implant->SetApicalDiameter(2);
  EXPECT_NEAR(implant->GetImplantMesh()->GetRadius(0), 2, 1e-9);
  EXPECT_NEAR(implant->GetImplantDiameter(), 5, 1e-9);

  // A mesh file's implant has its own length: nothing changes.
  QTemporaryDir dir;
  implanttest::WriteCylinderSTL(dir.filePath("implant.stl"), 2.0, 10.0);
  ASSERT_EQ(implant->SetSTLFileName(dir.filePath("implant.stl")), 1);
  ExpectNear(Axis(*implant), {0, 0, 1}, 1e-9);  // the file mesh takes over the world axis
  ExpectNear(Platform(*implant), platform);
  implant->SetImplantLength(30);
  EXPECT_NEAR(implant->GetImplantMesh()->GetLength(), 20, 1e-6);
}

// Turning about a centre-line end keeps that end; turning towards a dragged point points the
// axis from the pivot at it; other rotate origins do nothing.
TEST_F(ImplantTest, TurnsAboutTheirPivots) {
  auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
  Vec apex{}, far{};
  implant->GetImplantMesh()->GetCenterlinePoints(apex.data(), far.data());
  ExpectNear(apex, {10, 10, -4});
  ExpectNear(far, {10, 10, -24});

  const Vec p1 = {20, 10, 0}, p2 = {10, 20, 0}, xAxis = {1, 0, 0};
  implant->RotateImplantFi(0.5, xAxis.data(), 1, 1);
  Vec apexAfter{}, farAfter{};
  implant->GetImplantMesh()->GetCenterlinePoints(apexAfter.data(), farAfter.data());
  ExpectNear(apexAfter, apex);
  EXPECT_NEAR(std::acos(Dot(Axis(*implant), {0, 0, 1})), 0.5, 1e-9);

  far = farAfter;
  implant->RotateImplantFi(0.3, xAxis.data(), 2, 1);
  implant->GetImplantMesh()->GetCenterlinePoints(apexAfter.data(), farAfter.data());
  ExpectNear(farAfter, far);

  const Vec before = Origin(*implant);
  implant->RotateImplant(p1.data(), p2.data(), xAxis.data(), 3);
  ExpectNear(Origin(*implant), before);

  const Vec target = {far[0] + 20, far[1], far[2]};
  implant->RotateTowardsPoint(target.data(), 2);
  implant->GetImplantMesh()->GetCenterlinePoints(apexAfter.data(), farAfter.data());
  ExpectNear(farAfter, far);
  ExpectNear(Axis(*implant), {1, 0, 0}, 1e-9);
}

// A click places a new implant with its platform at the point and its axis along the direction,
// 15 mm long; a pin's centre lands half its length along the direction.
TEST_F(ImplantTest, PlacedAtAClick) {
  const Vec point = {10, 10, 20}, direction = {0, 0, -1};
  TImplant implant;
  implant.SetName("Implant");
  implant.PlaceAtPoint(point.data(), direction.data());
  ASSERT_NE(implant.GetImplantMesh(), nullptr);
  EXPECT_NEAR(implant.GetImplantLength(), 15, 1e-9);
  ExpectNear(Platform(implant), point);
  ExpectNear(Axis(implant), direction);

  TImplant pin;
  pin.SetSubType(_FIXATION_PIN);
  pin.PlaceAtPoint(point.data(), direction.data());
  ASSERT_NE(pin.GetImplantMesh(), nullptr);
  const double half = pin.GetImplantMesh()->GetLength() / 2;
  ExpectNear(Origin(pin), {10, 10, 20 - half});
}

// Seen in the panorama, the up vector across the view's normal takes the other side when the
// axis points down under sections turned one way, or up under sections turned the other.
TEST_F(ImplantTest, ThePanoramicSectionAngleTurnsTheUpVector) {
  services.hasCamera = true;
  services.cameraDirection[0] = 0;
  services.cameraDirection[1] = 1;
  services.cameraDirection[2] = 0;
  const struct {
    double dirZ, angle;
    bool panorama, flipped;
  } cases[] = {
      {-0.8, -0.3, true, true},  {0.8, 0.3, true, true},   {-0.8, 0.3, true, false},
      {0.8, -0.3, true, false},  {-0.8, 0.0, true, false}, {-0.8, -0.3, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.dirZ << " angle " << c.angle << " panorama " << c.panorama);
    services.panorama = c.panorama;
    services.panoramicAngle = c.angle;
    TImplant implant;
    const Vec centre = {10, 10, 10}, dir = {0.6, 0, c.dirZ};
    const Vec first = {centre[0] + 10 * dir[0], centre[1], centre[2] + 10 * dir[2]};
    const Vec second = {centre[0] - 10 * dir[0], centre[1], centre[2] - 10 * dir[2]};
    implant.SetPlacementPoints(first.data(), second.data());
    const Vec reference = {0, 0, 1};
    implant.PlaceBetweenPoints(reference.data());
    Vec a1{}, a2{}, tangent{};
    implant.GetDirections(a1.data(), a2.data(), tangent.data());
    ExpectNear(a1, dir, 1e-9);
    // Across the axis, against the view normal unless turned.
    ExpectNear(a2, {0, c.flipped ? 1.0 : -1.0, 0}, 1e-9);
  }
}

// After a click placement the info box shows as "ShowImplantInfo" says and hangs at the apex,
// the cursor cross centres on the implant, and the implant shows the parts the panel shows.
TEST_F(ImplantTest, AClickPlacementSetsTheInfoBoxTheCursorAndThePartView) {
  implanttest::OpenSettings settings;
  const Vec point = {10, 10, 20}, direction = {0, 0, -1};
  const struct {
    int showInfo, partView;
    bool sleeve, guide, model;
  } cases[] = {
      {1, 0, false, false, false},
      {0, TPlannerServices::kPartViewSleeves, true, false, false},
      {1, TPlannerServices::kPartViewGuides, false, true, false},
      {1, TPlannerServices::kPartViewModels, false, false, true},
      {1, TPlannerServices::kPartViewSecondSleeve, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "info " << c.showInfo << " view " << c.partView);
    WriteSettingInt(QString(), "ShowImplantInfo", c.showInfo);
    services.partView = c.partView;
    services.centredOn.clear();
    TImplant implant;
    implant.SetName("Implant");
    implant.SetInfoVisible(1 - c.showInfo);
    implant.PlaceAtPoint(point.data(), direction.data());
    ASSERT_NE(implant.GetImplantMesh(), nullptr);
    EXPECT_EQ(implant.IsInfoVisible(), c.showInfo);
    ASSERT_NE(implant.GetInfoBox(), nullptr);
    Vec anchor{};
    implant.GetInfoBox()->GetAnchor(anchor.data());
    const Vec origin = Origin(implant), platform = Platform(implant);
    ExpectNear(anchor, {2 * origin[0] - platform[0], 2 * origin[1] - platform[1], 2 * origin[2] - platform[2]});
    ASSERT_EQ(services.centredOn.size(), 1u);
    EXPECT_EQ(services.centredOn[0], &implant);
    EXPECT_EQ(implant.GetSleeveObject() != nullptr, c.sleeve);
    EXPECT_EQ(implant.GetGuideObject() != nullptr, c.guide);
    EXPECT_EQ(implant.GetModelToolObject() != nullptr, c.model);
  }
  GlobalSettings()->remove("ShowImplantInfo");
}

// A tooth dragged about its pivot turns from the pose recorded at the press: the grabbed point
// follows the mouse, the same mouse point gives the same pose, and back at the grab it is where
// it started.
TEST_F(ImplantTest, AToothTurnsFromItsRecordedStart) {
  TImplant tooth;
  tooth.SetType(_TOOTH);
  tooth.SetImplantType(1);
  const Vec centre = {10, 10, 10}, axis = {0, 0, 1}, up = {1, 0, 0};
  tooth.SetImplantOrientation(centre.data(), axis.data(), up.data(), 20);
  Vec a1{}, a2{}, tangent{};
  tooth.GetDirections(a1.data(), a2.data(), tangent.data());
  const Vec startFirst = a1, startSecond = a2;

  const Vec grab = {15, 10, 10}, quarter = {10, 15, 10};
  tooth.BeginRotation(grab.data());
  for (int repeat = 0; repeat < 2; ++repeat) {
    tooth.RotateTowardsPoint(quarter.data(), 1);
    tooth.GetDirections(a1.data(), a2.data(), tangent.data());
    // A quarter turn about z: the long axis stays, the second axis turns from x to y.
    ExpectNear(a1, startFirst, 1e-9);
    ExpectNear(a2, {-startSecond[1], startSecond[0], startSecond[2]}, 1e-9);
    ExpectNear(Origin(tooth), centre, 1e-9);
  }
  // Dragged over the top: the long axis tips towards the mouse.
  const Vec over = {10, 10, 15};
  tooth.RotateTowardsPoint(over.data(), 1);
  tooth.GetDirections(a1.data(), a2.data(), tangent.data());
  ExpectNear(a1, {-1, 0, 0}, 1e-9);
  tooth.RotateTowardsPoint(grab.data(), 1);
  tooth.GetDirections(a1.data(), a2.data(), tangent.data());
  ExpectNear(a1, startFirst, 1e-9);
  ExpectNear(a2, startSecond, 1e-9);
}
