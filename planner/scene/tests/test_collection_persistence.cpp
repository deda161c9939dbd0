// TObject3DCollection in a project store: what is written and skipped, the byte-identical
// round trip, and stores that announce counts they do not hold.

#include "SceneTestSupport.h"

#include <QFile>

#include <limits>

namespace {

using scenetest::FakePlannerServices;
using scenetest::TestCollection;
using scenetest::TestItem;
using scenetest::TestVolume;
using scenetest::ViewPane;

// The trailing separator is part of the constant, so keys are made by plain appending: kSection +
// "OBJECT_0::OBJECT_TYPE" gives COLLECTION_2D::OBJECT_0::OBJECT_TYPE.
const QString kSection = "COLLECTION_2D::";

// Gives an empty array both for a file that cannot be opened and for an empty one. Two missing
// files would therefore compare equal, so a caller has to check for content before comparing.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int IntAt(const CXml& store, const QString& key) {
  // The start value matches no count or type the tests expect, so a read that leaves it alone
  // fails the comparison instead of passing as 0.
  int value = -12345;
  store.GetIntData(key, value);
  return value;
}

class CollectionPersistence : public ::testing::Test {
 protected:
  CollectionPersistence() : axial(volume.Get(), AXIAL), sagittal(volume.Get(), SAGITTAL) {
    services.windows[AXIAL] = axial.window.get();
    services.windows[SAGITTAL] = sagittal.window.get();
  }

  TestItem* Add(TestCollection& collection, int kind, int subKind = 0) {
    // The cast is unchecked and relies on TestCollection creating TestItem objects for the kinds
    // used here.
    return static_cast<TestItem*>(collection.AddObject(static_cast<TObjectType>(kind), subKind));
  }

  // A store whose section announces `announced` objects and holds the listed entries.
  static void FillSection(CXml& store, long long announced, std::initializer_list<int> entries) {
    // The count is written independently of the entries, so a test can make the two disagree.
    store.SetIntData(kSection + "OBJECTS_COUNT", static_cast<int>(announced));
    for (int i : entries) {
      const QString prefix = kSection + "OBJECT_" + QString::number(i) + "::";
      store.SetIntData(prefix + "OBJECT_TYPE", _DISTANCE);
      store.SetIntData(prefix + "OBJECT_SUB_TYPE", 0);
      // The name carries the entry's number in the store, which lets a test tell which entries
      // arrived after others were dropped: entry 2 is "Distance 2" wherever it lands.
      store.SetStringData(prefix + "OBJECT_NAME", "Distance " + QString::number(i));
    }
  }

  // Members are built in this order. The panes take the volume in their constructors, so it has to
  // stay declared before them.
  TestVolume volume;
  FakePlannerServices services;
  ViewPane axial;
  ViewPane sagittal;
};

TEST_F(CollectionPersistence, SaveSkipsKindsAndDeletedObjectsAndNumbersWithoutGaps) {
  TestCollection collection;
  Add(collection, _DISTANCE);
  Add(collection, _FLY_CAMERA);
  Add(collection, _THIN_SLAB);
  TestItem* implant = Add(collection, _IMPLANT);
  Add(collection, _SELECTION);
  // This angle is left out because of its name; the plain angle added two lines below is saved.
  Add(collection, _ANGLE)->SetName("Undercut_helper");
  Add(collection, _SCULPTING_POLYGON);
  Add(collection, _ANGLE);
  // Implants are otherwise saved, as the round trip below shows, so this one is missing from the
  // store because it was deleted.
  collection.DeleteItemByPointer(implant);

  CXml store;
  collection.SaveToXML(&store, kSection);
  // Eight objects were added. The fly camera, thin slab, selection, helper angle and deleted
  // implant drop out, which leaves three. The sculpting polygon, seventh in the collection,
  // becomes OBJECT_1.
  EXPECT_EQ(IntAt(store, kSection + "OBJECTS_COUNT"), 3);
  EXPECT_EQ(IntAt(store, kSection + "OBJECT_0::OBJECT_TYPE"), _DISTANCE);
  EXPECT_EQ(IntAt(store, kSection + "OBJECT_1::OBJECT_TYPE"), _SCULPTING_POLYGON);
  EXPECT_EQ(IntAt(store, kSection + "OBJECT_2::OBJECT_TYPE"), _ANGLE);
  EXPECT_FALSE(store.HasTag(kSection + "OBJECT_3"));
  EXPECT_FALSE(services.progress.empty());
}

