// TObject3D in a project store: the round trip of its keys and views, damaged input (unknown
// view names, absurd counts, colours out of range) and its own files.

#include "SceneTestSupport.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace {

using scenetest::FakePlannerServices;
using scenetest::TestItem;
using scenetest::TestVolume;
using scenetest::ViewPane;

// Saves an object to a CXml store or a file, loads it into another object and compares the two, or
// loads from a store filled by hand with damaged values. Views are stored as names, and loading
// turns a name back into a window through the windows registered in services, so a view must be
// registered there before it can be found again. A MessageRecorder created before the load
// collects the message boxes, which lets the tests tell a silent fallback from a reported one.
class ObjectPersistence : public ::testing::Test {
 protected:
  // The windows are registered in the body because the panes that own them exist only after the
  // initialisers have run.
  ObjectPersistence() : axial(volume.Get(), AXIAL), coronal(volume.Get(), CORONAL) {
    services.windows[AXIAL] = axial.window.get();
    services.windows[CORONAL] = coronal.window.get();
  }

  // Declared before the panes, which are built from it: members are constructed in this order and
  // destroyed in reverse, so the volume outlives both panes.
  TestVolume volume;
  FakePlannerServices services;
  ViewPane axial;
  ViewPane coronal;
};

TEST_F(ObjectPersistence, RoundTripRestoresTheBaseState) {
  TestItem item;
  item.SetName(QString::fromUtf8("Dístance ü 7"));
  item.SetType(_SPACER);
  item.SetSubType(_ANGLE);
  item.SetVisible(0);
  item.SetEnabled(0);
  // Four different components, so that two swapped keys would show.
  item.SetColor(QColor(1, 2, 3, 4));
  // Coronal goes first, so the stored and loaded lists must keep the order of adding. Three
  // AddView calls give OWNER_COUNT 2, because the repeated axial window is not listed again.
  item.AddView(coronal.window.get());
  item.AddView(axial.window.get());
  item.AddView(axial.window.get());  // listed once

  CXml store;
  item.SaveToXML(&store, "P::OBJECT_0::");
  QString text;
  int value = 0;
  EXPECT_EQ(store.GetIntData("P::OBJECT_0::OWNER_COUNT", value), 0);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(store.GetStringData(QString("P::OBJECT_0::OWNER_0::"), text), 0);
  EXPECT_EQ(text, "CORONAL");
  EXPECT_EQ(store.GetStringData(QString("P::OBJECT_0::OWNER_1::"), text), 0);
  EXPECT_EQ(text, "AXIAL");

  TestItem loaded;
  vltest::MessageRecorder boxes;
  loaded.LoadFromXML(&store, "P::OBJECT_0::");
  EXPECT_TRUE(boxes.Messages().empty());
  EXPECT_EQ(loaded.IsLoaded(), 1);
  EXPECT_EQ(loaded.GetName(), item.GetName());
  EXPECT_EQ(loaded.GetType(), _SPACER);
  EXPECT_EQ(loaded.GetSubType(), _ANGLE);
  EXPECT_EQ(loaded.IsVisible(), 0);
  EXPECT_EQ(loaded.IsEnabled(), 0);
  EXPECT_EQ(loaded.GetColor(), QColor(1, 2, 3, 4));
  const std::vector<TPresenterWindow*> expected{coronal.window.get(), axial.window.get()};
  EXPECT_EQ(loaded.GetViews(), expected);
}

TEST_F(ObjectPersistence, EveryViewNameWrittenIsReadBack) {
  ViewPane surface(volume.Get(), STL_SURFACE);
  // Without this entry the loaded name would have no window to resolve to.
  services.windows[STL_SURFACE] = surface.window.get();
  TestItem item;
  item.AddView(surface.window.get());
  CXml store;
  item.SaveToXML(&store, "");
  TestItem loaded;
  vltest::MessageRecorder boxes;
  loaded.LoadFromXML(&store, "");
  EXPECT_TRUE(boxes.Messages().empty());
  // Stops here on an empty list, since the next line reads element 0.
  ASSERT_EQ(loaded.GetViews().size(), 1u);
  EXPECT_EQ(loaded.GetViews()[0], surface.window.get());
}

TEST_F(ObjectPersistence, UnknownViewNamesFallBackToAxialWithOneMessage) {
  CXml store;
  store.SetStringData(QString("OBJECT_NAME"), QString("Angle 2"));
  // Three entries end as two views: CORONAL is found, "PANORAMA" and the empty name both become
  // AXIAL, and the second AXIAL is a duplicate that is dropped. The two bad names share one
  // message.
  store.SetIntData("OWNER_COUNT", 3);
  store.SetStringData(QString("OWNER_0::"), QString("CORONAL"));
  store.SetStringData(QString("OWNER_1::"), QString("PANORAMA"));
  store.SetStringData(QString("OWNER_2::"), QString(""));
  store.SetColorData("", QColor(9, 8, 7, 255));
  TestItem item;
  vltest::MessageRecorder boxes;
  item.LoadFromXML(&store, "");
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Invalid image type");
  const std::vector<TPresenterWindow*> expected{coronal.window.get(), axial.window.get()};
  EXPECT_EQ(item.GetViews(), expected);
  // Nothing else of the object is lost.
  EXPECT_EQ(item.GetName(), "Angle 2");
  EXPECT_EQ(item.GetColor(), QColor(9, 8, 7, 255));
}

