// The 3D item collection's warning recount: which items take part in which test, the pair tested
// once, the orientation reference and its one-time message, and the redraw when a warning goes.

#include "Item3DCollectionTestSupport.h"

#include "GlobalSettings.h"
#include "TCPRCurve.h"
#include "TNerve.h"

#include <QMessageBox>
#include <QSettings>

namespace {

using item3dtest::MakeImplant;
using item3dtest::Tilted;

// The axis At uses by default. kDown is the same line reversed, so a test that reads z as -1 knows
// the direction came from the chosen implant and not from the +1 used without a curve.
const double kUp[3] = {0, 0, 1};
const double kDown[3] = {0, 0, -1};

// Members are built in the order written and destroyed in reverse, so the collection goes first
// while the services, the recorder and the volume still exist.
class Item3DChecksTest : public ::testing::Test {
 protected:
  // The constructor body runs after the last member is built, so the services get the address of a
  // finished collection.
  Item3DChecksTest() { services.collection = &collection; }

  // y and z are fixed, so the gap between two implants is the difference in x times 0.5 mm: At(10)
  // and At(12) stand 1 mm apart, At(10) and At(70) 30 mm. An implantType of 1 makes a scan or
  // library tooth instead of a real implant.
  TImplant* At(double x, const double* direction = kUp, int implantType = 0) {
    const double p[3] = {x, 10, 4};
    return MakeImplant(collection, p, direction, implantType);
  }

  int Boxes(const QString& text) const {
    int n = 0;
    for (const auto& m : recorder.Messages()) n += m.text == text ? 1 : 0;
    return n;
  }

