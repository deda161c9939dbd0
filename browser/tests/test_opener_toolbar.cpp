// The browser toolbar: its version text, its menus and buttons, the import chooser's four keys,
// the tray starts and the switch between the full and the normal window.

#include "BuildStamp.h"
#include "DataFolder.h"
#include "PrivateDatabase.h"
#include "TClickLabel.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TVLButton.h"
#include "TVLImportExportWidget.h"
#include "TLanguageOpener.h"
#include "TVLOpenerToolbar.h"
#include "TestSupport.h"
#include "VLImportExporForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QToolButton>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using vltest::browser::PrivateDatabase;

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(BuildStamp, ReadsTheCompileDateAndHour) {
  const struct {
    const char* date;
    const char* time;
    const char* stamp;
  } cases[] = {
      {"Aug 22 2019", "12:41:07", "20190822.12"},
      {"Jan  2 2026", "09:05:00", "20260102.09"},  // one-digit day and hour keep their zero
      {"Dec 31 1999", "23:59:59", "19991231.23"},
      {"Aug 22 19", "12:41:07", "unknown"},
      {"Aug 22 2019", "12:41", "unknown"},
      {"Xyz 22 2019", "12:41:07", "unknown"},
      {"Aug 22 2019", "1x:41:07", "unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(vl::browser::BuildStampOf(c.date, c.time), c.stamp);
  }
}

TEST(BuildStamp, WritesTheCounterAndReadsTheVersionText) {
  QTemporaryDir dir;
  const QString folder = dir.path();
  // No file at all.
  EXPECT_EQ(vl::browser::ReadVersionText(folder).Label(), "v.5.0.unknown");
  // The stamp replaces whatever the counter held, without a line end.
  WriteFile(folder + "/counter.txt", "older text, longer than a stamp");
  EXPECT_EQ(vl::browser::WriteBuildStamp(folder, "Mar  9 2024", "09:00:00"), "20240309.09");
  EXPECT_EQ(ReadFile(folder + "/counter.txt"), "20240309.09");
  EXPECT_EQ(vl::browser::ReadVersionText(folder).Label(), "v.5.0.20240309.09");
  // An unknown stamp leaves the file as it is.
  EXPECT_EQ(vl::browser::WriteBuildStamp(folder, "?", "?"), "unknown");
  EXPECT_EQ(ReadFile(folder + "/counter.txt"), "20240309.09");
  // version.txt wins, line end and all; its text ends at a NUL byte.
  WriteFile(folder + "/version.txt", QByteArray("5.2.1\n", 6));
  vl::browser::VersionText version = vl::browser::ReadVersionText(folder);
  EXPECT_TRUE(version.fromVersionFile);
  EXPECT_EQ(version.Label(), "5.2.1\n");
  WriteFile(folder + "/version.txt", QByteArray("5.3\0junk", 8));
  EXPECT_EQ(vl::browser::ReadVersionText(folder).text, "5.3");
}

// A read-only installation keeps the counter the build wrote.
TEST(BuildStamp, LeavesAnUnwritableCounterAlone) {
  QTemporaryDir dir;
  const QString counter = dir.path() + "/counter.txt";
  WriteFile(counter, "20200101.01");
  if (QProcess::execute("chattr", {"+i", counter}) != 0) GTEST_SKIP() << "no immutable flag here";
  EXPECT_EQ(vl::browser::WriteBuildStamp(dir.path(), "Aug 22 2019", "12:41:07"), "20190822.12");
  QProcess::execute("chattr", {"-i", counter});
  EXPECT_EQ(ReadFile(counter), "20200101.01");
}

class OpenerToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    QSettings(AppDataFolder() + "KelmoOpen.ini", QSettings::IniFormat).remove("MainForm");
    window = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    bar = window->OpenerToolbar();
    ASSERT_NE(bar, nullptr);
    bar->openFileName = [this](QWidget*, const QString& caption, const QString& folder, const QString& filter) {
      asked << caption + "|" + folder + "|" + filter;
      return answer;
    };
    bar->runLoader = [this](TLoader& loader) {
      runs << loader.objectFilePath + "|" + loader.projectPath + "|" + loader.targetFolder + "|" +
                  QString::number(loader.volumeKind) + "|" + QString::number(loader.fileList.size());
    };
  }
  void TearDown() override {
    window.reset();
    QSettings(AppDataFolder() + "KelmoOpen.ini", QSettings::IniFormat).remove("MainForm");
    QSettings options(AppDataFolder() + "options.ini", QSettings::IniFormat);
    for (const char* key : {"Implant/ObjectsPath", "MainSettings/TrayProjects", "MainSettings/VL_FOLDER", "MainHelpLink"})
      options.remove(key);
  }

  PrivateDatabase database;
  std::unique_ptr<TKelmoViewImpl> window;
  TVLOpenerToolbar* bar = nullptr;
  QString answer;
  QStringList asked;
  QStringList runs;
};

