// The parametric abutment of an implant without abutment file: built only where
// "AutoCreateAbutments" asks for it, standing on the platform with the implant's coronal width,
// a collar of the abutment height under a cone of the cone height that leans by the abutment
// angle; rebuilt when its sizes or the implant's diameter change, moved (not rebuilt) with the
// implant.  One model unit is 0.5 mm here.

#include "ImplantTestSupport.h"

#include <QTemporaryDir>

#include <vtkPoints.h>
#include <vtkPolyData.h>

namespace {

using implanttest::ExpectNear;
using implanttest::ImplantTest;
using implanttest::Position;
using implanttest::Vec;

class ImplantAbutmentTest : public ImplantTest {
 protected:
  void AutoCreate(bool on) {
    GlobalSettings()->remove("Implant");
    if (on) WriteSettingInt("Implant", "AutoCreateAbutments", 1);
  }
  static Vec Platform(TImplant& implant) {
    Vec out{};
    implant.GetPlatformPoint(out.data());
    return out;
  }
  // Part-space extents (the platform at the origin, the axis along +z).
  static void Bounds(TPolyObjectVTK* mesh, double out[6]) { mesh->GetPolyData()->GetBounds(out); }
  // The mean of the points above the collar: the cone's far ring.
  static Vec ConeTop(TPolyObjectVTK* mesh, double collar) {
    vtkPoints* points = mesh->GetPolyData()->GetPoints();
    Vec sum{};
    int n = 0;
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      double p[3];
      points->GetPoint(i, p);
      if (p[2] <= collar + 1e-6) continue;
      for (int k = 0; k < 3; ++k) sum[k] += p[k];
      ++n;
    }
    if (n) for (double& v : sum) v /= n;
    return sum;
  }
  implanttest::OpenSettings settings;
  QTemporaryDir folder;
};

}  // namespace

TEST_F(ImplantAbutmentTest, OnlyTheSettingGivesANewImplantOne) {
  AutoCreate(false);
  auto plain = Place({10, 10, 6}, {0, 0, 1}, 20);
  EXPECT_EQ(plain->GetAbutmentObject(), nullptr);
  EXPECT_EQ(plain->GetAbutmentHeight(), 0);
  EXPECT_EQ(plain->GetAbutmentConeHeight(), 0);

  AutoCreate(true);
  auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
  TPolyObjectVTK* abutment = implant->GetAbutmentObject();
  ASSERT_NE(abutment, nullptr);
  // The defaults: 2 mm collar, 2.5 mm cone.
  EXPECT_NEAR(implant->GetAbutmentHeight(), 4, 1e-9);
  EXPECT_NEAR(implant->GetAbutmentConeHeight(), 5, 1e-9);
  ExpectNear(Position(abutment), Platform(*implant));
  double b[6];
  Bounds(abutment, b);
  // As wide as the implant's platform (4 mm), from the platform up collar plus cone.
  EXPECT_NEAR(b[1] - b[0], 8, 1e-3);
  EXPECT_NEAR(b[4], 0, 1e-6);
  EXPECT_NEAR(b[5], 9, 1e-6);
  ExpectNear(ConeTop(abutment, 4), {0, 0, 9}, 1e-6);

  // Both heights 0: no abutment.
  implant->SetAbutmentHeight(0);
  EXPECT_NE(implant->GetAbutmentObject(), nullptr);  // the cone alone
  implant->SetAbutmentConeHeight(0);
  EXPECT_EQ(implant->GetAbutmentObject(), nullptr);
}

// The cone leans by the abutment angle to -y, a negative angle the other way; the collar keeps
// standing on the platform.
TEST_F(ImplantAbutmentTest, TheConeLeansByTheAngle) {
  AutoCreate(true);
  auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
  const double collar = 4, cone = 5;
  for (double degrees : {0.0, 20.0, -20.0, 45.0}) {
    SCOPED_TRACE(degrees);
    implant->SetAbutmentAngle(degrees);
    TPolyObjectVTK* abutment = implant->GetAbutmentObject();
    ASSERT_NE(abutment, nullptr);
    const double a = degrees * 3.141592653589793 / 180;
    ExpectNear(ConeTop(abutment, collar), {0, -cone * std::sin(a), collar + cone * std::cos(a)}, 1e-6);
    ExpectNear(Position(abutment), Platform(*implant));
  }
}

