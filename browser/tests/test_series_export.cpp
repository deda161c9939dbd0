// The series export's entries on the browser window (the archive itself is checked by the peer
// tests): the folder view through the desktop, the ZIP export's refusals and cancel, the toolbar's
// and the series row's routes; and the series menu's open and fusion slots with their settings.

#include "PrivateDatabase.h"
#include "TestSupport.h"

#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TStudiesTable.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>

namespace {

using vltest::browser::PrivateDatabase;

class SeriesExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    window_ = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    ASSERT_TRUE(QDir().mkpath(database_.Path() + "Storage/st/ser"));
    window_->openUrl = [this](const QUrl& url) {
      opened_ << url.toLocalFile();
      return true;
    };
    window_->saveFileName = [this](QWidget*, const QString& title, const QString& start, const QString& filter) {
      asked_ << title + "|" + start + "|" + filter;
      busyWhileAsked_ = window_->StudiesTable()->busy;
      return QString();
    };
  }

  PrivateDatabase database_;
  std::unique_ptr<TKelmoViewImpl> window_;
  QStringList opened_;
  QStringList asked_;
  bool busyWhileAsked_ = false;
};

TEST_F(SeriesExportTest, FolderViewOpensTheSeriesOrWithoutOneTheStudyFolder) {
  struct Case {
    const char* study;
    const char* series;
    QString opened;  // empty: a message instead
  };
  const Case cases[] = {{"st", "ser", database_.Path() + "Storage/st/ser/"},
                        {"st", "", database_.Path() + "Storage/st/"},
                        {"st", "gone", QString()}};
  for (const Case& c : cases) {
    opened_.clear();
    vltest::MessageRecorder boxes;
    window_->openExlorerSerPressed(c.study, c.series);
    if (c.opened.isEmpty()) {
      EXPECT_TRUE(opened_.isEmpty()) << c.series;
      ASSERT_EQ(boxes.Messages().size(), 1u) << c.series;
      EXPECT_TRUE(boxes.Messages()[0].text.contains("does not exist")) << c.series;
    } else {
      EXPECT_EQ(opened_, QStringList{c.opened}) << c.series;
      EXPECT_TRUE(boxes.Messages().empty()) << c.series;
    }
  }
}

TEST_F(SeriesExportTest, ZipExportNeedsASeriesAndACancelledDialogWritesNothing) {
  {
    // No series: nothing would name a folder of one series.
    vltest::MessageRecorder boxes;
    window_->currentStudyUid = "st";
    window_->currentSeriesUid.clear();
    window_->exportMenuPressed("zip_series");
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "Please select study and series!");
    EXPECT_TRUE(asked_.isEmpty());
  }
  {
    // The series row's menu: the dialog asks with the table busy, and Cancel frees it again.
    vltest::MessageRecorder boxes;
    QAction zip;
    zip.setData("zip_series");
    window_->openZipExpPressed(&zip, "st", "ser");
    ASSERT_EQ(asked_.size(), 1);
    EXPECT_EQ(asked_[0], "Enter target filename|" + QDir::homePath() + "/Desktop|Zip Files (*.zip)");
    EXPECT_TRUE(busyWhileAsked_);
    EXPECT_FALSE(window_->StudiesTable()->busy);
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_EQ(window_->currentSeriesUid, "ser");
  }
  {
    // The toolbar's folder entry takes the current series.
    QAction view;
    view.setData("open_series_in_explorer");
    window_->openZipExpPressed(&view, "st", "ser");
    EXPECT_EQ(opened_, QStringList{database_.Path() + "Storage/st/ser/"});
  }
}

TEST_F(SeriesExportTest, OpenAndFusionSlotsFollowTheirSettings) {
  QSettings* settings = window_->BrowserSettings();
  ASSERT_NE(settings, nullptr);
  TLoader* loader = window_->Loader();
  window_->currentStudyUid.clear();
  window_->currentSeriesUid.clear();
  struct Case {
    int always;
    size_t boxes;  // the sub-series road asks for a selection; the plain open has no row to open
  };
  for (const Case& c : {Case{1, 1u}, Case{0, 0u}}) {
    settings->setValue("AlwaysFindSubseries", c.always);
    vltest::MessageRecorder boxes;
    window_->openSerPressed();
    ASSERT_EQ(boxes.Messages().size(), c.boxes) << c.always;
    if (c.boxes) {
      EXPECT_EQ(boxes.Messages()[0].text, "Please select study and series!");
    }
  }
  settings->remove("Fusion/Mode");  // compare by default
  loader->mode = 1;
  window_->addFusionPressed();
  EXPECT_EQ(loader->mode, 2);
  settings->setValue("Fusion/Mode", 0);  // merge: back to the main volume, the list emptied
  loader->fileList = QStringList{"/a.dcm"};
  window_->addFusionPressed();
  EXPECT_EQ(loader->mode, 1);
  EXPECT_TRUE(loader->fileList.isEmpty());
}

}  // namespace
