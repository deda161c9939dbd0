// The first window as the user sees it.

#include "DataFolder.h"
#include "GeneratedSeries.h"
#include "TKelmoViewImpl.h"
#include "TScrollVLLabel.h"
#include "TSeriesTable.h"
#include "TProjectsTable.h"
#include "TStudiesTable.h"
#include "TVLButton.h"
#include "TVLOpenerSettingsSlider.h"
#include "TXmlDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QImage>
#include <QTest>

namespace {

// The window on a database of its own, so the tests of this binary never share one.
class PrivateDatabase {
 public:
  PrivateDatabase() {
    QSettings set(AppDataFolder() + "database.set", QSettings::IniFormat);
    previous_ = set.value("DataBase/Path");
    set.setValue("DataBase/Path", folder_.path() + "/");
  }
  ~PrivateDatabase() {
    QSettings set(AppDataFolder() + "database.set", QSettings::IniFormat);
    if (previous_.isValid()) {
      set.setValue("DataBase/Path", previous_);
    } else {
      set.remove("DataBase/Path");
    }
  }
  QString Path() const { return folder_.path() + "/"; }

 private:
  QTemporaryDir folder_;
  QVariant previous_;
};

int DarkShare(const QImage& shot) {
  int dark = 0;
  for (int y = 0; y < shot.height(); y += 2) {
    for (int x = 0; x < shot.width(); x += 2) {
      dark += QColor(shot.pixel(x, y)).lightness() < 80;
    }
  }
  return dark * 100 / (((shot.height() + 1) / 2) * ((shot.width() + 1) / 2));
}

TEST(BrowserWindow, StartsDarkWithEmptyTablesAndNamesWhatIsMissing) {
  vltest::App();
  PrivateDatabase database;
  TKelmoViewImpl window(nullptr, 0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.CompleteFirstShow();

  EXPECT_EQ(window.windowTitle(), "Varnolith");
  ASSERT_NE(window.StudiesTable(), nullptr);
  EXPECT_TRUE(window.StudiesTable()->isVisible());
  EXPECT_TRUE(window.seriesTable->isVisible());
  EXPECT_TRUE(window.projectsTable->isVisible());
  EXPECT_EQ(window.StudiesTable()->rowCount(), 0);
  // The three empty lists are made in the window's database folder.
  for (const char* list : {"xmlStudiesList.xml", "xmlSeriesList.xml", "xmlImagesList.xml"}) {
    EXPECT_TRUE(QFile::exists(database.Path() + list)) << list;
  }
  const QString missing = window.StatusText().section('.', 0, 0);
  EXPECT_TRUE(missing.startsWith("Not built yet: the browser toolbar")) << missing.toStdString();
  EXPECT_FALSE(missing.contains("planner")) << missing.toStdString();
  EXPECT_TRUE(window.StatusText().contains("Import DICOM folder")) << window.StatusText().toStdString();

  const QImage shot = window.grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(QColor(shot.pixel(3, 3)), QColor("#232529"));  // the window background
  EXPECT_GT(DarkShare(shot), 80);
}

// A folder of DICOM files imported through the window reaches the tables, and the click chain
// study -> series -> preview and projects runs as the user meets it.
TEST(BrowserWindow, ImportedSeriesFillsTheTablesAndThePreview) {
  vltest::App();
  PrivateDatabase database;
  vltest::browser::GeneratedSeries series(vltest::browser::SmallSeries());
  ASSERT_TRUE(series.ok) << series.error;

  TKelmoViewImpl window(nullptr, 0);
  window.resize(1511, 923);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.CompleteFirstShow();

  EXPECT_EQ(window.ImportFolderIntoDatabase(series.dir.path()), 12);
  // The same files again are recognised and not filed twice.
  EXPECT_EQ(window.ImportFolderIntoDatabase(series.dir.path()), 0);
  ASSERT_EQ(window.StudiesTable()->rowCount(), 1);
  QStringList stored;
  window.XmlDatabase()->ListImageFiles("*", "*", stored, QString());
  EXPECT_EQ(stored.size(), 12);

  // A fresh database object reads what the import saved.
  TXmlDatabase reread;
  ASSERT_TRUE(reread.Load(database.Path()));
  QList<StudyRecord> studies;
  reread.ListStudies("*", studies, false);
  ASSERT_EQ(studies.size(), 1);
  EXPECT_EQ(studies[0].value("images_count"), "12");

  // Selecting the study lists its series and shows the first one's middle-grey picture.
  window.StudiesTable()->SelectStudyRow(0);
  emit window.StudiesTable()->selected(studies[0].value("study_instance_UID"));
  ASSERT_EQ(window.seriesTable->rowCount(), 1);
  EXPECT_EQ(window.currentStudyKey, studies[0].value("study_instance_UID"));
  EXPECT_FALSE(window.currentSeriesKey.isEmpty());
  EXPECT_FALSE(window.imgLbl->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_TRUE(window.sliceSlider->isVisible());

  // The slider steps through the slices: another slice, another picture.
  const QImage first = window.imgLbl->pixmap(Qt::ReturnByValue).toImage();
  window.sliceSlider->setValue(6);
  EXPECT_EQ(window.previewSlice, 6);
  EXPECT_NE(window.imgLbl->pixmap(Qt::ReturnByValue).toImage(), first);

  // Deleting the series without a question removes files and rows.
  const QString folder = window.SeriesFolderPath(window.currentStudyKey, window.currentSeriesKey);
  EXPECT_TRUE(QFileInfo::exists(folder));
  window.deleteSerPressedNoAsk(window.currentStudyKey, window.currentSeriesKey);
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_EQ(window.seriesTable->rowCount(), 0);
  EXPECT_TRUE(window.imgLbl->pixmap(Qt::ReturnByValue).isNull());
}

// Typing searches the studies table; the time filter buttons store their key.
TEST(BrowserWindow, TimeFilterButtonsStoreTheirKey) {
  vltest::App();
  PrivateDatabase database;
  TKelmoViewImpl window(nullptr, 0);
  window.CompleteFirstShow();
  window.TimeFilterButton("week")->click();
  EXPECT_EQ(window.StudiesTable()->timeFilter, "week");
  EXPECT_EQ(QSettings(window.StudiesTable()->SettingsPath(), QSettings::IniFormat).value("DateTimeFilterValue"),
            "week");
  TKelmoViewImpl again(nullptr, 0);
  EXPECT_TRUE(again.TimeFilterButton("week")->isChecked());
  EXPECT_EQ(again.StudiesTable()->timeFilter, "week");
  window.TimeFilterButton("any")->click();
}

TEST(BrowserWindow, StartsTheBrowserLog) {
  vltest::App();
  TKelmoViewImpl window(nullptr, 0);
  QFile log(AppDataFolder() + "logOpen.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  EXPECT_TRUE(text.contains(":: Log Started\n"));
  EXPECT_TRUE(text.contains(":: TKelmoViewImpl::TKelmoViewImpl Start\n"));
}

TEST(BrowserWindow, GlobalPointerIsClearedWhenTheWindowGoes) {
  vltest::App();
  {
    TKelmoViewImpl window(nullptr, 0);
    TKelmoViewImpl::SetGlobal(&window);
    EXPECT_EQ(TKelmoViewImpl::Global(), &window);
  }
  EXPECT_EQ(TKelmoViewImpl::Global(), nullptr);
}

}  // namespace
