// The 3D item collection's mouse dispatch in real 2D views: deletion on request (whole object or
// point, by kind and answer), the releases swallowed after a point deletion, creation by mode
// (two-click implants, library teeth from the pending names, pins) and the presses and moves it
// leaves to others.

#include "Item3DCollectionTestSupport.h"

#include "TImageType.h"

#include <QMessageBox>

namespace {

using item3dtest::Press;
using item3dtest::Release;
using scenetest::Pixel;

// A test item whose hit test tells a point (2) from the line between its points (1), the way
// the curves answer, and that counts its point deletions.
class PointItem : public scenetest::TestItem {
 public:
  using TestItem::TestItem;
  // Returns 0 when neither a point nor the line is hit. Points are tried first, so a click on a
  // point that also lies on the line still answers 2.
  int HitTest(const double pos[2], TWidget2D* widget) override {
    // The qualified call runs the TObject3D lookup whatever a subclass overrides, so that an index
    // of 0 or more here means a real point. The unqualified call on the next line is virtual and
    // may also report a hit on the line.
    if (TObject3D::FindPoint(pos, widget) >= 0) return 2;
    return FindPoint(pos, widget) != kNoHit ? 1 : 0;
  }
  // Neither argument is used and no point is removed. The item just counts the call and returns 1,
  // so its points are still there for the checks that follow.
  int DeletePointAtMouse(QMouseEvent*, TWidget2D*) override {
    ++pointDeletions;
    return 1;
  }
  int pointDeletions = 0;
};

// An implant picked at its origin's pixel (the implant itself leaves picking to the 3D view).
class PickableImplant : public TImplant {
 public:
  // Projects the origin into the view and compares in screen pixels, so the pick distance does not
  // depend on zoom. The implant has one pick position, hence index 0 for a hit and kNoHit
  // otherwise.
  int FindPoint(const double pos[2], TWidget2D* widget) override {
    double origin[3] = {0, 0, 0};
    GetOrigin(origin);
    double pixel[2];
    widget->WorldToScreen(origin, pixel);
    return IsWithinPickDistance(pos, pixel) ? 0 : kNoHit;
  }
};

class Item3DMouseTest : public ::testing::Test {
 protected:
  // The constructor body runs after all members are built, so the services get the address of a
  // finished collection before a test body uses either of them.
  Item3DMouseTest() { services.collection = &collection; }

  // An item of the kind with points at model x = 10, 14, ... on the slice, shown in the pane.
  PointItem* AddItem(int kind, int points, scenetest::ViewPane& in) {
    // The raw pointer is taken before ownership moves into the collection, which lets a test keep
    // talking to the item after Append.
    auto owned = std::make_unique<PointItem>(4, kind);
    PointItem* item = owned.get();
    // The count is read before the append, so the first item in an empty table is "item 0".
    item->SetName("item " + QString::number(collection.GetCount()));
    // The points stand 4 apart in x. With two of them, at 10 and 14, a click at x = 12 falls on
    // the line between them and a click at 10 falls on point 0.
    for (int i = 0; i < points; ++i) item->Put(i, 10 + 4 * i, 10, 4);
    item->AddView(in.window.get());
    EXPECT_EQ(collection.Append(std::move(owned)), item);
    return item;
  }

  // Lets the tests say where to click in model coordinates. The pane's own projection turns them
  // into the pixel a mouse event needs, so the clicks follow the view's zoom and orientation.
  QPointF PixelOf(double x, double y, double z, scenetest::ViewPane& in) const {
    const double world[3] = {x, y, z};
    return Pixel(in.Screen(world));
  }

  std::vector<int> KindsInTable() const {
    std::vector<int> kinds;
    for (int i = 0; i < collection.GetCount(); ++i) {
      if (!collection.GetItem(i)->IsDeleted()) kinds.push_back(collection.GetItem(i)->GetType());
    }
    return kinds;
  }

