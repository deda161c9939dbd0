// TObject3D: its state at construction and after Reset, points, visibility and selection, the
// undo ring and what the main window hears when an object goes.

#include "SceneTestSupport.h"
#include "TInfoBox.h"
#include "TInfoGraph.h"

#include <QSignalSpy>

namespace {

using scenetest::FakePlannerServices;
using scenetest::TestItem;

// googletest builds a new fixture for each test, so every test gets its own FakePlannerServices
// and can compare its counters with plain numbers such as 1. The member is constructed before the
// constructor body runs, so services exists by the time App() is called.
class ObjectState : public ::testing::Test {
 protected:
  ObjectState() { vltest::App(); }
  FakePlannerServices services;
};

TEST_F(ObjectState, NewObjectHasTheDocumentedDefaults) {
  TObject3D object;
  EXPECT_EQ(object.GetName(), "Object3D");
  EXPECT_EQ(object.GetColor(), QColor(246, 170, 51, 255));
  EXPECT_EQ(object.GetFont(), QApplication::font());
  EXPECT_EQ(object.GetType(), 0);
  EXPECT_EQ(object.GetSubType(), 0);
  EXPECT_EQ(object.IsVisible(), 1);
  EXPECT_EQ(object.IsEnabled(), 1);
  EXPECT_EQ(object.IsStayOnTop(), 1);
  EXPECT_EQ(object.IsInfoVisible(), 1);
  EXPECT_EQ(object.IsSelected(), 0);
  EXPECT_EQ(object.IsHighlighted(), 0);
  EXPECT_EQ(object.IsDrawing(), 0);
  EXPECT_EQ(object.IsModified(), 0);
  EXPECT_EQ(object.IsComplete(), 1);
  EXPECT_EQ(object.GetPointCount(), 0);
  EXPECT_EQ(object.GetInteractionMode(), 0);
  EXPECT_EQ(object.GetActivePoint(), -1);
  EXPECT_EQ(object.GetMenuChoice(), 0);
  EXPECT_EQ(object.GetInfoBox(), nullptr);
  EXPECT_NE(object.GetContextMenu(), nullptr);
  EXPECT_EQ(object.GetUndoIndex(), -1);
  EXPECT_EQ(object.IsDeleted(), 0);
}

// The setters first move fields off their defaults. Without that, the checks after Reset would
// pass even if Reset left those fields alone.
TEST_F(ObjectState, ResetRestoresEveryField) {
  TestItem item;
  item.SetName("Distance 3");
  item.SetColor(Qt::green);
  item.SetVisible(0);
  item.SetEnabled(0);
  item.SetStayOnTop(0);
  item.SetTag(7);
  item.SetMenuChoice(2);
  item.SetOwnerLayout(16);
  item.SetSubType(33);
  item.StartDrawing();
  // Gives Reset a point to drop, so that the zero count and zero capacity checked below are a real
  // change.
  item.Put(1, 3, 4, 5);
  item.Reset();
  EXPECT_EQ(item.GetName(), "Object3D");
  EXPECT_EQ(item.GetColor(), QColor(246, 170, 51, 255));
  EXPECT_EQ(item.GetType(), 0);
  EXPECT_EQ(item.GetSubType(), 0);
  EXPECT_EQ(item.IsVisible(), 1);
  EXPECT_EQ(item.IsEnabled(), 1);
  EXPECT_EQ(item.IsStayOnTop(), 1);
  EXPECT_EQ(item.GetTag(), 0);
  EXPECT_EQ(item.GetMenuChoice(), 0);
  EXPECT_EQ(item.GetOwnerLayout(), 0);
  EXPECT_EQ(item.IsDrawing(), 0);
  EXPECT_EQ(item.GetInteractionMode(), 0);
  EXPECT_EQ(item.GetPointCount(), 0);
  // The count alone would not show that the entries are gone: SetPoint still writes to an
  // allocated entry above the count, as SetPointWritesOnlyAllocatedEntries shows.
  EXPECT_EQ(item.GetPointCapacity(), 0);
}

TEST_F(ObjectState, RepeatedResetsKeepOneTimerConnection) {
  TestItem item;
  item.Reset();
  item.Reset();
  // Each timeout brings the views back once: one full-quality render request per timeout.
  item.StartTimer();
  EXPECT_TRUE(item.IsTimerActive());
  QTRY_COMPARE_WITH_TIMEOUT(services.presenter3DRenders, 1, 3000);
  // QTRY_COMPARE returns as soon as the count reaches 1. This wait gives a second connection, if
  // there were one, time to raise it to 2 before the next check.
  QTest::qWait(50);
  EXPECT_EQ(services.presenter3DRenders, 1);
  EXPECT_FALSE(item.IsTimerActive());
}

TEST_F(ObjectState, AppendPointStopsAtTheCapacityWithOneMessage) {
  vltest::MessageRecorder boxes;
  TestItem item(2);
  const double a[2] = {1, 2};
  const double b[2] = {3, 4};
  EXPECT_TRUE(item.AppendPoint(a, nullptr));
  EXPECT_TRUE(item.AppendPoint(b, nullptr));
  EXPECT_TRUE(boxes.Messages().empty());
  // With a capacity of 2 the third append is refused: it returns false, reports once and leaves
  // the count at 2, so both stored points survive.
  EXPECT_FALSE(item.AppendPoint(a, nullptr));
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "TObject3D::AppendPoint failed!");
  EXPECT_EQ(item.GetPointCount(), 2);
  // Without a widget a position becomes (x, y, 0).
  EXPECT_EQ(item.GetPointData(1)[0], 3);
  EXPECT_EQ(item.GetPointData(1)[1], 4);
  EXPECT_EQ(item.GetPointData(1)[2], 0);
  EXPECT_EQ(item.IsModified(), 1);
}