TEST_F(OpenerToolbarTest, ButtonsMenusAndWindowControls) {
  const Ui_TVLToolbar& ui = bar->ui;
  EXPECT_EQ(bar->objectName(), "mainVLToolbar");
  EXPECT_EQ(ui.leftToolbarWidget->styleSheet(), "background-color: black;");
  const struct {
    TVLButton* button;
    const char* text;
    bool enabled;
  } buttons[] = {{ui.btnGroups, "Import", true},    {ui.btnExpert, "Extras", true}, {ui.btnMatching, "3D", true},
                 {ui.btnMeasuring, "Fusion", true}, {ui.btnMeshActions, "Scan Actions", false},
                 {ui.btnMore, "More", true},        {ui.btnSave, "Export", true},   {ui.btnClose, "Close", true}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.text);
    EXPECT_EQ(b.button->text(), b.text);
    EXPECT_EQ(b.button->isEnabled(), b.enabled);
    EXPECT_EQ(b.button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  }
  EXPECT_TRUE(ui.btnAntagonist->isHidden());
  EXPECT_TRUE(ui.versionLabel->text().startsWith("v.5.0.") || QFile::exists(QCoreApplication::applicationDirPath() + "/version.txt"));

  // More: nine entries (the window's "DICOM archive" among them) with a separator after each,
  // under a grey strip; two hidden here.
  QStringList texts;
  QStringList hidden;
  for (QAction* action : bar->moreMenu->actions()) {
    if (action->isSeparator() || !action->text().size()) continue;
    texts << action->text();
    if (!action->isVisible()) hidden << action->text();
  }
  EXPECT_EQ(texts, (QStringList{"Language", "Screenshot", "Background colour", "DICOM archive", "Settings",
                                "Download Library", "Tarvelonix.Help", "Info", "Users Manual"}));
  EXPECT_EQ(hidden, (QStringList{"Screenshot", "Background colour"}));
  EXPECT_EQ(bar->moreMenu->actions().size(), 1 + 2 * 9);
  EXPECT_FALSE(bar->moreMenu->actions().first()->isEnabled()) << "the strip";
  // The designed 145 pixels at least, more where our face draws an entry wider.
  EXPECT_EQ(bar->moreMenu->minimumWidth(), bar->moreMenu->maximumWidth());
  EXPECT_GE(bar->moreMenu->maximumWidth(), 145);
  EXPECT_EQ(ui.btnMore->menu(), bar->moreMenu);
  EXPECT_EQ(ui.btnExpert->menu(), bar->trayMenu);
  EXPECT_EQ(ui.btnMore->popupMode(), QToolButton::InstantPopup);
  EXPECT_EQ(bar->trayActions[0]->text(), "Tray");
  for (QMenu* menu : {bar->moreMenu, bar->trayMenu, bar->scanActionsMenu, bar->extrasMenu, bar->sectionalViewMenu}) {
    EXPECT_TRUE(menu->styleSheet().startsWith(TVLOpenerToolbar::MenuStyleSheet()));
    EXPECT_TRUE(menu->testAttribute(Qt::WA_TranslucentBackground));
  }

  // A menu that shows is moved under its button; the sectional view menu beside the extras menu.
  window->show();
  bar->moreMenu->popup(QPoint(400, 400));
  EXPECT_EQ(bar->moreMenu->pos(), ui.btnMore->mapToGlobal(QPoint(0, ui.btnMore->height())));
  bar->moreMenu->hide();
  bar->extrasMenu->setGeometry(100, 100, 190, 200);
  bar->sectionalViewMenu->popup(QPoint(20, 150));
  EXPECT_EQ(bar->sectionalViewMenu->pos(), QPoint(bar->extrasMenu->geometry().right() + 5, 150));
  bar->sectionalViewMenu->hide();

  // The window buttons lie over the right logo and show while the pointer is on it.
  EXPECT_EQ(ui.windowCommandsPnl->parentWidget(), ui.vlLogoLabelRight);
  EXPECT_EQ(ui.windowCommandsPnl->geometry(), QRect(0, 0, 90, 30));
  EXPECT_TRUE(ui.windowCommandsPnl->isHidden());
  emit ui.vlLogoLabelRight->labelEnterSignal();
  EXPECT_FALSE(ui.windowCommandsPnl->isHidden());
  emit ui.vlLogoLabelRight->labelLeaveSignal();
  EXPECT_TRUE(ui.windowCommandsPnl->isHidden());
  EXPECT_TRUE(ui.restoreBtn->smallIcon);
}