  scenetest::WithApp app;
  scenetest::TestVolume volume;  // 0.5 mm per model unit
  item3dtest::Services services;
  vltest::MessageRecorder recorder;
  item3dtest::Collection collection;
};

TEST_F(Item3DChecksTest, CollidingPairIsCountedOnceAndRedraws) {
  TImplant* a = At(10);
  TImplant* b = At(12);  // 1 mm apart: the 4 mm bodies overlap
  TImplant* far = At(70);

  // A null first argument means that no implant is being dragged, so pairs get their message box.
  // The 0 allows the redraw; other tests pass 1 to hold it back.
  collection.CheckCollisions(nullptr, 0);
  EXPECT_EQ(a->GetCollisionFlag(), 1);
  EXPECT_EQ(b->GetCollisionFlag(), 1);
  EXPECT_EQ(far->GetCollisionFlag(), 0);
  // Tested once, from the earlier implant: one box for the one pair.
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(services.FullRedraws(), 1);
  // The services note 1 when a recount starts and 0 when it ends, so {1, 0} stands for exactly one
  // finished recount.
  EXPECT_EQ(services.inCheck, (std::vector<int>{1, 0}));

  // A dragged implant is tested without boxes.
  recorder.Clear();
  // Naming b as the dragged implant keeps the flags up to date but shows no box, which would
  // interrupt the drag.
  collection.CheckCollisions(b, 0);
  EXPECT_EQ(a->GetCollisionFlag(), 1);
  EXPECT_TRUE(recorder.Messages().empty());
}

// The recount looks at where each implant stands now: one moved next to another between two
// recounts is flagged, and moved away again it is cleared.
TEST_F(Item3DChecksTest, AnImplantMovedBetweenRecountsGetsItsNewWarning) {
  TImplant* a = At(10);
  TImplant* b = At(70);
  // The position is read back here so that b can later return to exactly where it stood.
  double origin[3];
  b->GetOrigin(origin);
  collection.CheckCollisions(nullptr, 1);
  EXPECT_EQ(b->GetCollisionFlag(), 0);

  // Just x changes: 12 is 2 units, or 1 mm, from the implant at 10, the same overlap as in the
  // first test.
  const double near[3] = {12, origin[1], origin[2]};
  b->SetPosition(near);
  collection.CheckCollisions(nullptr, 1);
  EXPECT_EQ(a->GetCollisionFlag(), 1);
  EXPECT_EQ(b->GetCollisionFlag(), 1);

  // Back at x = 70 the gap is 30 mm again. The flag of a must fall too, although a itself did not
  // move.
  b->SetPosition(origin);
  collection.CheckCollisions(nullptr, 1);
  EXPECT_EQ(a->GetCollisionFlag(), 0);
  EXPECT_EQ(b->GetCollisionFlag(), 0);
}

// A caller that redraws every view itself right after gets the recount without its own redraw.
TEST_F(Item3DChecksTest, ABatchWhoseCallerRedrawsRecountsWithoutDrawing) {
  TImplant* a = At(10);
  At(12);
  {
    // The true tells the batch that its caller draws. The recount asked for inside runs when this
    // object leaves the braces, so the flags can be read after them and not before.
    const TItem3DCollection::CollisionCheckBatch batch(&collection, true);
    collection.CheckCollisions(nullptr, 0);
  }
  EXPECT_EQ(a->GetCollisionFlag(), 1);
  // The request passed 0, which allows a redraw, yet the batch overrules it.
  EXPECT_EQ(services.FullRedraws(), 0);
}

// Batches may nest. Requests made inside are merged into one, and it runs when the outermost batch
// is destroyed.
TEST_F(Item3DChecksTest, ABatchHoldsTheRecountsBackAndRunsOneAtItsEnd) {
  TImplant* a = At(10);
  TImplant* b = At(12);
  {
    const TItem3DCollection::CollisionCheckBatch outer(&collection);
    {
      const TItem3DCollection::CollisionCheckBatch inner(&collection);
      // Just the middle request allows a redraw. Neither the first nor the last value may decide
      // alone: a single 0 among the three is enough for the final redraw.
      collection.CheckCollisions(nullptr, 1);
      collection.CheckCollisions(nullptr, 0);
      collection.CheckCollisions(nullptr, 1);
    }
    // Only the last batch to end runs it.
    EXPECT_TRUE(services.inCheck.empty());
    // The two bodies already overlap, so a 0 here shows that the recount is still waiting after
    // the inner batch has ended.
    EXPECT_EQ(a->GetCollisionFlag(), 0);
  }
  // One recount, with the redraw one of them asked for.
  EXPECT_EQ(services.inCheck, (std::vector<int>{1, 0}));
  EXPECT_EQ(a->GetCollisionFlag(), 1);
  EXPECT_EQ(b->GetCollisionFlag(), 1);
  EXPECT_EQ(services.FullRedraws(), 1);
  EXPECT_EQ(recorder.Messages().size(), 1u);

  // A batch without a recount runs none; a dragged implant is never held back.
  services.inCheck.clear();
  { const TItem3DCollection::CollisionCheckBatch idle(&collection); }
  EXPECT_TRUE(services.inCheck.empty());
  {
    const TItem3DCollection::CollisionCheckBatch batch(&collection);
    // b is passed as the dragged implant, so this recount runs at once and its pair of marks is
    // there before the batch ends.
    collection.CheckCollisions(b, 1);
    EXPECT_EQ(services.inCheck, (std::vector<int>{1, 0}));
  }
  // The list has not grown: a recount that ran at once leaves nothing for the end of the batch to
  // run.
  EXPECT_EQ(services.inCheck, (std::vector<int>{1, 0}));
}

// Each row puts two implants 1 mm apart, so they would collide by position alone. What differs is
// the nature of the second one, and the flags of both must agree with it.
TEST_F(Item3DChecksTest, OnlyLiveRealImplantsAndPinsTakePartInCollisions) {
  struct Case {
    const char* what;
    int implantType;
    bool deleted;
    bool pin;
    bool collides;
  };
  const Case cases[] = {
      {"registration scan or library tooth", 1, false, false, false},
      {"implant kept for undo", 0, true, false, false},
      {"fixation pin", 0, false, true, true},
      {"real implant", 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, implants of the previous row would stand at the same places and raise flags of
    // their own.
    collection.DeleteAllItems();
    TImplant* implant = At(10);
    TImplant* other = At(12, kUp, c.implantType);
    if (c.pin) other->SetSubType(_FIXATION_PIN);
    // Deleting this way keeps the object for undo, so the pointer can still be read in the checks
    // below.
    if (c.deleted) collection.DeleteItemByPointer(other);
    ASSERT_EQ(other->IsDeleted(), c.deleted);
    // Passing the implant as the dragged one avoids message boxes; this test looks at flags alone.
    collection.CheckCollisions(implant, 1);
    EXPECT_EQ(implant->GetCollisionFlag(), c.collides ? 1 : 0);
    EXPECT_EQ(other->GetCollisionFlag(), c.collides ? 1 : 0);
  }
}

// The settings open for one test, the key it writes removed afterwards.
struct NerveWarningSetting {
  NerveWarningSetting() { GlobalSettingsOpen(); }
  // The key is removed through the settings while they are still open, and they are closed
  // afterwards. As this is a destructor, it also happens when an ASSERT leaves the test early.
  ~NerveWarningSetting() {
    GlobalSettings()->remove("Implant/Enable_Nerve_Warning");
    CloseGlobalSettings();
  }
  // A copy would remove the key and close the settings a second time, so copying is ruled out.
  NerveWarningSetting(const NerveWarningSetting&) = delete;
  NerveWarningSetting& operator=(const NerveWarningSetting&) = delete;
};

// Setting and visibility act differently. Switching the warning off still clears old marks, while
// hiding the nerve leaves its mark as it was.
TEST_F(Item3DChecksTest, NerveTestsFollowTheSettingAndTheNervesVisibility) {
  NerveWarningSetting setting;
  // Nerve points are given as screen pixels in a view, so the test needs a pane to turn positions
  // into pixels.
  scenetest::ViewPane pane(volume.Get());
  struct Case {
    const char* what;
    int enabled;
    bool visible;
    bool implantWarned;
    int nerveMarkAfter;
  };
  const Case cases[] = {
      {"warning on, visible nerve", 1, true, true, 1},
      {"warning off: old warnings still go", 0, true, false, 0},
      {"hidden nerve: neither reset nor tested", 1, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    collection.DeleteAllItems();
    WriteSettingInt("Implant", "Enable_Nerve_Warning", c.enabled);
    TImplant* implant = At(10);
    auto* nerve = dynamic_cast<TNerve*>(collection.AddObject(_NERVE, 0));
    ASSERT_NE(nerve, nullptr);
    // Through the implant along x.
    for (double x : {0.0, 10.0, 20.0}) {
      // The three points run along x at the y and z that At uses, so the middle one, x = 10, lies
      // on the implant's own position.
      const double point[3] = {x, 10, 4};
      const auto pixel = pane.Screen(point);
      ASSERT_TRUE(nerve->AppendPoint(pixel.data(), pane.widget));
    }
    // Called after the last point, so that the tubes cover the whole line through the implant.
    nerve->RebuildTubes();
    nerve->SetVisible(c.visible ? 1 : 0);
    // Starting from 1 makes a reset visible: it drops to 0 in the second row, while in the third
    // row it stays because the hidden nerve is skipped.
    nerve->SetCollisionFlag(1);  // a warning shown by an earlier recount
    collection.CheckCollisions(implant, 0);
    EXPECT_EQ(implant->GetCollisionFlag(), c.implantWarned ? 1 : 0);
    // A 1 can mean found again, as in the first row, or left alone, as in the third. The implant's
    // flag checked above tells the two apart.
    EXPECT_EQ(nerve->GetCollisionFlag(), c.nerveMarkAfter);
  }
}

// All three rows tilt by 30 degrees, well over the initial limit of 10, so a row without a warning
// was left out because of its kind and not its angle.
TEST_F(Item3DChecksTest, PinsAreLeftOutOfTheOrientationTest) {
  struct Case {
    const char* what;
    bool pin;
    int implantType;
    bool warned;
  };
  const Case cases[] = {
      {"implant tilted 30 degrees", false, 0, true},
      {"pin tilted 30 degrees", true, 0, false},
      {"library tooth tilted 30 degrees", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    collection.DeleteAllItems();
    TImplant* main = At(10);
    collection.SetMainImplant(main);
    const auto tilt = Tilted(30);
    // x = 60 is 25 mm from the main implant, far enough that no collision mixes into the result.
    TImplant* other = At(60, tilt.data(), c.implantType);
    if (c.pin) other->SetSubType(_FIXATION_PIN);
    collection.CheckCollisions(nullptr, 0);
    // The status is a set of bits and 64 is the one for orientation. Masking it keeps other
    // warnings from deciding the test.
    EXPECT_EQ((other->GetCollisionStatus() & 64) != 0, c.warned);
    EXPECT_EQ(main->GetCollisionStatus() & 64, 0);
  }
}

// An axis has no up or down here, so the angle is folded into 0 to 90 degrees: 173 becomes 180 -
// 173 = 7 and 120 becomes 60, while 90 stays.
TEST_F(Item3DChecksTest, DeviationComparesAxesAsLines) {
  TImplant* main = At(10);
  collection.SetMainImplant(main);
  const struct {
    double tilt;
    double expected;
  } cases[] = {{0, 0}, {180, 0}, {7, 7}, {173, 7}, {90, 90}, {120, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tilt);
    const auto direction = Tilted(c.tilt);
    TImplant* other = At(60, direction.data());
    // The deviation comes in radians and is converted before it is compared with the table's
    // degrees.
    EXPECT_NEAR(RadToDeg(collection.GetOrientationDeviation(other)), c.expected, 1e-3);
  }
}

TEST_F(Item3DChecksTest, NoMainImplantNoOrientationWarning) {
  // With a limit of 0 the 40 degree tilt would be warned about as soon as there was a reference,
  // so the silence below comes from having none.
  collection.SetMaxOrientationDeviation(0);
  const auto tilt = Tilted(40);
  TImplant* tilted = At(60, tilt.data());
  collection.CheckCollisions(nullptr, 0);
  EXPECT_EQ(tilted->GetCollisionStatus() & 64, 0);
  EXPECT_TRUE(collection.IsOrientationWithinLimit(89));
  EXPECT_TRUE(recorder.Messages().empty());

  // No CheckCollisions call follows before the status is read: naming a main implant is enough to
  // bring up the warning on the implants already there.
  collection.SetMainImplant(At(10));
  EXPECT_NE(tilted->GetCollisionStatus() & 64, 0);
  EXPECT_FALSE(collection.IsOrientationWithinLimit(1));
  // The limit itself still passes. With a limit of 0, a deviation of 0 is within it and 1 is not.
  EXPECT_TRUE(collection.IsOrientationWithinLimit(0));
}

// With a limit of 5 degrees the implant tilted by 3 stays silent and the one tilted by 7 gets the
// message, once for each time the limit is set.
TEST_F(Item3DChecksTest, OrientationMessageOnReleaseOnceUntilTheLimitIsSetAgain) {
  collection.SetMainImplant(At(10));
  collection.SetMaxOrientationDeviation(5);
  const auto tilt = Tilted(7);
  TImplant* tilted = At(60, tilt.data());
  const auto small = Tilted(3);
  TImplant* within = At(90, small.data());

  // Drops whatever the setup above may have shown, so the counts below belong to the releases.
  recorder.Clear();
  collection.CheckOrientationOnRelease(within);
  EXPECT_TRUE(recorder.Messages().empty());

  collection.CheckOrientationOnRelease(tilted);
  // The second release of the same implant adds nothing, so the count checked next is still 1.
  collection.CheckOrientationOnRelease(tilted);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].title, "Information");
  EXPECT_EQ(recorder.Messages()[0].text, "Implant orientation differs by more then 5 degrees");
  EXPECT_EQ(recorder.Messages()[0].parent, nullptr);

  // The value is the same 5 as before: it is the call, not a change of the limit, that lets the
  // message appear again. The recorder is not cleared, so the total becomes 2.
  collection.SetMaxOrientationDeviation(5);
  collection.CheckOrientationOnRelease(tilted);
  EXPECT_EQ(recorder.Messages().size(), 2u);
}

TEST_F(Item3DChecksTest, InitialLimitIsTenDegrees) {
  collection.SetMainImplant(At(10));
  // 12 degrees is just over the initial limit. The text must name that limit, 10, and not the
  // measured angle, and no limit is set in this test.
  const auto tilt = Tilted(12);
  TImplant* tilted = At(60, tilt.data());
  recorder.Clear();
  collection.CheckOrientationOnRelease(tilted);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_TRUE(recorder.Messages()[0].text.endsWith("10 degrees"));
}

TEST_F(Item3DChecksTest, WarningThatGoesAwayStillRedraws) {
  TImplant* a = At(10);
  TImplant* b = At(12);
  collection.CheckCollisions(nullptr, 0);
  ASSERT_EQ(a->GetCollisionFlag(), 1);

  // x = 80 is 70 units, or 35 mm, from a, so the pair no longer touches.
  const double away[3] = {80, 10, 4};
  b->SetPosition(away);
  // Forgets the redraw of the first recount, so that the 1 counted below belongs to the second.
  services.draws.clear();
  collection.CheckCollisions(nullptr, 0);
  EXPECT_EQ(a->GetCollisionFlag(), 0);
  // No warning is left, but the views still show the old one, so its disappearance needs a redraw
  // as well.
  EXPECT_EQ(services.FullRedraws(), 1);

  // Nothing shown and nothing cleared: no redraw; noRedraw suppresses it anyway.
  services.draws.clear();
  collection.CheckCollisions(nullptr, 0);
  EXPECT_EQ(services.FullRedraws(), 0);
}

TEST_F(Item3DChecksTest, MainImplantIsTheReferenceAndItsMarkMoves) {
  // a points down, while the direction without a curve has z = 1, so reading -1 shows that the
  // reference was used.
  TImplant* a = At(10, kDown);
  TImplant* b = At(60);
  collection.SetMainImplant(a);
  double reference[3];
  collection.GetDefaultImplantDirection(reference);
  EXPECT_NEAR(reference[2], -1.0, 1e-9);
  EXPECT_EQ(a->GetWarningFlag(), 1);

  collection.SetMainImplant(b);
  EXPECT_EQ(a->GetWarningFlag(), 0) << "the previous reference loses its mark";
  EXPECT_EQ(b->GetWarningFlag(), 1);
  EXPECT_EQ(collection.GetMainImplant(), b);

  // Null takes the reference away altogether, and the implant that held it loses its mark as when
  // another takes over.
  collection.SetMainImplant(nullptr);
  EXPECT_FALSE(collection.HasMainImplant());
  EXPECT_EQ(b->GetWarningFlag(), 0);
}

// An implant deleted for undo stays alive but is hidden: it is no orientation reference, so
// tilted implants get no warning, no message on release and new implants follow the jaw.
TEST_F(Item3DChecksTest, AMainImplantDeletedForUndoIsNoReference) {
  TImplant* main = At(10, kDown);
  collection.SetMainImplant(main);
  collection.SetMaxOrientationDeviation(5);
  const auto tilt = Tilted(30);
  TImplant* tilted = At(60, tilt.data());
  collection.CheckCollisions(nullptr, 0);
  ASSERT_NE(tilted->GetCollisionStatus() & 64, 0) << "warned while the reference lives";
  double jaw[3];
  // The reference is set aside for a moment to read the direction the jaw alone gives, then put
  // back. This is the value expected again after the deletion.
  collection.SetMainImplant(nullptr);
  collection.GetDefaultImplantDirection(jaw);
  collection.SetMainImplant(main);

  // The object stays in memory, so asking whether a main implant exists must look at its deleted
  // state and not just at the pointer.
  collection.DeleteItemByPointer(main);
  ASSERT_TRUE(main->IsDeleted());
  EXPECT_FALSE(collection.HasMainImplant());
  EXPECT_EQ(collection.GetMainImplant(), nullptr);
  collection.CheckCollisions(nullptr, 0);
  EXPECT_EQ(tilted->GetCollisionStatus() & 64, 0);
  EXPECT_TRUE(collection.IsOrientationWithinLimit(89));
  recorder.Clear();
  // Armed by hand, so that the silence below is due to the absent reference and not to a message
  // that was already used up.
  tilted->ArmOrientationCheck(true);
  collection.CheckOrientationOnRelease(tilted);
  EXPECT_TRUE(recorder.Messages().empty());
  double direction[3];
  collection.GetDefaultImplantDirection(direction);
  // The deleted implant has z = -1 and the jaw's direction here has z = 1, so the old reference
  // could not pass by accident.
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(direction[a], jaw[a], 1e-12) << "the jaw's, not the deleted one's";
}

TEST_F(Item3DChecksTest, DefaultDirectionFollowsTheJawOfTheCurrentCurve) {
  double direction[3];
  collection.GetDefaultImplantDirection(direction);
  EXPECT_EQ(direction[2], 1.0);
  TCPRCurve* upper = collection.CreateCPRCurve("Maxilla_CPR");
  ASSERT_NE(upper, nullptr);
  // Creating the curve already made it current, so the direction changes without a call to
  // SetCurrentCPR.
  ASSERT_EQ(collection.GetCurrentCPR(), upper);
  collection.GetDefaultImplantDirection(direction);
  EXPECT_EQ(direction[2], -1.0);
}

// The answer is true when nothing needs a number, as in an empty collection. Pins, scans and
// implants deleted for undo are passed over, so one live real implant without a number is what
// turns it false.
TEST_F(Item3DChecksTest, ToothNumbersAreNeededOnImplantsOnly) {
  EXPECT_TRUE(collection.AllImplantsHaveToothNumbers());
  TImplant* implant = At(10);
  TImplant* pin = At(40);
  pin->SetSubType(_FIXATION_PIN);
  At(70, kUp, 1);  // a registration scan (kind 8, IMPLANT_TYPE 1) stands in no tooth position
  implant->SetToothNumber(36);
  EXPECT_TRUE(collection.AllImplantsHaveToothNumbers());
  TImplant* second = At(100);
  EXPECT_FALSE(collection.AllImplantsHaveToothNumbers());
  collection.DeleteItemByPointer(second);
  EXPECT_TRUE(collection.AllImplantsHaveToothNumbers());
}

// Each answer gets its own guide. The No given in the first row must not silence the question
// about the new guide in the second.
TEST_F(Item3DChecksTest, OldSurgicalGuideIsAskedAboutOnce) {
  const struct {
    int answer;
    bool deleted;
  } cases[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    collection.DeleteAllItems();
    recorder.Clear();
    recorder.SetAnswer(c.answer);
    collection.WarnOldSurgicalGuide();  // no guide: nothing
    EXPECT_TRUE(recorder.Messages().empty());

    // The question looks for an item named Surgical Guide, so a plain surface object with that
    // name and the mesh kind is enough here.
    TImplant* guide = At(10, kUp, 1);
    guide->SetType(_MESH_OBJECT);
    guide->SetName("Surgical Guide");
    collection.WarnOldSurgicalGuide();
    // The second call stays silent in both rows: after No the guide was already asked about, and
    // after Yes it is gone.
    collection.WarnOldSurgicalGuide();
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].title, "Warning");
    EXPECT_EQ(recorder.Messages()[0].text,
              "Surgical Guide made with old settings already exists! Do you want to delete it?");
    EXPECT_EQ(collection.FindItemByName("Surgical Guide") == nullptr, c.deleted);
  }
}

}  // namespace