// A subclass that lowers its count keeps the point above it allocated (as the spacer does).
class ShrinkingItem : public TestItem {
 public:
  ShrinkingItem() : TestItem(3) {}
  // Lowers only the count. The entry at index 2 stays in points, which is the state the last two
  // table cases of the next test need.
  void Shrink() { --pointCount; }
  // x of an allocated entry, in use or not; 0 for one never allocated.
  double RawX(size_t i) const { return i < points.size() ? points[i][0] : 0; }
};

// An allocated index is written without a message, even when it lies at the count. Any other index
// brings one message, and the position goes to the last point in use. With two points in use,
// index 3 therefore writes entry 1, and it does so even when entry 2 is still allocated.
TEST_F(ObjectState, SetPointWritesOnlyAllocatedEntries) {
  struct Case {
    const char* name;
    bool shrink;  // the point above the count stays allocated
    int index;
    bool message;
    int written;  // the entry that takes the position
  };
  const Case cases[] = {
      {"below the count", false, 0, false, 0},
      {"last in use", false, 1, false, 1},
      {"at the count, not allocated", false, 2, true, 1},
      {"beyond the count", false, 3, true, 1},
      {"negative", false, -1, true, 1},
      {"at the count, still allocated", true, 2, false, 2},
      {"beyond an allocated one", true, 3, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vltest::MessageRecorder boxes;
    ShrinkingItem item;
    // Every entry starts with x = 0, so the value 42 marks the one entry that SetPoint chose.
    item.Put(0, 0, 0, 0);
    item.Put(1, 0, 0, 0);
    if (c.shrink) {
      item.Put(2, 0, 0, 0);
      item.Shrink();
    }
    const double pos[2] = {42, 43};
    item.SetPoint(pos, nullptr, c.index);
    EXPECT_EQ(boxes.Messages().size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.Messages()[0].text, "TObject3D::SetPoint failed!");
    }
    // Checks all three entries, so a stray write is caught as well as a missing one. RawX gives 0
    // for an entry that was never allocated, which lets one expectation serve every case.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(item.RawX(static_cast<size_t>(i)), i == c.written ? 42 : 0) << "entry " << i;
    }
  }
}

// With no point in use there is no last point to fall back on, so the message appears but nothing
// is stored and the object does not count as modified.
TEST_F(ObjectState, SetPointOnAnEmptyObjectWritesNothing) {
  vltest::MessageRecorder boxes;
  TestItem item;
  const double pos[2] = {1, 1};
  item.SetPoint(pos, nullptr, 0);
  EXPECT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(item.GetPointCount(), 0);
  EXPECT_EQ(item.IsModified(), 0);
}

TEST_F(ObjectState, FarPointsAreCopiedWithAWarning) {
  vltest::MessageRecorder boxes;
  TestItem item;
  item.Put(0, 0, 0, 0);
  // The far coordinate is reported but neither refused nor clamped: 250000 is stored as given.
  const double far[2] = {250000, 1};
  item.SetPoint(far, nullptr, 0);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Error::SetPoint(X == NULL).");
  EXPECT_EQ(item.GetPointData(0)[0], 250000);
}