// The More entries: the language entry opens the chooser over the window; help and the manual go to
// the desktop's URL handler.  (Info and Settings open modal dialogs, tested with their own code.)
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  UrlCatcher() {
    for (const char* scheme : {"file", "https"}) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~UrlCatcher() override {
    for (const char* scheme : {"file", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> urls;
 public slots:
  void Open(const QUrl& url) { urls << url; }
};

TEST_F(OpenerToolbarTest, MoreEntriesOpenTheirPanelsAndLinks) {
  vltest::MessageRecorder boxes;
  UrlCatcher catcher;
  bar->MoreAction(TVLOpenerToolbar::MoreLanguage)->trigger();
  EXPECT_TRUE(boxes.Messages().empty());
  EXPECT_EQ(window->findChildren<TLanguageOpener*>().size(), 1);

  bar->MoreAction(TVLOpenerToolbar::MoreHelp)->trigger();
  QSettings(AppDataFolder() + "options.ini", QSettings::IniFormat).setValue("MainHelpLink", "https://example.org/help page");
  bar->MoreAction(TVLOpenerToolbar::MoreHelp)->trigger();
  bar->MoreAction(TVLOpenerToolbar::MoreUsersManual)->trigger();
  ASSERT_EQ(catcher.urls.size(), 3);
  EXPECT_EQ(catcher.urls[0].scheme(), "https");
  EXPECT_EQ(catcher.urls[1].toString(QUrl::FullyEncoded), "https://example.org/help%20page");
  EXPECT_EQ(catcher.urls[2].toLocalFile(),
            QCoreApplication::applicationDirPath() + "/../manual/User Manual Korvandelstrom.pdf");
}

TEST_F(OpenerToolbarTest, ImportChooserSendsItsFourKeys) {
  window->resize(1280, 800);
  // Only the keys are looked at here: the window's import roads would open file dialogs.
  QObject::disconnect(bar, &TVLOpenerToolbar::importMenuClickedSignal, window.get(), nullptr);
  QSignalSpy keys(bar, &TVLOpenerToolbar::importMenuClickedSignal);
  bar->ui.btnGroups->click();
  TVLImportExportWidget* first = bar->chooser;
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(bar->ui.btnGroups->isEnabled());
  EXPECT_FALSE(bar->ui.btnMore->isEnabled());
  VLImportExporForm* form = first->Form();
  EXPECT_EQ(form->titleLabel->text(), "What do you want to import");
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(first->pos(), window->mapToGlobal(QPoint(640 - 320, 400 - 148)));

  // A second opening replaces the first panel; only the second sends keys.
  QPointer<TVLImportExportWidget> replaced(first);
  bar->importClicked();
  EXPECT_TRUE(replaced.isNull());
  // Closing enables the buttons again and shows the main panels.
  window->SetPanelsVisible(false);
  bar->ui.btnExpert->setEnabled(false);
  bar->chooser->Form()->closeBtn->click();
  EXPECT_TRUE(bar->ui.btnGroups->isEnabled());
  EXPECT_TRUE(bar->ui.btnMore->isEnabled());
  EXPECT_TRUE(bar->ui.btnExpert->isEnabled());
  EXPECT_FALSE(window->ui.widget_10->isHidden());

  // Each choice sends its key and closes the chooser, so the import's dialogs and its summary
  // never stand behind or beside it.
  const struct {
    TVLButton* VLImportExporForm::*tile;
    const char* text;
    const char* key;
  } tiles[] = {{&VLImportExporForm::upperLeftBtn, "DICOM files", "import_file"},
               {&VLImportExporForm::upperRightBtn, "Zipped DICOM/Project files", "import_zip"},
               {&VLImportExporForm::lowerLeftBtn, "DICOM files from folder", "import_directory"},
               {&VLImportExporForm::lowerRightBtn, "Only Axial DICOM files from folder", "import_directory_axial"}};
  for (const auto& t : tiles) {
    SCOPED_TRACE(t.key);
    bar->importClicked();
    QPointer<TVLImportExportWidget> chooser(bar->chooser);
    TVLButton* tile = chooser->Form()->*t.tile;
    EXPECT_EQ(tile->GetCaption(), t.text);
    EXPECT_TRUE(tile->dialogButton);
    bool openWhenSent = true;
    const QMetaObject::Connection seen = QObject::connect(
        bar, &TVLOpenerToolbar::importMenuClickedSignal, bar, [&] { openWhenSent = chooser && chooser->isVisible(); });
    keys.clear();
    tile->click();
    QObject::disconnect(seen);
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0][0].toString(), t.key);
    EXPECT_FALSE(openWhenSent) << "the chooser still stands while the import runs";
    EXPECT_TRUE(chooser.isNull() || !chooser->isVisible());
    EXPECT_TRUE(bar->ui.btnGroups->isEnabled());
  }
}

TEST_F(OpenerToolbarTest, TrayStartsHandTheFileToTheLoader) {
  QSettings options(AppDataFolder() + "options.ini", QSettings::IniFormat);
  // Cancelled: nothing stored, the loader untouched.
  answer.clear();
  bar->trayCreateClicked();
  EXPECT_TRUE(runs.isEmpty());
  EXPECT_FALSE(options.contains("Implant/ObjectsPath"));

  answer = "/data/scans/upper jaw.stl";
  bar->trayCreateClicked();
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0], "/data/scans/upper jaw.stl||/data/scans/|2|0");
  options.sync();
  EXPECT_EQ(options.value("Implant/ObjectsPath").toString(), answer);
  EXPECT_EQ(asked.last(), "Select 3D Object||3D Files (*.stl *.obj *.off)");
  answer.clear();
  bar->trayCreateClicked();
  EXPECT_EQ(asked.last(), "Select 3D Object|/data/scans/upper jaw.stl|3D Files (*.stl *.obj *.off)")
      << "the next dialog starts at the file chosen last";

  // A tray project loses ".pr" only when its name ends so.
  const struct {
    const char* chosen;
    const char* project;
  } projects[] = {{"/p/tray one.pr", "/p/tray one"}, {"/p/tray.project", "/p/tray.project"}};
  for (const auto& p : projects) {
    SCOPED_TRACE(p.chosen);
    runs.clear();
    answer = p.chosen;
    bar->openTrayProjectClicked();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].section('|', 0, 2), QString(p.project) + "|" + p.project + "|/p/");
  }
  options.sync();
  EXPECT_EQ(options.value("MainSettings/TrayProjects").toString(), "/p/tray.project");

  // A folder given on the command line is where both dialogs start.
  options.setValue("MainSettings/VL_FOLDER", "/cases/today");
  options.sync();
  window->ReopenSettings();
  answer.clear();
  bar->trayCreateClicked();
  bar->openTrayProjectClicked();
  EXPECT_EQ(asked[asked.size() - 2].section('|', 1, 1), "/cases/today");
  EXPECT_EQ(asked.last().section('|', 1, 1), "/cases/today");
}

