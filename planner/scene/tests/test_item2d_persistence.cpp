// A project's COLLECTION_2D:: section: measurements drawn with the mouse, saved to a file, read
// back and saved again give the same bytes; damaged keys are reported and lose nothing else.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "Item2DTestSupport.h"
#include "TInfoBox.h"
#include "TSpacer.h"

namespace {

using scenetest::FakeMeasurementPanel;
using scenetest::Item2DScene;
using scenetest::MeasurePane;
using scenetest::Point;

// Checks that a 2D item collection survives being written to a CXml store and read back. The
// fixture draws four items in a fixed order, so OBJECT_0 to OBJECT_3 are Distance 1, Angle 1,
// Distance 2 and the spacer, and the tests address them by those indexes. Each test saves from the
// fixture's collection, loads into a second one where needed, and compares items through
// Original(). Both collections report to the same fake services, so counts taken there need a
// baseline before loading.
const QString kSection = "COLLECTION_2D::";

// Gives an empty array when the file cannot be opened, so a caller comparing two files must also
// check that one is not empty.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Item2DPersistence : public ::testing::Test {
 protected:
  Item2DPersistence() {
    scene.services.measurementPanel = &panel;
    scene.DrawDistance(AXIAL, {6, 8, 6}, {14, 13, 6});
    scene.DrawAngle(CORONAL, {10, 10, 6}, {14, 10, 6}, {13, 10, 3});
    scene.DrawDistance(CORONAL, {5, 10, 2}, {12, 10, 9});
    // A spacer in distance mode: its third point is allocated but not saved.
    panel.mode = 1;
    // The panel's mode and active point are set before AddObject and the two clicks, so that the
    // spacer is made and placed in distance mode.
    panel.activePoint = 0;
    scene.collection.AddObject(_SPACER, 2);
    MeasurePane& axial = scene.Pane(AXIAL);
    axial.Click(scene.volume.Model({7, 12, 6}));
    axial.Click(scene.volume.Model({13, 9, 6}));
  }

  // The section as saved now.
  std::unique_ptr<CXml> Saved() {
    // A new store for each call, so nothing from an earlier save can remain in it; the caller owns
    // the result.
    auto store = std::make_unique<CXml>();
    scene.collection.SaveToXML(store.get(), kSection);
    return store;
  }

  // The original item of the same name and kind.
  TObject3D* Original(const TObject3D* loaded) {
    // Matching on name and kind rather than index keeps the lookup right when a load leaves an
    // item out: without OBJECT_1, Distance 2 moves from index 2 to 1. Returns null if nothing
    // matches.
    for (int i = 0; i < scene.collection.GetCount(); ++i) {
      TObject3D* item = scene.collection.GetItem(i);
      if (item->GetName() == loaded->GetName() &&
          const_cast<TObject3D*>(loaded)->GetType() == item->GetType()) {
        return item;
      }
    }
    return nullptr;
  }

  // Declared before the scene and so destroyed after it, because the scene's services hold a
  // pointer to this panel.
  FakeMeasurementPanel panel;
  Item2DScene scene;
};

