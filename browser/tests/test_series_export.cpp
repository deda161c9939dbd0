// The series export's entries on the browser window (the archive itself is checked by the peer
// tests): the folder view through the desktop, the ZIP export's refusals and cancel, the toolbar's
// export chooser and the series row's routes; and the toolbar's 3D and plus menus with the open
// and fusion slots and their settings.

#include "PrivateDatabase.h"
#include "TestSupport.h"

#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TStudiesTable.h"
#include "TVLButton.h"
#include "TVLImportExportWidget.h"
#include "TVLOpenerToolbar.h"
#include "VLImportExporForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QDir>
#include <QLabel>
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
    window_->seams.openUrl = [this](const QUrl& url) {
      opened_ << url.toLocalFile();
      return true;
    };
    window_->seams.saveFileName = [this](QWidget*, const QString& title, const QString& start, const QString& filter) {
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

// The toolbar's Export button opens the four-tile export chooser over the hidden panels; a tile's
// key reaches the export of the current series, and closing the chooser brings the panels back.
TEST_F(SeriesExportTest, ExportChooserTilesReachTheExportsOfTheCurrentSeries) {
  window_->show();
  TVLOpenerToolbar* bar = window_->OpenerToolbar();
  ASSERT_TRUE(bar->ui.btnSave->isEnabled());
  EXPECT_EQ(bar->ui.btnSave->text(), "Export");
  window_->currentStudyUid = "st";
  window_->currentSeriesUid = "ser";
  bar->ui.btnSave->click();
  ASSERT_TRUE(bar->chooser);
  EXPECT_EQ(bar->chooser->objectName(), "exportChooser");
  EXPECT_TRUE(bar->chooser->isVisible());
  EXPECT_TRUE(window_->ui.widget_10->isHidden());
  const VLImportExporForm* form = bar->chooser->Form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel->text(), "What do you want to export");
  const struct {
    TVLButton* tile;
    const char* key;
  } tiles[] = {{form->upperLeftBtn, "write_to_cd"},
               {form->upperRightBtn, "write_to_folder"},
               {form->lowerLeftBtn, "open_series_in_explorer"},
               {form->lowerRightBtn, "zip_series"}};
  for (const auto& t : tiles) EXPECT_EQ(t.tile->property("name").toString(), t.key);
  form->lowerLeftBtn->click();
  EXPECT_EQ(opened_, QStringList{database_.Path() + "Storage/st/ser/"});
  form->lowerRightBtn->click();
  ASSERT_EQ(asked_.size(), 1);
  EXPECT_TRUE(asked_[0].startsWith("Enter target filename|"));
  bar->chooser->close();
  EXPECT_FALSE(window_->ui.widget_10->isHidden());
  EXPECT_TRUE(bar->ui.btnSave->isEnabled());
}

QAction* EntryOf(QMenu* menu, const char* key) {
  for (QAction* action : menu->actions()) {
    if (action->data().toString() == QLatin1String(key)) return action;
  }
  return nullptr;
}

// The 3D and Fusion buttons' menus: the sub-series switch is kept while checked and cleared by an
// open entry; the fusion modes exclude each other and Add Fusion prepares the loader by them.
TEST_F(SeriesExportTest, ThreeDAndPlusMenusKeepTheirSettingsAndPrepareTheFusion) {
  TVLOpenerToolbar* bar = window_->OpenerToolbar();
  ASSERT_TRUE(bar->ui.btnMatching->isEnabled() && bar->ui.btnMeasuring->isEnabled());
  QMenu* threeD = bar->ui.btnMatching->menu();
  QMenu* plus = bar->ui.btnMeasuring->menu();
  ASSERT_TRUE(threeD && plus);
  QSettings* settings = window_->BrowserSettings();
  window_->currentStudyUid.clear();
  window_->currentSeriesUid.clear();

  QAction* always = EntryOf(threeD, "always_use_subseries");
  ASSERT_TRUE(always && always->isCheckable());
  always->trigger();
  EXPECT_EQ(settings->value("AlwaysFindSubseries").toInt(), 1);
  {
    vltest::MessageRecorder boxes;
    EntryOf(threeD, "threeD_reconstruction_with_subs")->trigger();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "Please select study and series!");
  }
  EXPECT_EQ(settings->value("AlwaysFindSubseries").toInt(), 0);
  EXPECT_FALSE(always->isChecked());

  TLoader* loader = window_->Loader();
  QAction* merge = EntryOf(plus, "merge_images_into_one");
  QAction* compare = EntryOf(plus, "compare_two_images");
  ASSERT_TRUE(merge && compare && window_->mergeImagesAction == merge && window_->compareImagesAction == compare);
  merge->trigger();
  EXPECT_EQ(settings->value("Fusion/Mode").toInt(), 0);
  EXPECT_FALSE(compare->isChecked());
  loader->mode = 2;
  loader->fileList = QStringList{"/a.dcm"};
  EntryOf(plus, "add_fusion")->trigger();
  EXPECT_EQ(loader->mode, 1);
  EXPECT_TRUE(loader->fileList.isEmpty());
  compare->trigger();
  EXPECT_EQ(settings->value("Fusion/Mode").toInt(), 1);
  EXPECT_FALSE(merge->isChecked());
  compare->trigger();  // unchecked: the mode stays
  EXPECT_EQ(settings->value("Fusion/Mode").toInt(), 1);
  EntryOf(plus, "add_fusion")->trigger();
  EXPECT_EQ(loader->mode, 2);
}

}  // namespace