// The tray chooser: two tiles over a dark cover; each starts its file dialog from inside the
// chooser, which stays until its close button; the covers go with it.
TEST_F(OpenerToolbarTest, TrayChooserOffersBothStarts) {
  window->resize(1200, 800);
  window->show();
  const int childrenBefore = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size();
  QString title;
  QStringList visible;
  int coversWhileOpen = 0;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    title = dialog->findChild<QLabel*>("titleLabel")->text();
    for (TVLButton* tile : dialog->findChildren<TVLButton*>())
      if (!tile->isHidden()) visible << tile->GetCaption();
    coversWhileOpen = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() - childrenBefore;
    dialog->findChild<TVLButton*>("upperLeftBtn")->click();
    dialog->findChild<TVLButton*>("upperRightBtn")->click();
    EXPECT_TRUE(dialog->isVisible()) << "the chooser stays for another start";
    dialog->findChild<QToolButton*>("closeBtn")->click();
  });
  bar->trayActions[0]->trigger();
  EXPECT_EQ(title, "What do you want to do?");
  visible.sort();
  EXPECT_EQ(visible, (QStringList{"Create New Tray", "Open Tray Project"}));
  EXPECT_EQ(coversWhileOpen, 3) << "the shade, the band and the dialog";
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked[0].startsWith("Select 3D Object|"));
  EXPECT_TRUE(asked[1].startsWith("Select Tray Project|"));
  EXPECT_EQ(window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), childrenBefore);
}