TEST_F(Item2DPersistence, SaveLoadSaveGivesTheSameFile) {
  ASSERT_EQ(scene.collection.GetCount(), 4);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString first = dir.filePath("first.pr");
  const QString second = dir.filePath("second.pr");
  // In place before the first save, so the check for no messages covers both saves and the load.
  vltest::MessageRecorder boxes;

  CXml project;
  // A key outside the section. SaveToXML is given only the section, so the second store must get
  // the same key by hand or the files would differ.
  project.SetStringData("PROJECT::NAME", "kept");
  scene.collection.SaveToXML(&project, kSection);
  // The return values differ: saving gives 1 on success, loading gives 0.
  ASSERT_EQ(project.SaveToFile(first), 1);

  CXml read;
  ASSERT_EQ(read.LoadFromFile(first), 0);
  const QStringList bookmarksBefore = scene.services.bookmarks;
  // The fixture has already listed its names with these services; the later mid(namesBefore) keeps
  // only those added by the load.
  const int namesBefore = scene.services.addedNames.size();
  TItem2DCollection reloaded;
  reloaded.LoadFromXML(&read, kSection);

  CXml again;
  again.SetStringData("PROJECT::NAME", "kept");
  reloaded.SaveToXML(&again, kSection);
  ASSERT_EQ(again.SaveToFile(second), 1);
  // Two unreadable files would both give empty arrays and compare equal, so this check gives the
  // next one its meaning.
  EXPECT_FALSE(FileBytes(first).isEmpty());
  EXPECT_EQ(FileBytes(first), FileBytes(second));
  EXPECT_TRUE(boxes.Messages().empty());

  // What came back: the same items, shown in their views, labelled, without new bookmarks.
  ASSERT_EQ(reloaded.GetCount(), 4);
  for (int i = 0; i < reloaded.GetCount(); ++i) {
    auto* item = qobject_cast<TItem2D*>(reloaded.GetItem(i));
    ASSERT_NE(item, nullptr);
    SCOPED_TRACE(item->GetName().toStdString());
    TObject3D* original = Original(item);
    ASSERT_NE(original, nullptr);
    // Stops on a different count, since the loop below uses the same index on both items.
    ASSERT_EQ(item->GetPointCount(), original->GetPointCount());
    for (int p = 0; p < item->GetPointCount(); ++p) EXPECT_EQ(Point(item, p), Point(original, p));
    EXPECT_EQ(item->GetOwnerWidget(), qobject_cast<TItem2D*>(original)->GetOwnerWidget());
    EXPECT_EQ(item->GetInteractionMode(), 0);
  }
  // Index 0 is Distance 1, the first item drawn, because loading keeps the saved order.
  auto* distance = qobject_cast<TDistance*>(reloaded.GetItem(0));
  ASSERT_NE(distance, nullptr);
  EXPECT_EQ(distance->IsShownIn(scene.Pane(AXIAL).widget), 1);
  // Compared with the label of the original, so the test does not depend on how the measured value
  // is formatted.
  EXPECT_EQ(distance->GetInfoBox()->GetLine(0),
            qobject_cast<TDistance*>(scene.collection.GetItem(0))->GetInfoBox()->GetLine(0));
  TSpacer* spacer = reloaded.GetSpacer();
  ASSERT_NE(spacer, nullptr);
  EXPECT_EQ(spacer->GetPointCount(), 2);
  EXPECT_EQ(spacer->GetPlacedCount(), 0);
  EXPECT_EQ(reloaded.GetActiveItem(), nullptr);  // the next press is not taken by the spacer
  EXPECT_EQ(scene.services.bookmarks, bookmarksBefore);
  EXPECT_EQ(scene.services.addedNames.mid(namesBefore),
            QStringList({"Distance 1", "Angle 1", "Distance 2"}));

  // The counters came back: new items continue the numbering.
  EXPECT_EQ(reloaded.AddObject(_DISTANCE, 0)->GetName(), "Distance 3");
  EXPECT_EQ(reloaded.AddObject(_ANGLE, 0)->GetName(), "Angle 2");
}

TEST_F(Item2DPersistence, SavingItemsOfThe3DViewWarnsOncePerSave) {
  // Making the coronal window the 3D one turns Angle 1 and Distance 2 into 3D measurements without
  // drawing anything new.
  scene.services.window3D = scene.Pane(CORONAL).window.get();  // two items are registered there
  vltest::MessageRecorder boxes;
  Saved();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].kind, vl::MessageKind::Warning);
  EXPECT_EQ(boxes.Messages()[0].title, "Warning!");
  EXPECT_EQ(boxes.Messages()[0].text, "3D measurements are not saved in the project.");
  Saved();
  // The recorder keeps its messages, so two in total means one for each save, although two items
  // are affected each time.
  EXPECT_EQ(boxes.Messages().size(), 2u);
}

// One way to spoil a good store and what loading it must then give. The message is looked for as a
// part of all the texts shown, and the damaged item is excused from the point comparison only, not
// from the point count.
struct Damage {
  const char* name;
  std::function<void(CXml&)> apply;
  int loaded;               // items read back
  const char* message;      // a text the message boxes show, "" for none
  const char* damagedItem;  // the item whose points may differ, "" for none
};

// Overwrites one key with raw text, so values that a normal save would not produce can be put in.
// The key is relative to the section.
void Set(CXml& store, const QString& key, const char* text) {
  store.SetStringData(kSection + key, QString(text));
}

