// The browser window's assembly: the time filter kept in KelmoOpen.ini, the filter buttons, the
// window geometry, the chooser keys reaching the import road, the STL library dialog and the
// create-STL run.

#include "DataFolder.h"
#include "PrivateDatabase.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TSTLBaseWidget.h"
#include "TScrollVLLabel.h"
#include "TStudiesTable.h"
#include "TVLButton.h"
#include "TVLOpenerSettingsSlider.h"
#include "TVLOpenerToolbar.h"
#include "TestSupport.h"
#include "Ui_KelmoOpenClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>

namespace {

using vltest::browser::PrivateDatabase;

QSettings BrowserIni() { return QSettings(AppDataFolder() + "KelmoOpen.ini", QSettings::IniFormat); }

class BrowserSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    Clean();
  }
  void TearDown() override { Clean(); }
  static void Clean() {
    QSettings ini(AppDataFolder() + "KelmoOpen.ini", QSettings::IniFormat);
    ini.remove("MainForm");
    ini.remove("DateTimeFilterValue");
  }
  PrivateDatabase database;
};

TEST_F(BrowserSetupTest, TimeFilterComesFromTheIniAndAnUnknownValueShowsAnyTime) {
  const struct {
    const char* stored;  // null: no value
    const char* checked;
    const char* tableKey;
  } cases[] = {{nullptr, "any", "any"},    {"week", "week", "week"},   {"today", "today", "today"},
               {"month", "month", "month"}, {"Week", "any", "any"},     {"yesterday", "any", "any"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    {
      QSettings ini = BrowserIni();
      if (c.stored) ini.setValue("DateTimeFilterValue", c.stored);
      else ini.remove("DateTimeFilterValue");
    }
    TKelmoViewImpl window(nullptr, 0);
    EXPECT_TRUE(window.TimeFilterButton(c.checked)->isChecked());
    EXPECT_EQ(window.StudiesTable()->timeFilter, c.tableKey);
  }
  // A click stores its key at once.
  TKelmoViewImpl window(nullptr, 0);
  window.TimeFilterButton("month")->click();
  EXPECT_EQ(BrowserIni().value("DateTimeFilterValue").toString(), "month");
  EXPECT_EQ(window.StudiesTable()->timeFilter, "month");
}

TEST_F(BrowserSetupTest, FilterButtonsCarryTheirTextsAndColourMarks) {
  TKelmoViewImpl window(nullptr, 0);
  const Ui_KelmoOpenClass& ui = window.ui;
  const struct {
    TVLButton* button;
    const char* text;
    const char* colour;  // null: no mark
  } buttons[] = {{ui.anyTimeFilterBtn, "Any time", nullptr},     {ui.todayFilterBtn, "Today", "#6AE3DC"},
                 {ui.weekFilterBtn, "Week", "#E39267"},           {ui.monthFilterBtn, "Month", "#D069DF"},
                 {ui.allImportTypeFilterBtn, "All", nullptr},      {ui.importedImportTypeFilterBtn, "Imported", nullptr},
                 {ui.localImportTypeFilterBtn, "Local", nullptr},  {ui.cloudImportTypeFilterBtn, "Cloud", nullptr}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.text);
    EXPECT_EQ(b.button->text(), b.text);
    EXPECT_EQ(b.button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    if (b.colour == nullptr) continue;
    const QImage mark = b.button->icon().pixmap(QSize(15, 10)).toImage();
    ASSERT_EQ(mark.size(), QSize(15, 10));
    EXPECT_EQ(qAlpha(mark.pixel(0, 0)), 0) << "the square starts one pixel down";
    EXPECT_EQ(QColor(mark.pixel(5, 5)), QColor(b.colour));
    EXPECT_EQ(qAlpha(mark.pixel(12, 5)), 0);
  }
  // The import-type buttons toggle among themselves and filter nothing.
  window.StudiesTable()->timeFilter = "today";
  ui.cloudImportTypeFilterBtn->click();
  EXPECT_TRUE(ui.cloudImportTypeFilterBtn->isChecked());
  EXPECT_FALSE(ui.allImportTypeFilterBtn->isChecked());
  EXPECT_EQ(window.StudiesTable()->timeFilter, "today");
}

// The full state covers the available screen area frameless; the normal state takes the saved
// geometry; a damaged saved geometry gives the default one.
TEST_F(BrowserSetupTest, GeometryFromTheIni) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QByteArray saved;
  {
    QWidget probe;
    probe.setGeometry(area.x() + 40, area.y() + 30, 500, 400);
    saved = probe.saveGeometry();
  }
  QByteArray damaged = saved;
  damaged[0] = char(damaged[0] ^ 0x5a);
  const struct {
    const char* name;
    QByteArray geometry;  // empty: none stored
    int full;             // -1: not stored
    bool frameless;
    QRect expected;       // empty: the default geometry
  } cases[] = {
      {"nothing stored", {}, -1, true, area},
      {"saved, full", saved, 1, true, area},
      {"saved, normal", saved, 0, false, QRect(area.x() + 40, area.y() + 30, 500, 400)},
      {"damaged, normal", damaged, 0, false, QRect()},
      {"damaged, full", damaged, 1, true, area},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      QSettings ini = BrowserIni();
      ini.remove("MainForm");
      if (!c.geometry.isEmpty()) ini.setValue("MainForm/Geometry", c.geometry);
      if (c.full >= 0) ini.setValue("MainForm/GeometryFull", c.full);
    }
    TKelmoViewImpl window(nullptr, 0);
    EXPECT_EQ(bool(window.windowFlags() & Qt::FramelessWindowHint), c.frameless);
    EXPECT_EQ(bool(window.windowState() & Qt::WindowMaximized), c.frameless);
    EXPECT_EQ(window.geometry(), c.expected.isEmpty() ? window.DefaultGeometry() : c.expected);
    EXPECT_FALSE(window.geometry().isEmpty());
    EXPECT_EQ(window.OpenerToolbar()->fullState, c.frameless);
  }
}

