// The layout manager's bookmarks: look-up, adding (with the overwrite question), deleting, and
// their project section with its damaged forms.

#include "../../tests/PlannerHost.h"

#include "CXml.h"
#include "TLayoutManager.h"
#include "TPresenterWindow.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include <vtkMatrix4x4.h>

#include <vector>

namespace {

class LayoutBookmarks : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host_.Create(), 1);
    frmmainform->show();  // the first show makes the layout manager
    if (!frmmainform->tLayoutManager) {
      host_widget_ = new QWidget(frmmainform);
      frmmainform->tLayoutManager = new TLayoutManager();
      frmmainform->tLayoutManager->Init(host_widget_);
    }
    manager_ = frmmainform->tLayoutManager;
    for (TPresenterWindow* window : manager_->presenterWindows) window->show();
  }
  void TearDown() override { delete frmmainform; }

  static TLayoutBookmark Record(int id, const QString& name, int layout) {
    TLayoutBookmark b;
    b.indexId = id;
    b.stateId = name;
    b.layoutType = layout;
    b.origin[0] = id + 0.5;
    b.origin[1] = -2.25;
    b.origin[2] = 1e-3;
    b.cprAngle = 0.125 * id;
    return b;
  }
  // Bookmark numbers a presenter window keeps.
  static std::vector<int> PaneIds(const TPresenterWindow* window) {
    std::vector<int> ids;
    for (const auto& b : window->GetBookmarks()) ids.push_back(b->id);
    return ids;
  }

  vltest::PlannerHost host_ = vltest::RampPlannerHost();
  QWidget* host_widget_ = nullptr;
  TLayoutManager* manager_ = nullptr;
};

TEST_F(LayoutBookmarks, AddFindDeleteAndNumbers) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  manager_->currentLayoutType = _LAYOUT_MPR;
  for (const char* name : {"a", "b", "c", "d"}) EXPECT_EQ(frmmainform->AddBookmark(name), 1);
  // A new bookmark after three others gets number 3; numbers start at 0.
  EXPECT_EQ(manager_->FindBookmarkId("d"), 3);
  EXPECT_EQ(manager_->FindBookmarkIndex("c"), 2);
  EXPECT_EQ(manager_->FindBookmarkIndex("none"), 4);
  EXPECT_EQ(manager_->FindBookmarkId("none"), -1);
  EXPECT_EQ(manager_->FindBookmarkId("B"), -1);  // names compare exactly
  EXPECT_EQ(manager_->bookmarks[1].layoutType, _LAYOUT_MPR);
  EXPECT_EQ(manager_->bookmarks[1].bookType, 0);
  EXPECT_EQ(manager_->bookmarks[1].origin[0], 0.0);
  EXPECT_EQ(manager_->bookmarks[1].cprAngle, 0.0);
  EXPECT_EQ(PaneIds(manager_->presenterWindows[0]), (std::vector<int>{0, 1, 2, 3}));

  // Overwriting asks; No keeps the old one, Yes keeps its number and moves it to the end.
  EXPECT_EQ(frmmainform->AddBookmark("b"), 0);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Overwrite");
  EXPECT_EQ(boxes.Messages()[0].text, "Do you want to overwrite the existing bookmark?");
  boxes.SetAnswer(QMessageBox::Yes);
  manager_->currentLayoutType = _LAYOUT_3D;
  EXPECT_EQ(frmmainform->AddBookmark("b"), 1);
  EXPECT_EQ(manager_->FindBookmarkId("b"), 1);
  EXPECT_EQ(manager_->bookmarks.last().stateId, "b");
  EXPECT_EQ(manager_->bookmarks.last().layoutType, _LAYOUT_3D);
  EXPECT_EQ(manager_->bookmarkCount, 4);

  // Deleting an object without a bookmark changes nothing; with two of a name only the first goes.
  manager_->bookmarks.append(Record(1, "b", 0));  // a second "b", number 1 as well
  frmmainform->DeleteBookmarkOfObject("no such object");
  EXPECT_EQ(manager_->bookmarks.size(), 5);
  frmmainform->RemoveBookmarkOfItem("c");  // the collections' way in
  EXPECT_EQ(manager_->FindBookmarkIndex("c"), 4);
  EXPECT_EQ(PaneIds(manager_->presenterWindows[0]), (std::vector<int>{0, 3, 1}));
  frmmainform->DeleteBookmarkOfObject("b");
  ASSERT_EQ(manager_->bookmarks.size(), 3);
  EXPECT_EQ(manager_->bookmarks[2].stateId, "b");
  EXPECT_EQ(PaneIds(manager_->presenterWindows[0]), (std::vector<int>{0, 3}));

  // Applying switches to the bookmark's layout; an unknown name does nothing.
  manager_->currentLayoutType = _LAYOUT_MPR;
  EXPECT_EQ(frmmainform->ApplyBookmark("a"), 1);
  EXPECT_EQ(manager_->currentLayoutType, _LAYOUT_MPR);
  EXPECT_EQ(frmmainform->ApplyBookmark("zzz"), 0);
}