TEST_F(Item2DPersistence, DamagedKeysAreReportedAndLoseNothingElse) {
  // Keys follow the drawing order: spoiling OBJECT_1 loses Angle 1 and leaves 3 items, yet the
  // next angle must still be Angle 2, as the saved counter is untouched. With iDistanceAdded at 0
  // the loaded names Distance 1 and Distance 2 must raise it, so the next is Distance 3. A counter
  // of 2147483647 has no next int value and must be refused.
  const Damage damages[] = {
      {"an unknown kind", [](CXml& s) { Set(s, "OBJECT_1::OBJECT_TYPE", "77"); }, 3,
       "1 objects of an unknown kind were left out.", ""},
      {"an unknown view name", [](CXml& s) { Set(s, "OBJECT_0::OWNER_0::", "NOWHERE"); }, 4,
       "Invalid image type", ""},
      {"a short point", [](CXml& s) { Set(s, "OBJECT_2::POINT_1::", "1. 2."); }, 4,
       "1 points could not be read", "Distance 2"},
      {"an infinite point", [](CXml& s) { Set(s, "OBJECT_0::POINT_0::", "1e999 0 0"); }, 4,
       "1 points could not be read", "Distance 1"},
      {"a huge point count", [](CXml& s) { Set(s, "OBJECT_0::SHAPE_POINTS", "2000000000"); }, 4, "",
       ""},
      {"a negative counter", [](CXml& s) { Set(s, "iDistanceAdded", "-5"); }, 4,
       "The counter iDistanceAdded is invalid", ""},
      {"a counter at the int limit", [](CXml& s) { Set(s, "iAngleAdded", "2147483647"); }, 4,
       "The counter iAngleAdded is invalid", ""},
      {"a counter below the names", [](CXml& s) { Set(s, "iDistanceAdded", "0"); }, 4, "", ""},
      {"a huge object count", [](CXml& s) { Set(s, "OBJECTS_COUNT", "2000000000"); }, 4,
       "announces 2000000000 objects but holds 4", ""},
  };
  const std::unique_ptr<CXml> saved = Saved();
  QByteArray bytes;
  // Kept as bytes so that each row starts from an undamaged copy; changing one shared store would
  // add up the damage of earlier rows.
  ASSERT_EQ(saved->SaveToData(bytes), 1);

  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    CXml store;
    ASSERT_EQ(store.LoadFromData(bytes), 0);
    damage.apply(store);
    // Created after the damage is applied and just before loading, so it records only what this
    // row's load shows.
    vltest::MessageRecorder boxes;
    TItem2DCollection loaded;
    loaded.LoadFromXML(&store, kSection);

    QStringList texts;
    for (const vl::MessageRequest& m : boxes.Messages()) texts << m.text;
    // Needs its own branch, because every string contains the empty string and the check below
    // would pass whatever was shown.
    if (QString(damage.message).isEmpty()) {
      EXPECT_TRUE(texts.isEmpty()) << texts.join(" | ").toStdString();
    } else {
      EXPECT_TRUE(texts.join("\n").contains(damage.message)) << texts.join(" | ").toStdString();
    }

    ASSERT_EQ(loaded.GetCount(), damage.loaded);
    for (int i = 0; i < loaded.GetCount(); ++i) {
      TObject3D* item = loaded.GetItem(i);
      TObject3D* original = Original(item);
      ASSERT_NE(original, nullptr) << item->GetName().toStdString();
      ASSERT_EQ(item->GetPointCount(), original->GetPointCount());
      // Skipped only after the count check: an unreadable point may lose its coordinates but must
      // not shorten the item.
      if (item->GetName() == damage.damagedItem) continue;
      for (int p = 0; p < item->GetPointCount(); ++p) {
        EXPECT_EQ(Point(item, p), Point(original, p)) << item->GetName().toStdString();
      }
    }
    // New items never repeat a loaded name.
    EXPECT_EQ(loaded.AddObject(_DISTANCE, 0)->GetName(), "Distance 3");
    EXPECT_EQ(loaded.AddObject(_ANGLE, 0)->GetName(), "Angle 2");
  }
}

}  // namespace
