// The library dialogs' maintenance without an archiver: copying files in (UTF-8 names, a name
// already present, a source that cannot be read), emptying the library and the reloads.

#include "CXml.h"
#include "StlLibraryFixture.h"
#include "TSTLBaseWidget.h"
#include "TSTLWidget.h"
#include "TestSupport.h"
#include "TTreeWidget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

class StlMaintenance : public vltest::StlLibraryTest {
 protected:
  void SetUp() override {
    StlLibraryTest::SetUp();
    widget = std::make_unique<TSTLWidget>();
  }
  void TearDown() override {
    widget.reset();
    StlLibraryTest::TearDown();
  }
  int Rows(const char* tree) const { return widget->Tree(tree)->topLevelItemCount(); }

  std::unique_ptr<TSTLWidget> widget;
};

// The stored form's "Len" leaf, -1 when the file is not in the stored form.
int StoredLength(const QString& path) {
  CXml store;
  int length = -1;
  if (store.LoadFromFile(path) != 0 || store.GetIntData("Len", length) != 0) return -1;
  return length;
}

TEST_F(StlMaintenance, CopyInKeepsUtf8NamesAndReplacesOnlyWithAWholeFile) {
  vltest::MessageRecorder messages;
  const QString source = dir.filePath("Zähne ø.stl");
  ASSERT_TRUE(vltest::WriteFileBytes(source, "solid a\nendsolid a\n"));
  const QString implants = library.root + "/implants/";

  // Both dialogs: the name comes back unchanged and the library holds the stored form.
  EXPECT_EQ(widget->copyFile(source), "Zähne ø.stl");
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(StoredLength(implants + "Zähne ø.stl"), 19);
  TSTLBaseWidget browser(nullptr);
  EXPECT_EQ(browser.copyFile(source, "abutments"), "Zähne ø.stl");
  EXPECT_EQ(StoredLength(library.root + "/abutments/Zähne ø.stl"), 19);

  // The same name again: a warning, then the new file takes the place of the old one.
  ASSERT_TRUE(vltest::WriteFileBytes(source, "solid bb\nendsolid bb\n"));
  EXPECT_EQ(widget->copyFile(source), "Zähne ø.stl");
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Kelmo View STL Library");
  EXPECT_EQ(messages.Messages()[0].text, "File already exists: Zähne ø.stl");
  EXPECT_EQ(StoredLength(implants + "Zähne ø.stl"), 21);

  // A source that cannot be read: the warning, and the old library file stays as it was.
  messages.Clear();
  const QByteArray before = vltest::ReadFileBytes(implants + "Zähne ø.stl");
  ASSERT_TRUE(QFile::remove(source));
  ASSERT_TRUE(QDir().mkpath(source));  // a folder of that name
  EXPECT_EQ(widget->copyFile(source), "Zähne ø.stl");
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[1].text, "Unable to copy file: Zähne ø.stl");
  EXPECT_EQ(vltest::ReadFileBytes(implants + "Zähne ø.stl"), before);
  EXPECT_EQ(QDir(implants).entryList(QDir::Files | QDir::Hidden), QStringList{"Zähne ø.stl"}) << "no temporary file left";
}

TEST_F(StlMaintenance, EmptyKeepsTheCollectionsAndTheReloadsShowThemAgain) {
  ASSERT_TRUE(vltest::WriteFileBytes(dir.filePath("a.stl"), "solid a\nendsolid a\n"));
  for (const char* kind : {"implants", "abutments", "healingcaps", "scanabutments"}) widget->copyFile(dir.filePath("a.stl"), kind);
  emit widget->Tree("MANUFACTURER")->itemClicked(widget->Tree("MANUFACTURER")->topLevelItem(0), 0);
  const int lengths = Rows("LENGTH");
  ASSERT_GT(lengths, 0);
  ASSERT_GT(Rows("IMPLANT_ANALOGUE_COMPANY"), 0);
  EXPECT_FALSE(widget->isDBEmpty());

  widget->emptyDB();
  for (const char* kind : {"implants", "abutments", "healingcaps", "scanabutments"})
    EXPECT_FALSE(QFileInfo::exists(library.root + "/" + kind)) << kind;
  EXPECT_TRUE(QFileInfo::exists(library.root + "/Alpha Implants/implant_manufacturers.cxml"));
  EXPECT_TRUE(QFileInfo::exists(library.root + "/stllibrary.xml"));
  for (const char* tree : {"MANUFACTURER", "MODEL", "DIAMETER", "ABUTMENT", "ABUTMENT_COMPANY", "ABUTMENT_SIZE",
                           "SECOND_ABUTMENT", "IMPLANT_ANALOGUE", "SCAN_ABUTMENT", "SECOND_SCAN_ABUTMENT"})
    EXPECT_EQ(Rows(tree), 0) << tree;
  EXPECT_EQ(Rows("LENGTH"), lengths) << "left as it was";
  EXPECT_GT(Rows("IMPLANT_ANALOGUE_COMPANY"), 0) << "left as it was";
  EXPECT_TRUE(widget->isDBEmpty());

  // Without an import under way the reload only reopens the library.
  widget->finishedImportSlot();
  EXPECT_EQ(Rows("MANUFACTURER"), 2);
  EXPECT_EQ(Rows("LENGTH"), 0) << "the implant trees named the old choice";
  widget->emptyDB();
  widget->editDB();
  EXPECT_EQ(Rows("MANUFACTURER"), 2);
  EXPECT_FALSE(widget->isDBEmpty());
}

}  // namespace
