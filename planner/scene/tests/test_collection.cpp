// TObject3DCollection: deletion (destroyed or kept for undo), selection, lookups, the mode, and
// the bound of 100 objects.

#include "SceneTestSupport.h"

namespace {

using scenetest::FakePlannerServices;
using scenetest::TestCollection;
using scenetest::TestItem;

// Members are destroyed in reverse order, so the collection and its items go while the services
// they report to still exist, and the application goes last. GoogleTest builds a new fixture for
// each test, which is why the tests can expect exact totals from the counters in services.
class Collection : public ::testing::Test {
 protected:
  // Takes plain ints so that the sub-kind can be an enumerator too, as in Add(_IMPLANT,
  // _MESH_OBJECT). The collection owns the object returned, and the pointer is null when the table
  // is full.
  TObject3D* Add(int kind, int subKind = 0) {
    return collection.AddObject(static_cast<TObjectType>(kind), subKind);
  }

  scenetest::WithApp app;
  FakePlannerServices services;
  TestCollection collection;
};

// Runs both ways of deletion on one implant: the plain call hides it but keeps its place in the
// table, the forced call destroys it. The items get their names in the order of adding, so the
// implant in the middle is "Item 2".
TEST_F(Collection, ImplantsAreKeptForUndoUnlessForced) {
  Add(_DISTANCE);
  TObject3D* implant = Add(_IMPLANT, _MESH_OBJECT);
  Add(_ANGLE);
  implant->SetSelected(1);
  collection.SetActiveItem(implant);
  // Cleared here so that the check further down sees the effect of the deletion and not of the
  // three additions.
  collection.SetModified(0);

  ASSERT_TRUE(collection.DeleteItemByPointer(implant));
  EXPECT_EQ(collection.GetCount(), 3);
  EXPECT_EQ(collection.GetItem(1), implant);
  EXPECT_EQ(implant->IsDeleted(), 1);
  EXPECT_EQ(implant->IsVisible(), 0);
  EXPECT_EQ(implant->IsSelected(), 0);
  EXPECT_EQ(collection.GetActiveItem(), nullptr);
  // The lookups by type pass over an implant kept for undo, so code that searches by type does not
  // meet it as a live object.
  EXPECT_EQ(collection.FindItemOfType(_IMPLANT), nullptr);
  EXPECT_EQ(collection.FindItemOfKind(_IMPLANT, _MESH_OBJECT), nullptr);
  EXPECT_EQ(collection.FindItemByName("Item 2"), implant);  // by name it is still there
  EXPECT_EQ(collection.IsModified(), 1);
  // The total covers the whole test so far: deleting a selected item reports the change of
  // selection once.
  EXPECT_EQ(services.selectionChanges, 1);
  ASSERT_EQ(services.forgotten.size(), 1u);
  EXPECT_EQ(services.forgotten[0], implant);
  EXPECT_EQ(services.removedNames, QStringList{"Item 2"});
  EXPECT_EQ(services.removedBookmarks, QStringList{"Item 2"});
  EXPECT_EQ(services.itemCountChanges, 2);  // the deletion and the pointer call

  // After this call implant points to a destroyed object. The checks that follow therefore go by
  // the names of the neighbours: "Item 3" has moved from index 2 to 1.
  ASSERT_TRUE(collection.DeleteItemWithForce(implant, 1));
  ASSERT_EQ(collection.GetCount(), 2);
  EXPECT_EQ(collection.GetItem(0)->GetName(), "Item 1");
  EXPECT_EQ(collection.GetItem(1)->GetName(), "Item 3");
}

TEST_F(Collection, WhichDeletionsMarkTheCollectionModified) {
  struct Case {
    int kind;
    int modified;
  };
  // Each case gets its own collection, so no flag carries over. An implant counts as a change
  // although it stays in the table, while removing a sculpting polygon leaves the flag at 0.
  for (const Case c : {Case{_SCULPTING_POLYGON, 0}, Case{_DISTANCE, 1}, Case{_IMPLANT, 1}}) {
    SCOPED_TRACE(c.kind);
    TestCollection fresh;
    TObject3D* item = fresh.AddObject(static_cast<TObjectType>(c.kind), 0);
    fresh.SetModified(0);
    ASSERT_TRUE(fresh.DeleteItemByPointer(item));
    EXPECT_EQ(fresh.IsModified(), c.modified);
  }
}

// Five items go in. Destroying the two distances leaves 3, the plain deletion of the implants
// still leaves 3, and the forced one leaves just the angle.
TEST_F(Collection, DeleteByNameRemovesEveryItemOfThatName) {
  TObject3D* a = Add(_DISTANCE);
  Add(_ANGLE);
  TObject3D* b = Add(_DISTANCE);
  TObject3D* implantA = Add(_IMPLANT);
  TObject3D* implantB = Add(_IMPLANT);
  a->SetName("Distance 1");
  b->SetName("Distance 1");
  implantA->SetName("Implant 36");
  implantB->SetName("Implant 36");

  // Both a and b are destroyed here and must not be used below; the implant pointers stay valid
  // until the forced deletion.
  EXPECT_TRUE(collection.DeleteItem("Distance 1", 0));
  EXPECT_EQ(collection.GetCount(), 3);
  EXPECT_EQ(collection.FindItemByName("Distance 1"), nullptr);

  // Both implants of one name are kept for undo, the second one too.
  EXPECT_TRUE(collection.DeleteItem("Implant 36", 0));
  EXPECT_EQ(implantA->IsDeleted(), 1);
  EXPECT_EQ(implantB->IsDeleted(), 1);
  EXPECT_EQ(collection.GetCount(), 3);
  // The forced deletion by name also reaches items that are already marked deleted, otherwise kept
  // implants could not be removed this way.
  EXPECT_TRUE(collection.DeleteItem("Implant 36", 1));
  EXPECT_EQ(collection.GetCount(), 1);

  EXPECT_FALSE(collection.DeleteItem("nobody", 0));
}

TEST_F(Collection, DeletionOutsideTheTableChangesNothing) {
  Add(_DISTANCE);
  collection.SetModified(0);
  // With one item in the table, 1 is the first index past the end, -1 lies before the start and
  // 100 equals the table's capacity.
  for (int index : {-1, 1, 100}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(collection.DeleteItemIndex(index, 1));
  }
  EXPECT_FALSE(collection.DeleteItemByPointer(nullptr));
  // This item lives on the stack and was never added. A collection that deleted it without looking
  // it up first would free memory it does not own.
  TestItem stranger;
  EXPECT_FALSE(collection.DeleteItemByPointer(&stranger));
  EXPECT_FALSE(collection.DeleteItemWithForce(&stranger, 1));
  EXPECT_EQ(collection.GetCount(), 1);
  EXPECT_EQ(collection.IsModified(), 0);
  EXPECT_TRUE(services.removedNames.isEmpty());
}

TEST_F(Collection, DeleteAllItemsTakesThoseKeptForUndoToo) {
  Add(_DISTANCE);
  // The implant is added and then deleted without force, so it is still in the table when
  // DeleteAllItems runs.
  collection.DeleteItemByPointer(Add(_IMPLANT));
  collection.SetModified(0);
  collection.DeleteAllItems();
  EXPECT_EQ(collection.GetCount(), 0);
  EXPECT_EQ(services.clearedNames, 1);
  EXPECT_EQ(collection.IsModified(), 1);
  // The first entry comes from the plain deletion, the other two from DeleteAllItems in table
  // order. The kept implant's bookmark is thus removed twice, and the receiver has to accept a
  // name that is already gone.
  EXPECT_EQ(services.removedBookmarks, (QStringList{"Item 2", "Item 1", "Item 2"}));
}

TEST_F(Collection, SelectItemModes) {
  struct Case {
    const char* name;
    int layout;
    int mode;
    bool targetSelectedBefore;
    int target, other;  // selection afterwards
    bool changed;
  };
  // The other item starts out selected in every row. In the second row the target does not change,
  // yet the call returns true because the other item loses its selection.
  const Case cases[] = {
      {"mode 0 selects, clears the others", 0, 0, false, 1, 0, true},
      {"mode 0 keeps a selected target", 0, 0, true, 1, 0, true},
      {"mode 1 adds", 0, 1, false, 1, 1, true},
      {"mode 1 toggles off", 0, 1, true, 0, 1, true},
      {"layout 31 keeps the others", 31, 0, false, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestCollection fresh;
    TObject3D* target = fresh.AddObject(_DISTANCE, 0);
    TObject3D* other = fresh.AddObject(_ANGLE, 0);
    other->SetSelected(1);
    target->SetSelected(c.targetSelectedBefore ? 1 : 0);
    // The layout is read from the shared services object, not from the collection, so it has to be
    // set before SelectItem and put back to 0 after the loop.
    services.layoutType = c.layout;
    EXPECT_EQ(fresh.SelectItem(target, c.mode), c.changed);
    EXPECT_EQ(target->IsSelected(), c.target);
    EXPECT_EQ(other->IsSelected(), c.other);
  }
  services.layoutType = 0;

  // A null item means the active item.
  TObject3D* active = Add(_DISTANCE);
  collection.SetActiveItem(active);
  EXPECT_TRUE(collection.SelectItem(nullptr, 0));
  EXPECT_EQ(active->IsSelected(), 1);
  // The active item is already selected and there is no other item to clear, so nothing changes
  // and the result is false.
  EXPECT_FALSE(collection.SelectItem(nullptr, 0));
}

TEST_F(Collection, SelectionByNameAndDeselectAll) {
  Add(_DISTANCE);
  TObject3D* b = Add(_ANGLE);
  collection.DeselectAll();
  EXPECT_EQ(services.selectionChanges, 0);  // nothing was selected
  collection.SelectItemByName("Item 2");
  EXPECT_EQ(b->IsSelected(), 1);
  EXPECT_EQ(collection.GetSelectedIndex(), 1);
  // A first argument of 0 finds the angle just as _ANGLE does, while _DISTANCE does not match it.
  EXPECT_EQ(collection.FindSelectedItem(0, 0), b);
  EXPECT_EQ(collection.FindSelectedItem(_ANGLE, 0), b);
  EXPECT_EQ(collection.FindSelectedItem(_DISTANCE, 0), nullptr);
  collection.DeselectAll();
  // One notification in all for selecting by name and deselecting again; the earlier call on an
  // empty selection added none.
  EXPECT_EQ(services.selectionChanges, 1);
  EXPECT_EQ(collection.GetSelectedIndex(), -1);
}

TEST_F(Collection, TheHundredAndFirstObjectIsRefused) {
  vltest::MessageRecorder boxes;
  // kMaxItems - 1 gives 99 distances, and the implant below takes the hundredth place. Filling
  // that last place must not raise a message yet.
  for (int i = 0; i < TObject3DCollection::kMaxItems - 1; ++i) ASSERT_NE(Add(_DISTANCE), nullptr);
  // Objects kept for undo take their place in the table.
  TObject3D* implant = Add(_IMPLANT);
  collection.DeleteItemByPointer(implant);
  EXPECT_EQ(collection.GetCount(), TObject3DCollection::kMaxItems);
  EXPECT_TRUE(boxes.Messages().empty());

  EXPECT_TRUE(collection.IsFull());
  EXPECT_EQ(Add(_ANGLE), nullptr);
  EXPECT_EQ(collection.Append(std::make_unique<TestItem>()), nullptr);
  EXPECT_EQ(collection.GetCount(), TObject3DCollection::kMaxItems);
  // Both ways in, AddObject and Append, refuse with a null result and one message each. The
  // assertion also guards the access to the first message.
  ASSERT_EQ(boxes.Messages().size(), 2u);
  EXPECT_TRUE(boxes.Messages()[0].text.contains("at most 100 objects"));

  // Once the kept implant goes for good there is room again.
  collection.DeleteItemWithForce(implant, 1);
  // Only the forced deletion frees a place: the count drops from 100 to 99, and one more object
  // fits.
  EXPECT_NE(Add(_ANGLE), nullptr);
}

TEST_F(Collection, StateOverAllItems) {
  TObject3D* a = Add(_DISTANCE);
  TObject3D* sculpting = Add(_SCULPTING_POLYGON);
  collection.SetModified(0);
  sculpting->SetModified(1);
  EXPECT_EQ(collection.IsModified(), 0);  // sculpting polygons do not count
  a->SetModified(1);
  // Nobody set the flag on the collection itself: its answer also takes in the flags of its items,
  // apart from sculpting polygons.
  EXPECT_EQ(collection.IsModified(), 1);

  collection.SetInfoVisibleForType(_DISTANCE, 0);
  EXPECT_EQ(a->IsInfoVisible(), 0);
  EXPECT_EQ(sculpting->IsInfoVisible(), 1);

  collection.SetAuxValueAll(5);
  EXPECT_EQ(sculpting->GetAuxValue(), 5);

  EXPECT_EQ(collection.IsAnyDrawing(), 0);
  sculpting->StartDrawing();
  EXPECT_EQ(collection.IsAnyDrawing(), 1);

  EXPECT_EQ(collection.DisableItemOfType(_DISTANCE), a);
  EXPECT_EQ(a->IsEnabled(), 0);
  // The search passes over disabled items, so repeated calls would work through several items of
  // one type and then return null.
  EXPECT_EQ(collection.DisableItemOfType(_DISTANCE), nullptr);  // already disabled

  a->SetMenuChoice(1);
  EXPECT_TRUE(collection.ClearMenuChoice("Item 1"));
  EXPECT_EQ(a->GetMenuChoice(), 0);
  EXPECT_FALSE(collection.ClearMenuChoice("nobody"));

  QFont font("Serif", 21);
  collection.SetFontAll(font);
  EXPECT_EQ(sculpting->GetFont(), font);
}

TEST_F(Collection, SelectSpacerSetsItsSubKind) {
  Add(_DISTANCE);
  TObject3D* spacer = Add(_SPACER, _DISTANCE);
  // The spacer is found by its type although the distance comes first in the table. Its sub-kind
  // changes from _DISTANCE to _ANGLE and it becomes the active item.
  collection.SelectSpacer(_ANGLE);
  EXPECT_EQ(collection.GetActiveItem(), spacer);
  EXPECT_EQ(spacer->GetSubType(), _ANGLE);
}

// ClearMode is called twice: with a measurement in the 3D window, which keeps the tool panel open,
// and after the window has been emptied, which closes it.
TEST_F(Collection, ClearModeClosesTheToolPanelOfAnEmpty3DWindow) {
  scenetest::TestVolume volume;
  scenetest::ViewPane window3D(volume.Get(), IMAGE_3D);
  services.window3D = window3D.window.get();
  TObject3D* item = Add(_DISTANCE);
  collection.SetMode(2);
  collection.SetActiveItem(item);

  item->AddView(window3D.window.get());
  collection.ClearMode();
  EXPECT_EQ(collection.GetMode(), 0);
  EXPECT_EQ(collection.GetActiveItem(), nullptr);
  EXPECT_TRUE(services.closedToolPanels.empty());  // a measurement is still shown there
  EXPECT_EQ(services.refreshes, 1);

  // The distance is destroyed here, so item must not be used from this point on.
  collection.DeleteItemsInWindow(window3D.window.get());
  EXPECT_EQ(collection.GetCount(), 0);
  collection.ClearMode();
  ASSERT_EQ(services.closedToolPanels.size(), 1u);
  EXPECT_EQ(services.closedToolPanels[0], window3D.window.get());
}

TEST_F(Collection, DeleteItemsInWindowKeepsImplantsInPlace) {
  scenetest::TestVolume volume;
  scenetest::ViewPane pane(volume.Get());
  scenetest::ViewPane other(volume.Get(), CORONAL);
  TObject3D* implant = Add(_IMPLANT);
  TObject3D* a = Add(_DISTANCE);
  TObject3D* b = Add(_ANGLE);
  TObject3D* elsewhere = Add(_ANGLE);
  // The two doomed items stand side by side at indices 1 and 2. A deletion loop that stepped
  // forward after removing the first would miss the second.
  for (TObject3D* item : {implant, a, b}) item->AddView(pane.window.get());
  elsewhere->AddView(other.window.get());
  EXPECT_EQ(collection.CountItemsInWindow(pane.window.get()), 3);
  collection.DeleteItemsInWindow(pane.window.get());
  ASSERT_EQ(collection.GetCount(), 2);
  EXPECT_EQ(collection.GetItem(0), implant);
  EXPECT_EQ(implant->IsDeleted(), 1);
  // The item from the other window moves from index 3 to 1, as two items before it are destroyed
  // and the implant keeps its place.
  EXPECT_EQ(collection.GetItem(1), elsewhere);
}

TEST_F(Collection, DestroyingTheCollectionDestroysItsItems) {
  auto owned = std::make_unique<TestCollection>();
  // QPointer turns null when its QObject is destroyed, so the pointers can still be checked once
  // the collection is gone.
  QPointer<TObject3D> item = owned->AddObject(_DISTANCE, 0);
  QPointer<TObject3D> kept = owned->AddObject(_IMPLANT, 0);
  owned->DeleteItemByPointer(kept);
  owned.reset();
  EXPECT_TRUE(item.isNull());
  EXPECT_TRUE(kept.isNull());
}

}  // namespace