// Every chooser key reaches both import and export roads; only the import road acts on it.
TEST_F(BrowserSetupTest, ChooserKeysReachTheImportRoadOnly) {
  TKelmoViewImpl window(nullptr, 0);
  vltest::MessageRecorder boxes;
  // Each key opens its own dialog (answered "cancelled" here); only the direct route reports.
  QStringList captions;
  window.seams.importChooser = [&](const QString& caption) {
    captions << caption;
    return QStringList();
  };
  for (const char* key : {"import_file", "import_zip", "import_directory", "import_directory_axial", "no_such_key"}) {
    emit window.OpenerToolbar()->importMenuClickedSignal(key);
  }
  EXPECT_EQ(captions, (QStringList{"Open Dicom file", "Open ZIP archive", "Open Directory", "Open Directory"}));
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Imported 0 new file(s)...");
}

TEST_F(BrowserSetupTest, LibraryDialogRunsOverADarkCover) {
  TKelmoViewImpl window(nullptr, 0);
  window.show();
  bool coverShown = false;
  bool closeShown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TSTLBaseWidget*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == "stlLibraryCover" && top->isVisible()) {
        coverShown = top->geometry() == QRect(0, 0, window.width(), window.height()) && top->windowOpacity() < 0.75;
      }
    closeShown = dialog->CloseButton()->isVisible() && dialog->CloseButton()->text() == "Close";
    dialog->CloseButton()->click();
  });
  window.OpenerToolbar()->MoreAction(TVLOpenerToolbar::MoreDownloadLibrary)->trigger();
  EXPECT_TRUE(coverShown);
  EXPECT_TRUE(closeShown);
  for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_NE(top->objectName(), "stlLibraryCover");
}

// After the first show: the panels in place of the start-up notice, the studies listed, the slice
// slider over the top of the picture; clearing the search empties the field without a search.
TEST_F(BrowserSetupTest, StartupLayoutAndClearingTheSearch) {
  TKelmoViewImpl window(nullptr, 0);
  window.show();
  window.FinishStartupLayout();
  EXPECT_TRUE(window.ui.expanderWidget->isHidden());
  EXPECT_FALSE(window.ui.mainContentWidget->isHidden());
  // Across the top of the picture (at least as high as the slider's own minimum).
  const QRect slider = window.sliceSlider->geometry();
  EXPECT_EQ(slider.topLeft(), QPoint(180, 0));
  EXPECT_EQ(slider.right(), window.imgLbl->width() - 6);
  EXPECT_EQ(slider.height(), std::max(25, window.sliceSlider->minimumHeight()));

  window.SearchLineEdit()->setText("Doe");
  int searches = 0;
  QObject::connect(window.SearchLineEdit(), &QLineEdit::textChanged, [&searches] { ++searches; });
  window.clearSearch();
  EXPECT_TRUE(window.SearchLineEdit()->text().isEmpty());
  EXPECT_EQ(searches, 0);
  EXPECT_FALSE(window.SearchLineEdit()->signalsBlocked());
}

TEST_F(BrowserSetupTest, CreateStlModeHandsThePathAndTheFlagsToTheLoader) {
  TKelmoViewImpl window(nullptr, 0);
  EXPECT_FALSE(window.createStlMode);
  window.SetCreateStlMode("/out/surface.stl");
  EXPECT_TRUE(window.createStlMode);
  EXPECT_EQ(window.Loader()->projectPath, "/out/surface.stl");
  EXPECT_EQ(window.StartOptions(), 32);
}

}  // namespace
