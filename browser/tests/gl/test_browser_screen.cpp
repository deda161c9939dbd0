// The study browser as it shows on a real X screen, on a database of pydicom's dicomdirtests
// studies: the window here in the test process, then the built program itself, driven with
// xdotool.  Both cover the screen frameless under the black toolbar, list the three studies, and
// Import shows the chooser's four tiles on a dark band across the middle.

#include "DataFolder.h"
#include "TKelmoViewImpl.h"
#include "TStudiesTable.h"
#include "TVLButton.h"
#include "TVLImportExportWidget.h"
#include "TVLOpenerToolbar.h"
#include "TestSupport.h"
#include "VLImportExporForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <memory>

#ifndef VL_VARNOLITH_EXE
#define VL_VARNOLITH_EXE ""
#endif

namespace {

const char* const kDicomDirTests = "/usr/lib/python3/dist-packages/pydicom/data/test_files/dicomdirtests";

QImage Screen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

bool IsBlack(QRgb p) { return qRed(p) < 12 && qGreen(p) < 12 && qBlue(p) < 12; }

// Pixels of a rectangle of the screen that are bright (text) and that are the tile's grey frame.
struct TileLook {
  int bright = 0;
  int frame = 0;
};
TileLook LookAt(const QImage& shot, const QRect& area) {
  TileLook look;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = shot.pixel(x, y);
      if (qGray(p) > 180) ++look.bright;
      if (qAbs(qRed(p) - 70) <= 12 && qAbs(qGreen(p) - 70) <= 12 && qAbs(qBlue(p) - 70) <= 12) ++look.frame;
    }
  }
  return look;
}

// Where the window puts the Import button and the chooser's tiles, and what the screen shows.
struct Layout {
  QPoint importButton;
  QPoint blackBar;  // a point of the toolbar's left area where nothing is drawn
  QRect tiles[4];
};

class BrowserScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    data = dir.path() + "/data/";
    const QString database = dir.path() + "/database/";
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(database));
    QSettings set(data + "database.set", QSettings::IniFormat);
    set.setValue("DataBase/Path", database);
  }

  // The three patients' folders filed into the database through the window's own import.
  static int ImportStudies(TKelmoViewImpl& window) {
    int imported = 0;
    for (const char* patient : {"77654033", "98892001", "98892003"})
      imported += window.ImportFolderIntoDatabase(QString(kDicomDirTests) + "/" + patient);
    return imported;
  }

  QTemporaryDir dir;
  QString data;
};

// The window in this process: the screen's own pixels, and the tiles after Import.
TEST_F(BrowserScreen, WindowCoversTheScreenAndImportShowsFourTiles) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::App();
  vltest::DataFolderOverride folder(data);
  vltest::MessageRecorder boxes;
  TKelmoViewImpl window(nullptr, 0);
  ASSERT_GT(ImportStudies(window), 0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.FinishStartupLayout();
  vltest::Settle(40);

  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(window.frameGeometry(), screen) << "frameless over the whole available area";
  // The three patients bring six studies.
  ASSERT_EQ(window.StudiesTable()->rowCount(), 6);
  QImage shot = Screen();
  TVLOpenerToolbar* bar = window.OpenerToolbar();
  // The toolbar's left area is black where nothing is drawn on it.
  const QPoint left = bar->ui.leftToolbarWidget->mapToGlobal(QPoint(bar->ui.leftToolbarWidget->width() / 2, 80));
  EXPECT_TRUE(IsBlack(shot.pixel(left))) << std::hex << shot.pixel(left);
  // The first study row shows text.
  const QRect row = window.StudiesTable()->visualItemRect(window.StudiesTable()->item(0, 1));
  const QRect rowOnScreen(window.StudiesTable()->viewport()->mapToGlobal(row.topLeft()), row.size());
  int distinct = 0;
  const QRgb first = shot.pixel(rowOnScreen.topLeft() + QPoint(2, row.height() / 2));
  for (int x = rowOnScreen.left(); x < rowOnScreen.right(); ++x)
    distinct += shot.pixel(x, rowOnScreen.center().y()) != first;
  EXPECT_GT(distinct, 5) << "the patient's name is drawn";
  if (qEnvironmentVariableIsSet("VL_KEEP_SHOTS")) shot.save(qEnvironmentVariable("VL_KEEP_SHOTS") + "/browser.png");

  QTest::mouseClick(bar->ui.btnGroups, Qt::LeftButton);
  ASSERT_NE(bar->chooser, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(bar->chooser));
  vltest::Settle(40);
  shot = Screen();
  VLImportExporForm* form = bar->chooser->Form();
  for (TVLButton* tile : {form->upperLeftBtn, form->upperRightBtn, form->lowerLeftBtn, form->lowerRightBtn}) {
    SCOPED_TRACE(tile->objectName().toStdString());
    const QRect area(tile->mapToGlobal(QPoint(0, 0)), tile->size());
    ASSERT_TRUE(shot.rect().contains(area));
    const TileLook look = LookAt(shot, area);
    EXPECT_GT(look.bright, 40) << "its text";
    EXPECT_GT(look.frame, 300) << "its frame";
  }
  // The band across the middle beside the box is almost black; above it the window is dimmed.
  EXPECT_LT(qGray(shot.pixel(20, screen.height() / 2)), 25);
  if (qEnvironmentVariableIsSet("VL_KEEP_SHOTS")) shot.save(qEnvironmentVariable("VL_KEEP_SHOTS") + "/import.png");
  form->closeBtn->click();
  vltest::Settle(10);
  EXPECT_TRUE(bar->ui.btnGroups->isEnabled());
}