  // Members are built in this order and destroyed in reverse. The application comes first because
  // Qt widgets need one, and the collection goes first at the end, while the services, the
  // recorder and the volume still exist.
  scenetest::WithApp app;
  scenetest::TestVolume volume;
  item3dtest::Services services;
  // Questions are answered No unless a test sets another answer, so a test that expects a
  // confirmed deletion has to ask for Yes.
  vltest::MessageRecorder recorder{QMessageBox::No};
  item3dtest::Collection collection;
};

// The number of points decides the question. Removing the sole point would leave an empty object,
// so the one-point case asks about the object. With two points the same click asks about the point
// and, after Yes, deletes it once.
TEST_F(Item3DMouseTest, RightClickOnAPointAsksForThePointUnlessItIsTheOnlyOne) {
  scenetest::ViewPane pane(volume.Get());
  const struct {
    int points;
    const char* question;
    int pointDeletions;
  } cases[] = {{1, "Do you want to delete this object?", 0},
               {2, "Do you want to delete this point?", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    // Starts each case with an empty table, which is why the item can be expected at index 0
    // below.
    collection.DeleteAllItems();
    recorder.Clear();
    recorder.SetAnswer(QMessageBox::Yes);
    PointItem* item = AddItem(_DISTANCE, c.points, pane);
    auto press = Press(PixelOf(10, 10, 4, pane), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(collection.ItemMousePress(&press, pane.widget, 0), &collection);
    // This has to be an ASSERT: the next lines read element 0, which does not exist when nothing
    // was recorded.
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].title, "Delete");
    EXPECT_EQ(recorder.Messages()[0].text, c.question);
    EXPECT_EQ(item->pointDeletions, c.pointDeletions);
    EXPECT_EQ(collection.IndexOf(item), 0) << "a measurement-like item is not deleted from here";
  }
}

// Runs the same confirmed deletion over several kinds. Thin slab and fly camera survive even a
// Yes, a tooth goes or stays by the answer, and a nerve goes without the "Delete Object" undo step
// that a tooth gets.
TEST_F(Item3DMouseTest, ConfirmedDeletionByKindAndAnswer) {
  scenetest::ViewPane pane(volume.Get());
  const struct {
    const char* what;
    int kind;
    int answer;
    bool deleted;
  } cases[] = {
      {"thin slab, Yes", _THIN_SLAB, QMessageBox::Yes, false},
      {"fly camera, Yes", _FLY_CAMERA, QMessageBox::Yes, false},
      {"library tooth, No", _TOOTH, QMessageBox::No, false},
      {"library tooth, Yes", _TOOTH, QMessageBox::Yes, true},
      {"nerve, Yes", _NERVE, QMessageBox::Yes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    collection.DeleteAllItems();
    services.undoTexts.clear();
    recorder.SetAnswer(c.answer);
    PointItem* item = AddItem(c.kind, 1, pane);
    // The choice is set to deletion beforehand, so the kMenuNone seen after a No must have been
    // written during the press.
    item->SetMenuChoice(TObject3D::kMenuDeleteObject);
    auto press = Press(PixelOf(10, 10, 4, pane), Qt::RightButton, Qt::RightButton);
    collection.ItemMousePress(&press, pane.widget, 0);
    // Each case holds a single item, so an empty table means that this item was removed.
    EXPECT_EQ(collection.GetCount() == 0, c.deleted);
    if (!c.deleted) {
      EXPECT_EQ(collection.IndexOf(item), 0);
      if (c.answer == QMessageBox::No) {
        EXPECT_EQ(item->GetMenuChoice(), TObject3D::kMenuNone) << "the hit state is cleared";
      }
    }
    // One comparison covers both directions: the undo text must be there for the deleted tooth and
    // must be missing in the other four cases.
    EXPECT_EQ(services.undoTexts.contains("Delete Object"), c.deleted && c.kind == _TOOTH);
  }
}

// Deleting an implant must also refresh the collision flags of those it touched. The partner's
// flag drops when it has no other contact and stays when a third implant still overlaps it, and in
// neither case may a new warning appear.
TEST_F(Item3DMouseTest, DeletedImplantTakesItsWarningsAlongSilently) {
  scenetest::ViewPane pane(volume.Get());
  recorder.SetAnswer(QMessageBox::Yes);
  const double up[3] = {0, 0, 1};
  const double a[3] = {10, 10, 4};
  // With bodies 4 mm wide, two implants touch when their axes are less than 4 mm apart. The outer
  // two are 10 units, or 5 mm, from each other, so the middle one collides with both while they do
  // not collide with one another.
  const double b[3] = {15, 10, 4};  // 2.5 mm from each neighbour: the 4 mm bodies overlap
  const double c[3] = {20, 10, 4};
  for (bool third : {false, true}) {
    SCOPED_TRACE(third ? "the partner still touches a third implant" : "one partner");
    collection.DeleteAllItems();
    services.undoTexts.clear();
    // The pickable variant is needed here because the deletion starts from a right click in a 2D
    // view, which has to find the implant under the mouse.
    auto owned = std::make_unique<PickableImplant>();
    TImplant* doomed = owned.get();
    collection.Append(std::move(owned));
    doomed->SetGenericMesh(4.0, 10.0);
    doomed->PlaceAlong(a, up);
    doomed->AddView(pane.window.get());
    TImplant* partner = item3dtest::MakeImplant(collection, b, up);
    if (third) item3dtest::MakeImplant(collection, c, up);
    // Sets the flags before the deletion. The assertion below makes sure the partner starts at 1,
    // since otherwise a final 0 would prove nothing.
    collection.CheckCollisions(nullptr, 0);
    ASSERT_EQ(partner->GetCollisionFlag(), 1);

    // Drops what the setup recorded, including a warning about the collision, so that the count
    // below covers just the click.
    recorder.Clear();
    auto press = Press(PixelOf(10, 10, 4, pane), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(collection.ItemMousePress(&press, pane.widget, 0), &collection);
    // The implant is marked as deleted but stays in memory, so the pointer can still be read here.
    EXPECT_TRUE(doomed->IsDeleted()) << "kept for undo";
    EXPECT_EQ(services.undoTexts, QStringList{"Delete Object"});
    EXPECT_EQ(partner->GetCollisionFlag(), third ? 1 : 0);
    // Only the question: a pair that still collides was warned about already.
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].text, "Do you want to delete this object?");
  }
}

TEST_F(Item3DMouseTest, NerveInTheNerveEditingLayoutIsResetNotDeleted) {
  scenetest::ViewPane pane(volume.Get());
  // Layout 17 is the nerve editing layout, and the collection learns of it through the services.
  services.layoutType = 17;
  recorder.SetAnswer(QMessageBox::Yes);
  PointItem* nerve = AddItem(_NERVE, 1, pane);
  auto press = Press(PixelOf(10, 10, 4, pane), Qt::RightButton, Qt::RightButton);
  // In that layout a right click is the nerve editor's own; the collection offers nothing.
  EXPECT_EQ(collection.ItemMousePress(&press, pane.widget, 0), &collection);
  EXPECT_TRUE(recorder.Messages().empty());
  // The click above raised no question, so the deletion is called directly to reach the branch for
  // this layout. Despite the Yes, it resets the nerve once and leaves the item at index 0.
  collection.DeleteWithConfirmation(nerve, &press, pane.widget);
  EXPECT_EQ(services.nerveResets, 1);
  EXPECT_EQ(collection.IndexOf(nerve), 0);
}

// Removing the last curve has a follow-up that depends on the layout. In layout 16 a new curve
// takes its place, named after the jaw button, and the mode becomes curve editing. In layout 6 no
// curve is made and the layout switches instead.
TEST_F(Item3DMouseTest, DeletingTheLastCurve) {
  scenetest::ViewPane pane(volume.Get());
  recorder.SetAnswer(QMessageBox::Yes);
  const struct {
    int layout;
    bool lowerJaw;
    const char* newCurve;  // null: none, the layout changes to the 3D layout
  } cases[] = {{16, true, "Mandible_CPR"}, {16, false, "Maxilla_CPR"}, {6, false, nullptr}};
  for (const auto& c : cases) {
    // Packs layout and jaw into one number, so a failure shows 161, 160 or 60 and names its case.
    SCOPED_TRACE(c.layout * 10 + c.lowerJaw);
    collection.DeleteAllItems();
    // The first case leaves the collection in curve mode. Without this reset the mode check of the
    // second case could pass on that leftover.
    collection.SetMode(0);
    services.layoutTypes.clear();
    services.layoutType = c.layout;
    services.lowerJawButton = c.lowerJaw;
    services.shapeIndicatorHidden = 0;
    PointItem* curve = AddItem(_CPR_CURVE, 2, pane);
    // On the curve between its points: the whole curve.
    auto press = Press(PixelOf(12, 10, 4, pane), Qt::RightButton, Qt::RightButton);
    // The press is handed over for its position: x = 12 hits the line and not a point, so HitTest
    // answers 1 and the whole curve is meant.
    collection.DeleteWithConfirmation(curve, &press, pane.widget);
    EXPECT_EQ(services.shapeIndicatorHidden, 1);
    // The pointer serves just for the lookup here, and -1 says that the old curve has left the
    // table. The curve counted below is therefore a new one.
    EXPECT_EQ(collection.IndexOf(curve), -1);
    if (c.newCurve) {
      ASSERT_EQ(collection.CountItems(_CPR_CURVE, false), 1);
      EXPECT_EQ(collection.FindItemOfType(_CPR_CURVE)->GetName(), c.newCurve);
      EXPECT_EQ(collection.GetMode(), TItem3DCollection::kModeCPRCurve);
      EXPECT_TRUE(services.layoutTypes.empty());
    } else {
      EXPECT_EQ(collection.CountItems(_CPR_CURVE, false), 0);
      // Exactly one layout change is expected, to type 2, the 3D layout.
      EXPECT_EQ(services.layoutTypes, std::vector<int>{2});
    }
  }
}

// Pressing both buttons on a nerve point deletes it without a question. Both buttons still have to
// come up afterwards, and those two releases must not reach the item as if they ended a normal
// click.
TEST_F(Item3DMouseTest, PointDeletionWithBothButtonsSwallowsTheTwoReleases) {
  scenetest::ViewPane pane(volume.Get());
  PointItem* nerve = AddItem(_NERVE, 2, pane);
  const QPointF at = PixelOf(10, 10, 4, pane);
  // The event names the button that caused it, here the left one, while the mask lists both as
  // held. It is the mask that tells this press from a plain left click.
  auto press = Press(at, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(collection.ItemMousePress(&press, pane.widget, 0), &collection);
  EXPECT_EQ(nerve->pointDeletions, 1);
  EXPECT_EQ(services.undoTexts, QStringList{"Delete Point"});
  EXPECT_TRUE(recorder.Messages().empty());

  // The same event is sent three times. The first two use up the swallowed releases and leave the
  // item's counter at 0, and the third reaches the item and raises it to 1.
  auto release = Release(at, Qt::LeftButton);
  collection.ItemMouseUp(&release, pane.widget, 0);
  collection.ItemMouseUp(&release, pane.widget, 0);
  EXPECT_EQ(nerve->releases, 0);
  collection.ItemMouseUp(&release, pane.widget, 0);
  EXPECT_EQ(nerve->releases, 1);
}

// A tooth has two points here, yet both buttons ask for the whole object, unlike the nerve above.
// The collection reports the press as handled after either answer.
TEST_F(Item3DMouseTest, BothButtonsOnAnotherItemAskForTheWholeObject) {
  scenetest::ViewPane pane(volume.Get());
  const struct {
    int answer;
    bool deleted;
  } cases[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    collection.DeleteAllItems();
    recorder.Clear();
    recorder.SetAnswer(c.answer);
    PointItem* item = AddItem(_TOOTH, 2, pane);
    auto press = Press(PixelOf(10, 10, 4, pane), Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(collection.ItemMousePress(&press, pane.widget, 0), &collection);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    // The capital O belongs to the text of this path; the right-click question is written with a
    // small o.
    EXPECT_EQ(recorder.Messages()[0].text, "Do you want to delete this Object?");
    EXPECT_EQ(collection.IndexOf(item) < 0, c.deleted);
    EXPECT_EQ(item->pointDeletions, 0);
  }
}

// A null result tells the caller that the collection did not take the event. Pin mode is on and an
// item lies under the mouse, so a press taken by mistake would show up as an extra item or as an
// active item.
TEST_F(Item3DMouseTest, PressesLeftToOthers) {
  scenetest::ViewPane axial(volume.Get());
  scenetest::ViewPane view3D(volume.Get(), IMAGE_3D);
  AddItem(_DISTANCE, 1, axial);
  collection.SetMode(TItem3DCollection::kModePin);
  // The pixel is computed in the axial pane and reused for the 3D view, where the position does
  // not matter because the press is refused anyway.
  const QPointF at = PixelOf(10, 10, 4, axial);
  const struct {
    const char* what;
    scenetest::ViewPane* pane;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {
      {"3D view", &view3D, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier},
      {"middle button", &axial, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier},
      {"Ctrl with the right button", &axial, Qt::LeftButton, Qt::LeftButton | Qt::RightButton,
       Qt::ControlModifier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto press = Press(at, c.button, c.buttons, c.modifiers);
    EXPECT_EQ(collection.ItemMousePress(&press, c.pane->widget, 0), nullptr);
    // Qt move events carry no causing button, so it is NoButton here and the held buttons are
    // given in the mask.
    auto move = item3dtest::Mouse(QEvent::MouseMove, at, Qt::NoButton, c.buttons, c.modifiers);
    // What a move with the middle button returns is not checked here.
    if (c.button != Qt::MiddleButton) {
      EXPECT_EQ(collection.ItemMouseMove(&move, c.pane->widget), nullptr);
    }
  }
  EXPECT_EQ(collection.GetCount(), 1) << "no pin placed";
  EXPECT_EQ(collection.GetActiveItem(), nullptr);
}

// Curve mode needs a curve to add points to. With none in the table, the click gives one "Error"
// message, returns null and leaves no active item.
TEST_F(Item3DMouseTest, CurveModeWithoutACurveIsReportedAndNotHandled) {
  scenetest::ViewPane pane(volume.Get());
  collection.SetMode(TItem3DCollection::kModeCPRCurve);
  auto press = Press(PixelOf(30, 20, 4, pane), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(collection.ItemMousePress(&press, pane.widget, 0), nullptr);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].title, "Error");
  EXPECT_EQ(collection.GetActiveItem(), nullptr);
}

// The first click fixes the origin and creates nothing yet, and the second gives the direction and
// creates the implant. Two clicks on one spot give no direction, so the default one is used.
TEST_F(Item3DMouseTest, TwoClickImplantPlacementInAPlaneView) {
  scenetest::ViewPane pane(volume.Get(), CORONAL);
  const QPointF start = PixelOf(20, 10, 6, pane);
  const struct {
    const char* what;
    // The lower click lies 12 pixels across and 16 down, 20 pixels from the start, far enough to
    // define a direction.
    QPointF second;
  } cases[] = {{"second click at the start", start}, {"second click below", start + QPointF(12, 16)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    collection.DeleteAllItems();
    collection.SetMode(TItem3DCollection::kModeImplant);
    auto first = Press(start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(collection.ItemMousePress(&first, pane.widget, 0), &collection);
    EXPECT_TRUE(collection.IsPlacementPending());
    EXPECT_EQ(collection.GetCount(), 0);

    auto second = Press(c.second, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(collection.ItemMousePress(&second, pane.widget, 0), &collection);
    EXPECT_FALSE(collection.IsPlacementPending());
    ASSERT_EQ(collection.GetCount(), 1);
    auto* implant = dynamic_cast<TImplant*>(collection.GetItem(0));
    ASSERT_NE(implant, nullptr);

    double from[3];
    double to[3];
    // The expected values come from the same screen-to-world conversion for both clicks, so the
    // check holds for whatever zoom the pane has.
    pane.widget->ScreenToWorld(start.x(), start.y(), from);
    pane.widget->ScreenToWorld(c.second.x(), c.second.y(), to);
    // The axis runs from the second click back to the first.
    double expected[3] = {from[0] - to[0], from[1] - to[1], from[2] - to[2]};
    const double length = std::sqrt(Dot(expected, expected));
    // Guards the division: for two equal clicks the length is 0, and the default direction is
    // expected in place of a normalised one.
    if (length > 1e-5) {
      PointScale(expected, 1.0 / length);
    } else {
      collection.GetDefaultImplantDirection(expected);
    }
    double axis[3] = {0, 0, 0};
    double origin[3] = {0, 0, 0};
    implant->GetAxisDirection(axis);
    implant->GetOrigin(origin);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(axis[i], expected[i], 1e-6);
      EXPECT_NEAR(origin[i], from[i], 1e-6);
    }
  }
}

// The right click is consumed by the collection and ends the pending state. No item is added and
// no name reaches the implant library, and the views are redrawn at least once.
TEST_F(Item3DMouseTest, RightButtonCancelsAPendingPlacement) {
  scenetest::ViewPane pane(volume.Get(), SAGITTAL);
  collection.SetMode(TItem3DCollection::kModeImplant);
  const QPointF at = PixelOf(10, 20, 6, pane);
  auto first = Press(at, Qt::LeftButton, Qt::LeftButton);
  collection.ItemMousePress(&first, pane.widget, 0);
  // Without a pending placement the right click would test something else, so the test stops here
  // if the first click did not start one.
  ASSERT_TRUE(collection.IsPlacementPending());
  auto cancel = Press(at, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(collection.ItemMousePress(&cancel, pane.widget, 0), &collection);
  EXPECT_FALSE(collection.IsPlacementPending());
  EXPECT_EQ(collection.GetCount(), 0);
  EXPECT_TRUE(services.libraryNames.isEmpty());
  EXPECT_GE(services.FullRedraws(), 1);
}

// Each click uses up one pending name, in list order, and adds a tooth together with a marker. The
// clicks are at x = 6, 18 and 30, so that no click lands on the tooth before it.
TEST_F(Item3DMouseTest, ThreePendingTeethTakeThreeClicks) {
  scenetest::ViewPane pane(volume.Get());
  collection.SetPendingNames({"11", "12", "13"});
  collection.SetMode(TItem3DCollection::kModeTooth);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto press = Press(PixelOf(6 + 12 * i, 20, 4, pane), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(collection.ItemMousePress(&press, pane.widget, 0), &collection);
  }
  QStringList teeth;
  // Teeth and markers share one table, so the names are gathered by kind. They come out in table
  // order, which is also the order of the clicks.
  for (int i = 0; i < collection.GetCount(); ++i) {
    if (collection.GetItem(i)->GetType() == _TOOTH) teeth << collection.GetItem(i)->GetName();
  }
  EXPECT_EQ(teeth, (QStringList{"11", "12", "13"}));
  EXPECT_EQ(collection.CountItems(_TOOTH_MARKER, false), 3);
  EXPECT_TRUE(collection.GetPendingNames().isEmpty());

  // Nothing left to place: a fourth click adds nothing and ends the mode.
  const int count = collection.GetCount();
  // The mode must still be on after the third tooth. This shows that the 0 at the end is the work
  // of the fourth click.
  ASSERT_EQ(collection.GetMode(), TItem3DCollection::kModeTooth);
  auto press = Press(PixelOf(6, 30, 4, pane), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(collection.ItemMousePress(&press, pane.widget, 0), nullptr);
  EXPECT_EQ(collection.GetCount(), count);
  EXPECT_EQ(collection.GetMode(), 0);
}

TEST_F(Item3DMouseTest, ReleasingARealImplantClearsTheDrillLengthAndRecounts) {
  scenetest::ViewPane pane(volume.Get());
  const double p[3] = {10, 10, 4};
  const double up[3] = {0, 0, 1};
  TImplant* implant = item3dtest::MakeImplant(collection, p, up);
  implant->SetDrillLength(5, 0);
  // Makes the implant the active item, as if a press had picked it, because the release acts on
  // the active item.
  collection.SetActiveItem(implant);
  auto release = Release(PixelOf(10, 10, 4, pane), Qt::LeftButton);
  EXPECT_EQ(collection.ItemMouseUp(&release, pane.widget, 0), nullptr);
  EXPECT_EQ(implant->GetDrillLength(), 0.0);
  // The flag goes up once and down once, so the check after the release is bracketed and the flag
  // does not stay raised.
  EXPECT_EQ(services.inCheck, (std::vector<int>{1, 0}));
  EXPECT_EQ(collection.GetActiveItem(), nullptr);
}

}  // namespace