TEST_F(CollectionPersistence, LoadSkipsKindsThatAreNotRestored) {
  CXml store;
  // The sculpting polygon is written by a save but not restored by a load, so the two skip lists
  // differ. Entries 4 and 5 are the ones that come back, as items 0 and 1.
  const int kinds[] = {_FLY_CAMERA, _THIN_SLAB, _SCULPTING_POLYGON, _SELECTION, _ANGLE, _IMPLANT};
  store.SetIntData(kSection + "OBJECTS_COUNT", 6);
  for (int i = 0; i < 6; ++i) {
    store.SetIntData(kSection + "OBJECT_" + QString::number(i) + "::OBJECT_TYPE", kinds[i]);
  }
  TestCollection collection;
  collection.LoadFromXML(&store, kSection);
  ASSERT_EQ(collection.GetCount(), 2);
  EXPECT_EQ(collection.GetItem(0)->GetType(), _ANGLE);
  EXPECT_EQ(collection.GetItem(1)->GetType(), _IMPLANT);
  EXPECT_EQ(collection.GetItem(1)->IsLoaded(), 1);
  // Filling the collection from a store does not count as a change by the user.
  EXPECT_EQ(collection.IsModified(), 0);
}

TEST_F(CollectionPersistence, SaveReloadSaveGivesTheSameFile) {
  TestCollection collection;
  TestItem* distance = Add(collection, _DISTANCE);
  distance->SetName(QString::fromUtf8("Distanz 1 – über"));
  distance->Put(0, 1.25, 2.5, 4);
  // 0.1 and 1e-7 have no exact binary form, so number formatting that changes between the two
  // saves would show up as different bytes.
  distance->Put(1, 0.1, 1e-7, 123456.789);
  distance->AddView(axial.window.get());
  distance->SetColor(QColor(10, 20, 30, 40));
  TestItem* angle = Add(collection, _SPACER, _ANGLE);
  angle->Put(0, 3, 4, 5);
  // The views are attached in the opposite order to the fixture's panes, so a reload that reorders
  // them would change the second file.
  angle->AddView(sagittal.window.get());
  angle->AddView(axial.window.get());
  angle->SetVisible(0);
  TestItem* implant = Add(collection, _IMPLANT, _MESH_OBJECT);
  implant->SetEnabled(0);

  const QString first = vltest::DataFolder() + "first.pr";
  const QString second = vltest::DataFolder() + "second.pr";
  {
    CXml store;
    // The files are compared whole, so this key outside the section must be set identically in
    // both stores.
    store.SetStringData(QString("HEADER::NAME"), QString("kept"));
    collection.SaveToXML(&store, kSection);
    ASSERT_EQ(store.SaveToFile(first), 1);
  }
  TestCollection reloaded;
  {
    CXml store;
    // Success is 0 here but 1 for SaveToFile.
    ASSERT_EQ(store.LoadFromFile(first), 0);
    vltest::MessageRecorder boxes;
    reloaded.LoadFromXML(&store, kSection);
    EXPECT_TRUE(boxes.Messages().empty());
    ASSERT_EQ(reloaded.GetCount(), 3);
    CXml again;
    again.SetStringData(QString("HEADER::NAME"), QString("kept"));
    reloaded.SaveToXML(&again, kSection);
    ASSERT_EQ(again.SaveToFile(second), 1);
  }
  const QByteArray a = FileBytes(first);
  ASSERT_FALSE(a.isEmpty());
  EXPECT_EQ(a, FileBytes(second));
  // The reloaded item holds the same live window, found again among those the fixture registered
  // with the services.
  EXPECT_EQ(reloaded.GetItem(0)->GetViews(), std::vector<TPresenterWindow*>{axial.window.get()});
}