TEST_F(ObjectState, HidingDeselectsShowingNeverSelects) {
  struct Case {
    int selected;
    int visible;
    int selectedAfter;
  };
  // All four combinations of the two flags. Only the first, a selected object being hidden,
  // changes the selection.
  const Case cases[] = {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selected " << c.selected << " visible " << c.visible);
    TObject3D object;
    object.SetSelected(c.selected);
    object.SetVisible(c.visible);
    EXPECT_EQ(object.IsSelected(), c.selectedAfter);
    EXPECT_EQ(object.IsVisible(), c.visible);
  }
}

TEST_F(ObjectState, MarkDeletedHidesAndDeselects) {
  TObject3D object;
  object.SetSelected(1);
  object.MarkDeleted();
  EXPECT_EQ(object.IsDeleted(), 1);
  EXPECT_EQ(object.IsVisible(), 0);
  EXPECT_EQ(object.IsSelected(), 0);
}

// The snapshot of every object: its deleted mark and visibility, so that adding (created: not
// there before) and deleting an object are undone and redone.
TEST_F(ObjectState, UndoSnapshotKeepsTheDeletedMarkAndVisibility) {
  TestItem item;
  EXPECT_EQ(item.RestoreUndoState(0), -1);  // never saved
  // The ring size is one past the last slot, so it is refused with -1 just like a slot that was
  // never saved.
  EXPECT_EQ(item.RestoreUndoState(TUndoObject::kUndoRingSize), -1);
  item.SetVisible(1);
  // SaveUndoState returns the slot it wrote, here 0 and then 1. The argument 1 marks the step that
  // created the object.
  const int created = item.SaveUndoState(1);
  const int shown = item.SaveUndoState(0);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(shown, 1);
  item.MarkDeleted();
  const int gone = item.SaveUndoState(0);

  EXPECT_EQ(item.RestoreUndoState(shown), 1);
  EXPECT_EQ(item.IsDeleted(), 0);
  EXPECT_EQ(item.IsVisible(), 1);
  // The item was visible when this slot was saved, yet restoring it hides the item and marks it
  // deleted, because undoing a creation must take the object away again.
  EXPECT_EQ(item.RestoreUndoState(created), 1);
  EXPECT_EQ(item.IsDeleted(), 1);
  EXPECT_EQ(item.IsVisible(), 0);
  EXPECT_EQ(item.RestoreUndoState(shown), 1);
  EXPECT_EQ(item.RestoreUndoState(gone), 1);
  EXPECT_EQ(item.IsDeleted(), 1);
  // Three saves have used slots 0 to 2, so this many more end exactly on the last slot without
  // wrapping. The restores in between must not have moved the index.
  for (int i = 0; i < TUndoObject::kUndoRingSize - 3; ++i) item.SaveUndoState(0);
  EXPECT_EQ(item.GetUndoIndex(), TUndoObject::kUndoRingSize - 1);
}

TEST_F(ObjectState, DestructionTellsTheMainWindowTwice) {
  std::vector<TUndoObject*> dropped;
  const auto previous = TUndoObject::SetUndoInformationHandler(
      [&dropped](TUndoObject* object) { dropped.push_back(object); });
  auto item = std::make_unique<TestItem>();
  TUndoObject* address = item.get();
  item.reset();
  // The handler is shared by all undo objects and the lambda refers to the local vector, so the
  // previous one goes back before the vector dies.
  TUndoObject::SetUndoInformationHandler(previous);
  // Once without an object (refresh the undo buttons), once with it (drop its steps).
  EXPECT_EQ(services.undoInformationWithoutObject, 1);
  ASSERT_EQ(dropped.size(), 1u);
  // Only the address is compared. The object is already destroyed and must not be dereferenced.
  EXPECT_EQ(dropped[0], address);
}

TEST_F(ObjectState, ColourReachesTheGraphAndTheRenderWindow) {
  TestItem item;
  item.SetColor(Qt::cyan);
  EXPECT_EQ(item.GetInfoBox()->GetGraph()->GetLineColor(), QColor(Qt::cyan));
  EXPECT_EQ(services.renderWindowRenders, 1);
}

}  // namespace