// The first switch out of the full state, with no normal rectangle known, gives the window a
// rectangle of its own on the screen (not an empty one); switching back stores it.
TEST_F(OpenerToolbarTest, WindowStateSwitchKeepsAUsableGeometry) {
  window->show();
  ASSERT_TRUE(bar->fullState);
  EXPECT_FALSE(bar->savedNormalGeometry.isValid());
  const QRect area = window->screen()->availableGeometry();
  bar->switchWindowStates();
  EXPECT_FALSE(bar->fullState);
  EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
  EXPECT_GE(window->width(), area.width() / 2);
  EXPECT_GE(window->height(), area.height() / 2);
  EXPECT_TRUE(area.contains(window->geometry()));
  EXPECT_EQ(window->BrowserSettings()->value("MainForm/GeometryFull").toBool(), false);

  const QRect normal = window->geometry();
  bar->switchWindowStates();
  EXPECT_TRUE(bar->fullState);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(bar->savedNormalGeometry, normal);
  EXPECT_EQ(window->BrowserSettings()->value("MainForm/GeometryFull").toBool(), true);
  // Back to normal: the saved rectangle as it was, however often the window goes full and back.
  for (int round = 0; round < 2; ++round) {
    bar->switchWindowStates();
    EXPECT_EQ(window->geometry(), normal) << round;
    bar->switchWindowStates();
  }
}

}  // namespace

#include "test_opener_toolbar.moc"