TEST_F(CollectionPersistence, AnnouncedCountsAreNotTrusted) {
  struct Case {
    const char* name;
    long long announced;
    std::initializer_list<int> entries;
    int loaded;
    bool message;
  };
  // A negative count loads nothing and reports it. A count above what is held loads what exists
  // and reports once, and a gap does not end the loading: of 0 and 2, both arrive. A count below
  // what is held wins silently, so 1 loads one of three entries.
  const Case cases[] = {
      {"as announced", 3, {0, 1, 2}, 3, false},
      {"negative", -7, {0, 1}, 0, true},
      {"largest int", std::numeric_limits<int>::max(), {0, 1}, 2, true},
      {"a gap", 3, {0, 2}, 2, true},
      {"fewer announced than held", 1, {0, 1, 2}, 1, false},
      {"zero", 0, {0}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXml store;
    FillSection(store, c.announced, c.entries);
    store.SetStringData(QString("OTHER::KEY"), QString("untouched"));
    TestCollection collection;
    Add(collection, _ANGLE);  // what the collection held before stays
    vltest::MessageRecorder boxes;
    collection.LoadFromXML(&store, kSection);
    // The one extra item is the angle added before loading, since a load appends to the
    // collection.
    EXPECT_EQ(collection.GetCount(), 1 + c.loaded);
    EXPECT_EQ(boxes.Messages().size(), c.message ? 1u : 0u);
    EXPECT_EQ(collection.GetItem(0)->GetType(), _ANGLE);
    QString other;
    store.GetStringData(QString("OTHER::KEY"), other);
    EXPECT_EQ(other, "untouched");
  }
}

TEST_F(CollectionPersistence, ACountThatIsNoNumberLoadsNothing) {
  CXml store;
  FillSection(store, 2, {0, 1});
  // Replaces the valid count 2 with text while both entries stay readable, so the empty result
  // comes from the count alone.
  store.SetStringData(kSection + "OBJECTS_COUNT", QString("lots"));
  TestCollection collection;
  collection.LoadFromXML(&store, kSection);
  EXPECT_EQ(collection.GetCount(), 0);
}

TEST_F(CollectionPersistence, LoadingStopsAtTheBoundAndSaysHowManyWereLeftOut) {
  TestCollection collection;
  // Leaves room for two. Of the five stored entries, 0 and 1 fit and three are left out, so the
  // last slot holds "Distance 1".
  for (int i = 0; i < TObject3DCollection::kMaxItems - 2; ++i) Add(collection, _ANGLE);
  CXml store;
  FillSection(store, 5, {0, 1, 2, 3, 4});
  vltest::MessageRecorder boxes;
  collection.LoadFromXML(&store, kSection);
  EXPECT_EQ(collection.GetCount(), TObject3DCollection::kMaxItems);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.startsWith("3 objects"));
  EXPECT_EQ(collection.GetItem(TObject3DCollection::kMaxItems - 1)->GetName(), "Distance 1");
}

TEST_F(CollectionPersistence, AFailingObjectLeavesNothingOfItsOwnBehind) {
  TestCollection collection;
  Add(collection, _DISTANCE);
  TestItem* failing = Add(collection, _ANGLE);
  failing->throwOnSave = true;
  Add(collection, _ANGLE)->SetName("third");
  CXml store;
  vltest::MessageRecorder boxes;
  collection.SaveToXML(&store, kSection);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  // The ID is the zero-based position and the default name counts from one, so the second object
  // is ID=1 and "Item 2".
  EXPECT_TRUE(boxes.Messages()[0].text.startsWith("Error saving object: ID=1 NAME=Item 2"));
  EXPECT_TRUE(boxes.Messages()[0].text.contains("disk full"));
  EXPECT_EQ(IntAt(store, kSection + "OBJECTS_COUNT"), 2);
  QString name;
  // The number of the failed object is used again for the next one. Anything the failed object had
  // already written under OBJECT_1 would otherwise mix with the data of "third".
  store.GetStringData(kSection + "OBJECT_1::OBJECT_NAME", name);
  EXPECT_EQ(name, "third");
  EXPECT_FALSE(store.HasTag(kSection + "OBJECT_1::PARTIAL"));
}

TEST_F(CollectionPersistence, AnObjectThatFailsToLoadIsDropped) {
  CXml store;
  FillSection(store, 3, {0, 1, 2});
  // The test item throws when it is loaded under this name; entries 0 and 2 stay ordinary.
  store.SetStringData(kSection + "OBJECT_1::OBJECT_NAME", QString("throws on load"));
  TestCollection collection;
  vltest::MessageRecorder boxes;
  collection.LoadFromXML(&store, kSection);
  ASSERT_EQ(collection.GetCount(), 2);
  EXPECT_EQ(collection.GetItem(0)->GetName(), "Distance 0");
  EXPECT_EQ(collection.GetItem(1)->GetName(), "Distance 2");
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.startsWith("Error loading object: ID=1"));
}

}  // namespace