TEST_F(ObjectPersistence, ViewCountIsNotTrustedBeyondTheEntries) {
  struct Case {
    const char* name;
    long long count;
    int entries;
    size_t views;
  };
  // The number of views is the smaller of count and entries, and none for a negative count: 5 with
  // 2 entries gives 2, and 1 with 2 entries gives 1.
  const Case cases[] = {
      {"largest int, one entry", std::numeric_limits<int>::max(), 1, 1},
      {"negative", -3, 2, 0},
      {"fewer than the entries", 1, 2, 1},
      {"more than the entries", 5, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXml store;
    store.SetIntData("X::OWNER_COUNT", static_cast<int>(c.count));
    // Two names only, so no case may ask for more than two entries.
    const char* names[] = {"AXIAL", "CORONAL"};
    for (int i = 0; i < c.entries; ++i) {
      store.SetStringData("X::OWNER_" + QString::number(i) + "::", QString(names[i]));
    }
    TestItem item;
    vltest::MessageRecorder boxes;
    item.LoadFromXML(&store, "X::");
    EXPECT_EQ(item.GetViews().size(), c.views);
    // An entry that is absent is skipped silently, unlike one that holds an unknown name.
    EXPECT_TRUE(boxes.Messages().empty());
  }
}

TEST_F(ObjectPersistence, MissingKeysAndOddValues) {
  TestItem item;
  // Values set before the load show what a missing key does: the name is cleared, the visibility
  // is kept.
  item.SetName("before");
  item.SetVisible(0);
  item.SetColor(QColor(5, 6, 7, 8));
  CXml store;
  store.SetIntData("OBJECT_TYPE", 3);
  // Out-of-range components go to the nearest limit: 300 becomes 255 and -4 becomes 0, while 128
  // and 255 pass unchanged.
  store.SetIntData("CLRED", 300);
  store.SetIntData("CLGREEN", -4);
  store.SetIntData("CLBLUE", 128);
  store.SetIntData("CLALPHA", 255);
  item.LoadFromXML(&store, "");
  EXPECT_EQ(item.GetName(), "");   // a missing name is an empty one
  EXPECT_EQ(item.IsVisible(), 0);  // a missing flag stays as it was
  EXPECT_EQ(item.GetType(), 3);
  EXPECT_EQ(item.GetColor(), QColor(255, 0, 128, 255));  // components kept in 0-255
}

TEST_F(ObjectPersistence, WithoutALayoutManagerNoViewsAreRead) {
  CXml store;
  store.SetIntData("OWNER_COUNT", 1);
  // A name that would raise the message if it were read, so the empty recorder below shows that
  // the entries are not looked at.
  store.SetStringData(QString("OWNER_0::"), QString("NONSENSE"));
  services.hasLayoutManager = false;
  TestItem item;
  vltest::MessageRecorder boxes;
  item.LoadFromXML(&store, "");
  EXPECT_TRUE(item.GetViews().empty());
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(ObjectPersistence, OwnFiles) {
  const QString folder = vltest::DataFolder();
  TestItem item;
  item.SetName("Distance 1");
  // These coordinates are exact in binary, so the loaded y can be compared with EXPECT_EQ.
  item.Put(0, 1.5, 2.25, 4);
  EXPECT_EQ(item.SaveToFile(""), 0);
  // Saving does not create missing folders; it answers 0 and leaves no file.
  EXPECT_EQ(item.SaveToFile(folder + "no/such/folder/item.cxml"), 0);
  EXPECT_FALSE(QFile::exists(folder + "no/such/folder/item.cxml"));
  // The loads below need this file, so the test stops if it was not written.
  ASSERT_EQ(item.SaveToFile(folder + "item.cxml"), 1);

  TestItem loaded;
  // A failed load leaves the object unloaded but usable: the same object then loads the real file.
  EXPECT_FALSE(loaded.LoadFromFile(folder + "missing.cxml"));
  EXPECT_EQ(loaded.IsLoaded(), 0);
  ASSERT_TRUE(loaded.LoadFromFile(folder + "item.cxml"));
  EXPECT_EQ(loaded.GetName(), "Distance 1");
  ASSERT_EQ(loaded.GetPointCount(), 1);
  EXPECT_EQ(loaded.GetPointData(0)[1], 2.25);
}

}  // namespace