// The built program on the same database: it shows the browser, and a click on Import (where the
// same window here puts it) shows the four tiles.
TEST_F(BrowserScreen, ProgramShowsTheBrowserAndImportShowsFourTiles) {
  if (QString(VL_VARNOLITH_EXE).isEmpty()) GTEST_SKIP() << "this build does not name the program";
  if (!vltest::OnOwnXScreen()) return;
  vltest::App();
  Layout layout;
  {
    vltest::DataFolderOverride folder(data);
    vltest::MessageRecorder boxes;
    TKelmoViewImpl window(nullptr, 0);
    ASSERT_GT(ImportStudies(window), 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.FinishStartupLayout();
    vltest::Settle(20);
    TVLOpenerToolbar* bar = window.OpenerToolbar();
    layout.importButton = bar->ui.btnGroups->mapToGlobal(bar->ui.btnGroups->rect().center());
    layout.blackBar = bar->ui.leftToolbarWidget->mapToGlobal(QPoint(bar->ui.leftToolbarWidget->width() / 2, 80));
    bar->importClicked();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar->chooser));
    vltest::Settle(10);
    VLImportExporForm* form = bar->chooser->Form();
    TVLButton* tiles[] = {form->upperLeftBtn, form->upperRightBtn, form->lowerLeftBtn, form->lowerRightBtn};
    for (int i = 0; i < 4; ++i) layout.tiles[i] = QRect(tiles[i]->mapToGlobal(QPoint(0, 0)), tiles[i]->size());
    bar->chooser->close();
    window.close();
  }
  vltest::Settle(20);

  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("VARNOLITH_DATA_DIR", data);
  environment.remove("QT_QPA_PLATFORM");
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QString(VL_VARNOLITH_EXE), QStringList());
  ASSERT_TRUE(program.waitForStarted(10000));
  const auto waitFor = [](const std::function<bool(const QImage&)>& seen) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
      if (seen(Screen())) return true;
      QThread::msleep(200);
    }
    return false;
  };
  const auto tilesShown = [&layout](const QImage& shot) {
    for (const QRect& tile : layout.tiles) {
      const TileLook look = LookAt(shot, tile);
      if (look.bright <= 40 || look.frame <= 300) return false;
    }
    return true;
  };
  // The browser is up when the toolbar's Import button shows its text over the black bar.
  const QRect importArea(layout.importButton - QPoint(30, 30), QSize(60, 60));
  const bool browserShown = waitFor([&](const QImage& shot) {
    return LookAt(shot, importArea).bright > 10 && IsBlack(shot.pixel(layout.blackBar));
  });
  QImage shot = Screen();
  if (qEnvironmentVariableIsSet("VL_KEEP_SHOTS")) shot.save(qEnvironmentVariable("VL_KEEP_SHOTS") + "/program.png");
  EXPECT_TRUE(browserShown);
  EXPECT_FALSE(tilesShown(shot));

  QProcess::execute("xdotool", {"mousemove", QString::number(layout.importButton.x()),
                                QString::number(layout.importButton.y()), "click", "1"});
  EXPECT_TRUE(waitFor(tilesShown)) << "four tiles after Import";
  shot = Screen();
  if (qEnvironmentVariableIsSet("VL_KEEP_SHOTS")) shot.save(qEnvironmentVariable("VL_KEEP_SHOTS") + "/program-import.png");
  EXPECT_LT(qGray(shot.pixel(20, shot.height() / 2)), 25) << "the dark band";

  program.terminate();
  if (!program.waitForFinished(10000)) {
    program.kill();
    program.waitForFinished(5000);
  }
}

}  // namespace