TEST_F(LayoutBookmarks, SectionRoundTrip) {
  manager_->bookmarks = {Record(0, "first", 3), Record(5, "Zähne ünd Ω", 52)};
  manager_->bookmarkCount = 6;
  manager_->presenterWindows[1]->AddBookmark(5);
  manager_->userMatrix->SetElement(0, 3, 12.5);
  manager_->userMatrix->SetElement(2, 1, -0.25);
  manager_->actorMatrix->SetElement(1, 3, 7.0);
  manager_->stlOffset[0] = 1.5;
  manager_->stlOffset[2] = -3.0;
  CXml store;
  manager_->SaveLayoutToXML(&store, "BOOKMARKS::");
  manager_->SaveUserMatrixToXML(&store, "USER_MATRIX::");
  int count = 0;
  EXPECT_EQ(store.GetIntData(QString("BOOKMARKS::LAYOUT::BOOKMARKS_COUNT"), count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(store.GetIntData(QString("BOOKMARKS::WINDOWS::WINDOWS_COUNT"), count), 0);
  EXPECT_EQ(count, int(manager_->presenterWindows.size()));
  EXPECT_TRUE(store.HasTag("BOOKMARKS::WINDOWS::WINDOW_1::PRESENTER_WINDOW::BOOKMARKS_COUNT"));
  double row[16];
  EXPECT_EQ(store.GetDoubleArrayData(QString("USER_MATRIX::"), row, 16), 0);
  EXPECT_EQ(row[3], 12.5);  // row by row
  EXPECT_EQ(row[9], -0.25);

  // Through a file and into a fresh window.
  QTemporaryDir dir;
  ASSERT_EQ(store.SaveToFile(dir.filePath("s.pr")), 1);
  delete frmmainform;
  SetUp();
  CXml back;
  ASSERT_EQ(back.LoadFromFile(dir.filePath("s.pr")), 0);
  vltest::MessageRecorder boxes;
  manager_->LoadLayoutFromXML(&back, "BOOKMARKS::");
  manager_->LoadUserMatrixFromXML(&back, "USER_MATRIX::");
  EXPECT_TRUE(boxes.Messages().empty());
  ASSERT_EQ(manager_->bookmarks.size(), 2);
  EXPECT_EQ(manager_->bookmarkCount, 2);
  const TLayoutBookmark& b = manager_->bookmarks[1];
  EXPECT_EQ(b.indexId, 5);
  EXPECT_EQ(b.stateId, "Zähne ünd Ω");
  EXPECT_EQ(b.layoutType, 52);
  EXPECT_EQ(b.origin[0], 5.5);
  EXPECT_EQ(b.origin[1], -2.25);
  EXPECT_EQ(b.origin[2], 1e-3);
  EXPECT_EQ(b.cprAngle, 0.625);
  EXPECT_EQ(PaneIds(manager_->presenterWindows[1]), std::vector<int>{5});
  EXPECT_EQ(manager_->userMatrix->GetElement(0, 3), 12.5);
  EXPECT_EQ(manager_->userMatrix->GetElement(2, 1), -0.25);
  EXPECT_EQ(manager_->actorMatrix->GetElement(1, 3), 7.0);
  EXPECT_EQ(manager_->stlOffset[0], 1.5);
  EXPECT_EQ(manager_->stlOffset[2], -3.0);
}

TEST_F(LayoutBookmarks, MissingKeysKeepTheRecordBefore) {
  CXml store;
  store.SetIntData("B::LAYOUT::BOOKMARKS_COUNT", 2);
  store.SetIntData("B::LAYOUT::BOOKMARK_0::INDEXID", 4);
  store.SetStringData(QString("B::LAYOUT::BOOKMARK_0::STATEID"), QString("x"));
  store.SetIntData("B::LAYOUT::BOOKMARK_0::LAYOUT_TYPE", 6);
  store.SetIntData("B::LAYOUT::BOOKMARK_1::BOOK_TYPE", 0);  // only this key
  manager_->LoadLayoutFromXML(&store, "B::");
  ASSERT_EQ(manager_->bookmarks.size(), 2);
  EXPECT_EQ(manager_->bookmarks[1].indexId, 4);
  EXPECT_EQ(manager_->bookmarks[1].stateId, "x");
  EXPECT_EQ(manager_->bookmarks[1].layoutType, 0);  // a missing layout type reads as 0

  // BOOKMARKS_COUNT 0 reads none and sets the count to 0.
  manager_->bookmarks.clear();
  store.SetIntData("B::LAYOUT::BOOKMARKS_COUNT", 0);
  manager_->bookmarkCount = 9;
  manager_->LoadLayoutFromXML(&store, "B::");
  EXPECT_TRUE(manager_->bookmarks.isEmpty());
  EXPECT_EQ(manager_->bookmarkCount, 0);
}

TEST_F(LayoutBookmarks, DamagedSectionsAreReportedAndReadAsFarAsSound) {
  struct Case {
    const char* name;
    const char* count;  // BOOKMARKS_COUNT as stored text
    int badLayout;      // layout type of record 1, or 0
    int read;           // records that make it into the list
    const char* message;
  };
  const Case cases[] = {
      {"count 2^31", "2147483648", 0, 0, "cannot be read"},
      {"count far beyond the records", "2000000000", 0, 2, "announces 2000000000 bookmarks but holds 2"},
      {"a layout above 54", "2", 55, 1, "unknown layout are left out: r1 (55)"},
      {"a negative layout", "2", -1, 1, "unknown layout are left out: r1 (-1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager_->bookmarks.clear();
    CXml store;
    store.SetStringData("B::LAYOUT::BOOKMARKS_COUNT", c.count);
    for (int i = 0; i < 2; ++i) {
      const QString p = QString("B::LAYOUT::BOOKMARK_%1::").arg(i);
      store.SetIntData(p + "INDEXID", i);
      store.SetStringData(p + "STATEID", QString("r%1").arg(i));
      store.SetIntData(p + "LAYOUT_TYPE", i == 1 && c.badLayout ? c.badLayout : 2);
    }
    vltest::MessageRecorder boxes;
    manager_->LoadLayoutFromXML(&store, "B::");
    EXPECT_EQ(manager_->bookmarks.size(), c.read);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_TRUE(boxes.Messages()[0].text.contains(c.message)) << boxes.Messages()[0].text.toStdString();
  }
}

TEST_F(LayoutBookmarks, WindowCountBeyondTheWindowsReadsThoseThatExist) {
  CXml store;
  store.SetIntData("B::WINDOWS::WINDOWS_COUNT", 9);
  for (int i = 0; i < 9; ++i) {
    const QString p = QString("B::WINDOWS::WINDOW_%1::PRESENTER_WINDOW::").arg(i);
    store.SetIntData(p + "BOOKMARKS_COUNT", 1);
    store.SetIntData(p + "BOOKMARK_0::STATEID", 40 + i);
    store.SetIntData(p + "BOOKMARK_0::COLUMNS", 1);
    store.SetIntData(p + "BOOKMARK_0::ROWS", 1);
  }
  manager_->LoadLayoutFromXML(&store, "B::");
  // Nine windows make the TMJ group first (once it exists, windows 5 to 8 read their states too);
  // a count beyond the windows that exist reads only those.
  const size_t windows = manager_->presenterWindows.size();
  ASSERT_GE(windows, 5u);
  for (size_t i = 0; i < windows && i < 9; ++i) {
    if (i == 3 || i == 8) continue;  // 3D windows keep no bookmark states
    EXPECT_EQ(PaneIds(manager_->presenterWindows[i]), std::vector<int>{int(40 + i)}) << i;
  }
}

}  // namespace