// A wider implant widens its parametric abutment; a move carries it along unchanged; pins and
// surface objects never get one.
TEST_F(ImplantAbutmentTest, FollowsTheImplantsWidthAndMoves) {
  AutoCreate(true);
  auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
  implant->SetDiameter(6, -1);
  TPolyObjectVTK* abutment = implant->GetAbutmentObject();
  ASSERT_NE(abutment, nullptr);
  double b[6];
  Bounds(abutment, b);
  EXPECT_NEAR(b[1] - b[0], 12, 1e-3);

  const Vec moved = {20, -4, 3};
  implant->SetPosition(moved.data());
  EXPECT_EQ(implant->GetAbutmentObject(), abutment);
  ExpectNear(Position(abutment), Platform(*implant));

  // A library abutment replaces it; taking the file away leaves none (its height was the file's).
  const QString file = folder.filePath("part.stl");
  implanttest::WriteCylinderSTL(file, 1.5, 4.0);
  implant->SetAbutmentSTLFile(file);
  EXPECT_NEAR(implant->GetAbutmentHeight(), 8, 1e-6);
  implant->SetAbutmentSTLFile(QString());
  EXPECT_EQ(implant->GetAbutmentObject(), nullptr);

  const QString pinFile = folder.filePath("fixation_pin.stl");
  implanttest::WriteCylinderSTL(pinFile, 0.75, 20.0);
  TImplant pin;
  pin.SetSTLFileName(pinFile);
  const Vec at = {10, 10, 6}, along = {0, 0, 1}, across = {1, 0, 0};
  pin.SetImplantOrientation(at.data(), along.data(), across.data());
  ASSERT_TRUE(pin.IsFixationPin());
  pin.SetAbutmentHeight(2);
  EXPECT_EQ(pin.GetAbutmentObject(), nullptr);

  TImplant surface;
  surface.SetImplantType(1);
  const Vec origin = {10, 10, 6}, axis = {0, 0, 1}, up = {1, 0, 0};
  surface.SetImplantOrientation(origin.data(), axis.data(), up.data(), 20);
  EXPECT_EQ(surface.GetAbutmentObject(), nullptr);
  surface.SetAbutmentHeight(2);
  EXPECT_EQ(surface.GetAbutmentObject(), nullptr);
}

// The planning toolbar's implants start as a generic mesh: with the setting they get the
// abutment at once, and it follows a new size; a pin made the same way gets none.
TEST_F(ImplantAbutmentTest, AGenericNewImplantGetsOneAndKeepsItThroughANewSize) {
  AutoCreate(true);
  TImplant implant;
  implant.SetGenericMesh(4, 10);
  TPolyObjectVTK* abutment = implant.GetAbutmentObject();
  ASSERT_NE(abutment, nullptr);
  ExpectNear(Position(abutment), Platform(implant));
  implant.SetGenericMesh(5, 12);
  abutment = implant.GetAbutmentObject();
  ASSERT_NE(abutment, nullptr);
  double b[6];
  Bounds(abutment, b);
  EXPECT_NEAR(b[1] - b[0], 10, 1e-3);  // 5 mm wide
  ExpectNear(Position(abutment), Platform(implant));

  TImplant pin;
  pin.SetSubType(_FIXATION_PIN);
  pin.SetGenericMesh(1.5, 20);
  EXPECT_EQ(pin.GetAbutmentObject(), nullptr);

  AutoCreate(false);
  TImplant plain;
  plain.SetGenericMesh(4, 10);
  EXPECT_EQ(plain.GetAbutmentObject(), nullptr);
}

// The library choice's order: heights, then the generic mesh, then the (empty) abutment file.
TEST_F(ImplantAbutmentTest, TheLibraryChoicesOrderKeepsTheAbutment) {
  AutoCreate(true);
  TImplant implant;
  implant.SetAbutmentHeight(2);
  implant.SetAbutmentConeHeight(2.5);
  implant.SetGenericMesh(4, 10);
  implant.SetAbutmentSTLFile(QString());
  ASSERT_NE(implant.GetAbutmentObject(), nullptr);
  const Vec point = {10, 10, 10}, axis = {0, 0, -1};
  implant.PlaceAlong(point.data(), axis.data());
  ASSERT_NE(implant.GetAbutmentObject(), nullptr);
  ExpectNear(Position(implant.GetAbutmentObject()), Platform(implant));
}
