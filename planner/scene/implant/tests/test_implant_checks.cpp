// The implant's warning tests as the collection's recount runs them: implant against implant
// (touching, safety zones, nested), the warned flag that keeps a lasting contact to one box,
// silent passes, the zone setting, the main-implant mark, and the nerve distance against a
// closed-form distance.

#include "../../tests/Item3DSceneSupport.h"
#include "ImplantTestSupport.h"
#include "TCurveVTK.h"
#include "TNerve.h"

#include <QColor>
#include <QImage>

namespace {

using implanttest::ImplantTest;
using implanttest::SameColour;
using implanttest::Vec;

const QColor kCollision(253, 0, 0);
const QColor kImplantGreen(0, 255, 0);
const QColor kMainMark(242, 170, 67);

// One recount over a pair, the way the collection runs it: reset both, then test the pair once.
int Recount(TImplant& a, TImplant& b, int showMessage) {
  a.ResetSleeveColor();
  b.ResetSleeveColor();
  return a.CheckCollision(&b, showMessage);
}

QColor Shown(TImplant& implant) { return implant.GetImplantMesh()->GetColor(); }

class ImplantCollisionTest : public ImplantTest {
 protected:
  // Two vertical implants of radius 4 (4 mm wide, 0.5 mm voxels), `distance` apart along x.
  void PlacePair(double distance) {
    a = ImplantTest::Place({10, 10, 6}, {0, 0, 1});
    b = ImplantTest::Place({10 + distance, 10, 6}, {0, 0, 1});
  }
  std::unique_ptr<TImplant> a, b;
};

TEST_F(ImplantCollisionTest, TouchingImplantsWarnOnceWhileTheContactLasts) {
  PlacePair(6);  // radii 4 + 4 > 6

  EXPECT_EQ(Recount(*a, *b, 1), 1);
  EXPECT_EQ(CountMessages("Implant Collision Detected!"), 1);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Warning");
  EXPECT_EQ(a->GetCollisionStatus() & TImplant::kStatusTouch, TImplant::kStatusTouch);
  EXPECT_EQ(b->GetCollisionStatus(), a->GetCollisionStatus());
  EXPECT_EQ(a->GetCollisionFlag(), 1);
  EXPECT_EQ(b->GetCollisionFlag(), 1);
  EXPECT_TRUE(SameColour(Shown(*a), kCollision));
  EXPECT_TRUE(SameColour(Shown(*b), kCollision));
  // The implant colour is kept for the end of the warning.
  EXPECT_EQ(a->GetImplantColor(), kImplantGreen);

  // The next pass finds the same contact: flagged again, no second box.  The report's cached
  // screenshot survives the passes (the implant colour did not change).
  a->SetScreenshot(QImage(2, 2, QImage::Format_ARGB32));
  EXPECT_EQ(Recount(*a, *b, 1), 1);
  EXPECT_EQ(a->GetWarnedFlag(), 1);
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(a->HasScreenshot());
  a->SetColor(QColor(1, 2, 3));
  EXPECT_FALSE(a->HasScreenshot());
}

TEST_F(ImplantCollisionTest, OverlappingSafetyZonesAreTooNearAndClearWhenApart) {
  PlacePair(10);  // bodies 8 apart at most, zones (1.5 mm = 3 units) reach 7 + 4 = 11
  ASSERT_EQ(a->GetImplantMesh()->Collides(b->GetImplantMesh()), 0);

  EXPECT_EQ(Recount(*a, *b, 1), 1);
  EXPECT_EQ(CountMessages("Implants are too near!"), 1);
  EXPECT_EQ(CountMessages("Implant Collision Detected!"), 0);
  EXPECT_EQ(a->GetCollisionStatus() & (TImplant::kStatusTooNear | TImplant::kStatusTouch),
            TImplant::kStatusTooNear);
  EXPECT_TRUE(SameColour(Shown(*b), kCollision));

  // Moved apart: the next pass clears the warning and restores the implant colours.
  const double away[3] = {40, 10, 6};
  b->SetPosition(away);
  EXPECT_EQ(Recount(*a, *b, 1), 0);
  EXPECT_EQ(a->GetCollisionStatus(), TImplant::kStatusReset);
  EXPECT_EQ(a->GetCollisionFlag(), 0);
  EXPECT_TRUE(SameColour(Shown(*a), kImplantGreen));
  EXPECT_TRUE(SameColour(Shown(*b), kImplantGreen));
  // One pass later the warned flag is gone too, so a new contact warns again.
  EXPECT_EQ(Recount(*a, *b, 1), 0);
  EXPECT_EQ(a->GetWarnedFlag(), 0);
  const double back[3] = {16, 10, 6};
  b->SetPosition(back);
  EXPECT_EQ(Recount(*a, *b, 1), 1);
  EXPECT_EQ(CountMessages("Implant Collision Detected!"), 1);
}

TEST_F(ImplantCollisionTest, SilentPassesColourAndFlagWithoutABox) {
  PlacePair(6);
  EXPECT_EQ(Recount(*a, *b, 0), 1);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_TRUE(SameColour(Shown(*a), kCollision));
  EXPECT_EQ(a->GetCollisionFlag(), 1);
}

TEST_F(ImplantCollisionTest, WithoutSafetyZonesOnlyRealContactsCount) {
  implanttest::OpenSettings settings;
  WriteSettingInt("Implant", "Security_Zone_Visible", 0);
  PlacePair(10);
  EXPECT_EQ(a->GetSecurityZoneObject(), nullptr);
  EXPECT_EQ(Recount(*a, *b, 1), 0);
  EXPECT_TRUE(messages.Messages().empty());

  const double touching[3] = {16, 10, 6};
  b->SetPosition(touching);
  EXPECT_EQ(Recount(*a, *b, 1), 1);
  EXPECT_EQ(CountMessages("Implant Collision Detected!"), 1);
}

TEST_F(ImplantCollisionTest, AnImplantWhollyInsideAnotherCollides) {
  // A short thin implant inside a long wide one: no surfaces cross.
  a = ImplantTest::Place({10, 10, 6}, {0, 0, 1}, 30);
  b = std::make_unique<TImplant>();
  b->SetImplantOrientation(std::array<double, 3>{10, 10, 6}.data(),
                           std::array<double, 3>{0, 0, 1}.data(),
                           std::array<double, 3>{1, 0, 0}.data(), 10);
  b->SetGenericDiameter(1.0);  // radius 1 unit inside radius 4
  ASSERT_EQ(a->GetImplantMesh()->Collides(b->GetImplantMesh()), 0);  // no surface contact
  EXPECT_EQ(Recount(*a, *b, 1), 1);
  EXPECT_EQ(CountMessages("Implant Collision Detected!"), 1);
  EXPECT_EQ(Recount(*b, *a, 0), 1);
}

TEST_F(ImplantCollisionTest, HiddenOrMeshlessImplantsAreNeverFlagged) {
  PlacePair(6);
  b->SetVisible(0);
  EXPECT_EQ(Recount(*a, *b, 1), 0);
  TImplant unplaced;
  EXPECT_EQ(a->CheckCollision(&unplaced, 1), 0);
  EXPECT_EQ(a->CheckCollision(nullptr, 1), 0);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ImplantCollisionTest, MainMarkShowsOrangeAndRestoresTheImplantColour) {
  PlacePair(6);
  a->SetMainMark(true);
  EXPECT_EQ(a->GetWarningFlag(), 1);
  EXPECT_TRUE(SameColour(Shown(*a), kMainMark));
  // The reference keeps its mark while it collides, and after the reset of the next pass.
  EXPECT_EQ(Recount(*a, *b, 0), 1);
  EXPECT_TRUE(SameColour(Shown(*a), kMainMark));
  EXPECT_TRUE(SameColour(Shown(*b), kCollision));
  a->ResetSleeveColor();
  EXPECT_TRUE(SameColour(Shown(*a), kMainMark));

  a->SetMainMark(false);
  EXPECT_EQ(a->GetWarningFlag(), 0);
  EXPECT_TRUE(SameColour(Shown(*a), kImplantGreen));
  // A colour chosen while marked is the one restored.
  a->SetMainMark(true);
  a->SetColor(QColor(10, 20, 200));
  EXPECT_TRUE(SameColour(Shown(*a), kMainMark));
  a->SetMainMark(false);
  EXPECT_TRUE(SameColour(Shown(*a), QColor(10, 20, 200)));
}

// ---- nerve distance ----------------------------------------------------------------------------

class TestNerve : public TNerve {
 public:
  // A straight nerve from a to b.
  void Straight(const Vec& a, const Vec& b) {
    while (pointCount < 2) AllocatePoint();
    points[0] = a;
    points[1] = b;
    RebuildTubes();
  }
};

struct NerveCase {
  double distance;  // between the nerve line and the implant axis, model units
  int flagged;
};

class ImplantNerveTest : public ImplantTest, public ::testing::WithParamInterface<NerveCase> {};

// The nerve runs along x through (0, 10, 6); the implant stands along z at (20, 10 + d, 6), so
// the distance between nerve line and implant axis is d.  Contact threshold: nerve radius (5)
// + warning distance (2 mm = 4 units) + implant radius (2 mm = 4 units) = 13 units.  The tube
// has 18 sides, so its surface lies between 8.86 and 9 units from the line: the cases keep
// clear of that band.
TEST_P(ImplantNerveTest, FlagsAnImplantCloserThanTheWarningDistance) {
  const NerveCase c = GetParam();
  TestNerve nerve;
  nerve.Straight({-20, 10, 6}, {60, 10, 6});
  ASSERT_NE(nerve.GetWarningTube(), nullptr);
  ASSERT_DOUBLE_EQ(nerve.GetRadius(), 5.0);
  auto implant = ImplantTest::Place({20, 10 + c.distance, 6}, {0, 0, 1}, 30);
  implant->SetDiameter(4, 4);  // a cylinder: placed, the parametric implant narrows to its apex
  ASSERT_DOUBLE_EQ(implant->GetImplantMesh()->GetRadius(1), 4.0);
  ASSERT_DOUBLE_EQ(implant->GetImplantMesh()->GetRadius(0), 4.0);

  implant->ResetSleeveColor();
  nerve.ResetWarning();
  EXPECT_EQ(implant->CheckNerveDistance(&nerve, 1), c.flagged);
  EXPECT_EQ(CountMessages("Implant too close to a Nerve!"), c.flagged);
  EXPECT_EQ(nerve.GetCollisionFlag(), c.flagged);
  EXPECT_EQ((implant->GetCollisionStatus() & TImplant::kStatusNerve) != 0, c.flagged == 1);
  EXPECT_EQ(SameColour(nerve.GetColor(), kCollision), c.flagged == 1);
  EXPECT_EQ(SameColour(Shown(*implant), kCollision), c.flagged == 1);
}

INSTANTIATE_TEST_SUITE_P(Distances, ImplantNerveTest,
                         ::testing::Values(NerveCase{0, 1}, NerveCase{6, 1}, NerveCase{10, 1},
                                           NerveCase{12.5, 1}, NerveCase{13.3, 0},
                                           NerveCase{14, 0}, NerveCase{20, 0}));

TEST_F(ImplantTest, NerveWarningShowsNoBoxForAnAlreadyFlaggedPair) {
  TestNerve nerve;
  nerve.Straight({-20, 10, 6}, {60, 10, 6});
  auto implant = Place({20, 16, 6}, {0, 0, 1}, 30);
  implant->ResetSleeveColor();
  nerve.ResetWarning();
  EXPECT_EQ(implant->CheckNerveDistance(&nerve, 0), 1);  // a silent pass
  EXPECT_TRUE(messages.Messages().empty());
  // Still flagged in the same pass: no box.
  EXPECT_EQ(implant->CheckNerveDistance(&nerve, 1), 1);
  EXPECT_TRUE(messages.Messages().empty());
  // A nerve warned in an earlier pass shows none either.
  implant->ResetSleeveColor();
  nerve.ResetWarning();
  nerve.SetWarnedMark(1);
  EXPECT_EQ(implant->CheckNerveDistance(&nerve, 1), 1);
  EXPECT_TRUE(messages.Messages().empty());
  // Hidden implants are not tested.
  implant->SetVisible(0);
  EXPECT_EQ(implant->CheckNerveDistance(&nerve, 1), 0);
}

// A pair's contact adds its bit to both implants; a nerve warning stays with the implant that
// is near the nerve (the report reads each implant's own bits).
TEST_F(ImplantTest, EachImplantKeepsItsOwnWarningBits) {
  TestNerve nerve;
  nerve.Straight({14, -20, 6}, {14, 60, 6});
  // Axes 6.5 and 13.5 from the nerve (the warning reaches about 13), 7 apart (radii 4 + 4).
  auto nearNerve = Place({20.5, 16, 6}, {0, 0, 1}, 30);
  auto other = Place({27.5, 16, 6}, {0, 0, 1}, 30);
  nearNerve->ResetSleeveColor();
  other->ResetSleeveColor();
  nerve.ResetWarning();
  ASSERT_EQ(nearNerve->CheckNerveDistance(&nerve, 0), 1);
  ASSERT_EQ(other->CheckNerveDistance(&nerve, 0), 0);
  EXPECT_EQ(nearNerve->CheckCollision(other.get(), 0), 1);
  EXPECT_EQ(nearNerve->GetCollisionStatus(),
            TImplant::kStatusReset | TImplant::kStatusNerve | TImplant::kStatusTouch);
  EXPECT_EQ(other->GetCollisionStatus(), TImplant::kStatusReset | TImplant::kStatusTouch);
  // Tested the other way round, the far implant still gets no nerve bit.
  nearNerve->ResetSleeveColor();
  other->ResetSleeveColor();
  ASSERT_EQ(nearNerve->CheckNerveDistance(&nerve, 0), 1);
  EXPECT_EQ(other->CheckCollision(nearNerve.get(), 0), 1);
  EXPECT_EQ(other->GetCollisionStatus() & TImplant::kStatusNerve, 0);
  EXPECT_NE(nearNerve->GetCollisionStatus() & TImplant::kStatusNerve, 0);
}

// ---- the collection's recount after a shift ---------------------------------------------------

TEST(ImplantShiftTest, AnUpdatingShiftLetsTheCollectionRecountSilently) {
  scenetest::Item3DScene scene;
  vltest::MessageRecorder messages;
  TImplant* a = scene.AddImplant({8, 12, 8});
  TImplant* b = scene.AddImplant({24, 12, 8});  // 3 mm wide: radius 3, zones reach 6
  scene.collection->CheckCollisions(nullptr, 0);
  ASSERT_EQ(b->GetCollisionFlag(), 0);

  const double towardsA[3] = {1, 0, 0};
  b->ShiftAlong(towardsA, 6.0, 0);  // 12 units closer (4 apart): touching, but no recount
  EXPECT_EQ(b->GetCollisionFlag(), 0);
  b->ShiftAlong(towardsA, 0.5, 1);  // one more unit, then the recount of a drag
  EXPECT_EQ(b->GetCollisionFlag(), 1);
  EXPECT_EQ(a->GetCollisionFlag(), 1);
  EXPECT_NE(b->GetCollisionStatus() & TImplant::kStatusTouch, 0);
  EXPECT_TRUE(messages.Messages().empty());
}

}  // namespace
