// The browser's settings panel: its switches and values, the FTP password file, the database tab
// (backup failures, refused and adopted database folders) and the liability info sets.  What
// other programs read back (configparser, 7za, diff) is checked in the peer tests.

#include "DatabaseBackup.h"
#include "FtpPasswordFile.h"
#include "SettingsPanelFixture.h"
#include "SettingsValues.h"
#include "configDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QTextEdit>

#include <deque>
#include <vector>

namespace {

using vltest::settings::ReadFile;
using vltest::settings::SettingsPanelFixture;
using vltest::settings::WriteFile;

// Sets PATH for the life of the object.
class PathOverride {
 public:
  // The initializer reads the old value before the body replaces it. The change applies to the
  // whole process and to the programs it starts, so the object should live no longer than the test
  // needs.
  explicit PathOverride(const QByteArray& path) : saved_(qgetenv("PATH")) { qputenv("PATH", path); }
  // Runs on an early return from a failed ASSERT too, so the next test gets its PATH back.
  ~PathOverride() { qputenv("PATH", saved_); }

 private:
  QByteArray saved_;
};

// Each row gives a stored text with the switch and the number it must read as. Any number other
// than 0 is on, the words true and yes are on, an empty text is off, and blanks around a number
// are ignored.
TEST(SettingsValues, SwitchesAndNumbersReadAsStored) {
  QTemporaryDir dir;
  QSettings store(dir.filePath("s.ini"), QSettings::IniFormat);
  const struct {
    const char* text;
    bool on;
    int number;
  } cases[] = {{"1", true, 1}, {"0", false, 0}, {"true", true, 0}, {"FALSE", false, 0},
               {"", false, 0}, {"yes", true, 0}, {"7", true, 7},   {" 2 ", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    store.setValue("k", QString::fromLatin1(c.text));
    // The default passed is the opposite of the expected result, so a reader that fell back to it
    // would fail the test.
    EXPECT_EQ(ReadSwitch(store, "k", !c.on), c.on);
    // A stored text that is no number gives 0 and not the default: "yes" reads as 0 although 99 is
    // offered. The default is only for a missing key, as the last two checks show.
    EXPECT_EQ(ReadNumber(store, "k", 99), c.number);
  }
  EXPECT_TRUE(ReadSwitch(store, "missing", true));
  EXPECT_EQ(ReadNumber(store, "missing", 7), 7);
}

TEST(SettingsPanel, ShowsStoredValuesAndCancelWritesNothing) {
  SettingsPanelFixture f;
  QSettings& browser = *f.window->BrowserSettings();
  browser.setValue("AlwaysFindSubseries", "true");
  browser.setValue("FTPServer", "ftp.example.org");
  // QSettings writes with a delay. Without this the bytes read next could lack the two values, and
  // their later arrival would look like a write by the dialog.
  browser.sync();
  const QByteArray browserBefore = ReadFile(browser.fileName());
  const QByteArray optionsBefore = ReadFile(f.data + "options.ini");

  int runs = 0;
  // Gets the dialog after it has been filled; the number it returns takes the place of the result
  // of exec().
  f.panel->runDialog = [&](configDialog& dialog) {
    const Ui_configDialog& ui = dialog.ui;
    ++runs;
    EXPECT_EQ(dialog.windowTitle(), "Settings");
    EXPECT_EQ(dialog.minimumWidth(), 620);
    EXPECT_GE(dialog.minimumHeight(), 561);
    EXPECT_GE(dialog.height(), dialog.minimumSizeHint().height());
    EXPECT_EQ(dialog.maximumWidth(), 620);
    EXPECT_EQ(ui.tabWidget->currentIndex(), 0);
    EXPECT_EQ(ui.tabWidget->count(), 6);
    // Stored "true" reads as on; missing keys give their defaults.
    EXPECT_TRUE(ui.subSerierDetectionCB->isChecked());
    EXPECT_TRUE(ui.showPatientNameCB->isChecked());
    EXPECT_TRUE(ui.enableLoggingCB->isChecked());
    EXPECT_FALSE(ui.showLoginDialog->isChecked());
    EXPECT_FALSE(ui.startInDentalWizardCB->isChecked());
    EXPECT_TRUE(ui.btnDoctor->isChecked());
    EXPECT_TRUE(ui.showTextUnderIcons->isHidden());
    EXPECT_EQ(ui.ftpServer->text(), "ftp.example.org");
    EXPECT_EQ(ui.ftpPassword->text(), "");
    EXPECT_EQ(ui.ftpPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui.cdWritePath->text(), TBrowserSettingsPanel::DefaultCdWriter());
    EXPECT_EQ(ui.dbPath->text(), f.database);
    // Edits that Cancel throws away.
    ui.subSerierDetectionCB->setChecked(false);
    ui.btnTechnician->setChecked(true);
    ui.ftpServer->setText("typed.example.org");
    ui.ftpPassword->setText("typed");
    return int(QDialog::Rejected);
  };
  f.panel->showSettings();
  f.panel->showSettings();  // the second opening shows the stored values again
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(ReadFile(browser.fileName()), browserBefore);
  EXPECT_EQ(ReadFile(f.data + "options.ini"), optionsBefore);
  // The password file must not even be created for a password that was typed and then cancelled.
  EXPECT_FALSE(QFileInfo::exists(f.data + "KelmoOpen.iti"));

  // On a database kept beside the program the planner starts in the wizard unless told otherwise.
  f.window->XmlDatabase()->flags |= 1u;
  // Starts as false, so the check below also fails when the dialog is never run.
  bool wizard = false;
  f.panel->runDialog = [&](configDialog& dialog) {
    wizard = dialog.ui.startInDentalWizardCB->isChecked();
    return int(QDialog::Rejected);
  };
  f.panel->showSettings();
  EXPECT_TRUE(wizard);
}

// Shows the real dialog and goes through its pages, checking the geometry of every named, visible
// widget against its neighbours, its parent and the page.
TEST(SettingsPanel, EveryTabShowsAllItsControlsUncut) {
  SettingsPanelFixture f;
  configDialog& dialog = *f.panel->Dialog();
  dialog.show();
  for (int i = 0; i < dialog.ui.tabWidget->count(); ++i) {
    dialog.ui.tabWidget->setCurrentIndex(i);
    // A page is laid out when it is shown, so the events are handled before any geometry is read.
    vltest::Settle();
    QWidget* page = dialog.ui.tabWidget->widget(i);
    SCOPED_TRACE(page->objectName().toStdString());
    int shown = 0;
    std::vector<QWidget*> controls;
    for (QWidget* child : page->findChildren<QWidget*>()) {
      // Leaves out hidden widgets and the inner parts that Qt makes itself, such as the line edit
      // inside a spin box, whose names start with "qt_".
      if (!child->isVisible() || child->objectName().isEmpty() || child->objectName().startsWith("qt_")) continue;
      // No control lies over another one of the same box.
      for (const QWidget* other : controls) {
        // geometry() is relative to the parent, so only rectangles of widgets with the same parent
        // can be compared.
        if (other->parentWidget() == child->parentWidget()) {
          EXPECT_FALSE(other->geometry().intersects(child->geometry()))
              << other->objectName().toStdString() << " / " << child->objectName().toStdString();
        }
      }
      controls.push_back(child);
      // Inside its parent (a group box) and inside the page.
      EXPECT_TRUE(child->parentWidget()->rect().contains(child->geometry())) << child->objectName().toStdString();
      // Moves the rectangle into the page's coordinates: a widget at (10, 20) in a box at (9, 9)
      // lies at (19, 29) on the page.
      const QRect area(child->mapTo(page, QPoint(0, 0)), child->size());
      EXPECT_TRUE(page->rect().contains(area)) << child->objectName().toStdString();
      EXPECT_GT(child->width(), 0);
      ++shown;
    }
    // Keeps the loop from passing on a page where everything was skipped; the FTP page alone has
    // seven named widgets.
    EXPECT_GT(shown, 2);
  }
  dialog.hide();
}

// Covers two rules: a picked language is stored without waiting for OK, and a stored index is
// checked against the length of the list before it is used.
TEST(SettingsPanel, LanguageIsStoredAtOnceAndTheListSurvivesUnevenSettings) {
  SettingsPanelFixture f;
  const configDialog& dialog = *f.panel->Dialog();
  EXPECT_EQ(dialog.ui.languageSelect->count(), 1);
  EXPECT_EQ(dialog.ui.languageSelect->itemText(0), "English");
  f.panel->runDialog = [&](configDialog& d) {
    // Sends the signal of a choice made by the user, which setCurrentIndex would not send. The
    // index lies beyond the one entry of the list, and the test expects it to be stored as given.
    emit d.ui.languageSelect->activated(3);
    return int(QDialog::Rejected);
  };
  f.panel->showSettings();
  EXPECT_EQ(QSettings(f.data + "options.ini", QSettings::IniFormat).value("Languages/CurrentIndex").toInt(), 3);

  // An index past the list (a damaged or uneven options.ini) shows the first language.
  SettingsPanelFixture g;
  g.window->Settings()->setValue("Languages/Supported", QStringList{"English", "Deutsch"});
  g.window->Settings()->setValue("Languages/CurrentIndex", 5);
  // A second panel, made after both keys are stored, so that its list is built from them.
  TBrowserSettingsPanel panel(*g.window);
  EXPECT_EQ(panel.Dialog()->ui.languageSelect->count(), 2);
  EXPECT_EQ(panel.Dialog()->ui.languageSelect->currentIndex(), 0);
}

// The file chooser is replaced by a function that returns the current answer; an empty answer
// means that the user cancelled.
TEST(SettingsPanel, CdWriterDefaultsToXorrisoAndKeepsTheChosenProgram) {
  SettingsPanelFixture f;
  // A value the panel would not pass, which tells an empty filter from a chooser that was never
  // called.
  QString filter = "unset";
  QString answer;
  f.panel->chooseFile = [&](const QString&, const QString&, const QString& given) {
    filter = given;
    return answer;
  };
  f.panel->cdBurnPathBtnPressed();  // cancelled: the default is stored all the same
  EXPECT_EQ(filter, "");            // any program, not only "*.exe"
  QSettings& browser = *f.window->BrowserSettings();
  EXPECT_EQ(browser.value("MainSettings/CDBurnPath").toString(), TBrowserSettingsPanel::DefaultCdWriter());
  EXPECT_TRUE(TBrowserSettingsPanel::DefaultCdWriter().endsWith("xorriso"));

  // The folder and the program both have a blank in their names, so the path must be stored and
  // shown without being split or quoted.
  answer = "/opt/burn tools/my burner";
  f.panel->cdBurnPathBtnPressed();
  EXPECT_EQ(browser.value("MainSettings/CDBurnPath").toString(), answer);
  EXPECT_EQ(f.panel->Dialog()->ui.cdWritePath->text(), answer);
}

// Uses two data folders as two installations, to show that a password file can be read back only
// with the key of the folder it was written for.
TEST(FtpPasswordFile, OwnerOnlyScrambledWithAKeyOfTheInstallation) {
  QTemporaryDir dir;
  const QString one = dir.filePath("one/");
  const QString other = dir.filePath("other/");
  QDir().mkpath(one);
  QDir().mkpath(other);
  // The first call makes the key file in the folder; the second call below must return the same
  // bytes.
  const QByteArray key = InstallationCredentialKey(one);
  ASSERT_EQ(key.size(), 16);
  EXPECT_EQ(InstallationCredentialKey(one), key);  // kept, not made anew
  // The mask keeps the bits for owner, group and others and drops those Qt reports for the current
  // user. A file with 0x6600 gives 0x6000, owner read and write; any right for the group or others
  // would show up as a further bit.
  EXPECT_EQ(QFile::permissions(one + ".credentialKey") & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(FtpPasswordPath("/x/KelmoOpen.ini"), "/x/KelmoOpen.iti");

  const QString iti = one + "KelmoOpen.iti";
  // A file left readable by others becomes owner-only when written.
  WriteFile(iti, "old");
  QFile::setPermissions(iti, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  // The "ä" takes two bytes in UTF-8, so the round trip also shows that no character is lost on
  // the way.
  const QString password = QString::fromUtf8("S3cret-Pässword!");
  ASSERT_TRUE(WriteFtpPassword(iti, key, password));
  EXPECT_EQ(QFile::permissions(iti) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QByteArray bytes = ReadFile(iti);
  EXPECT_FALSE(bytes.contains(password.toUtf8()));
  EXPECT_FALSE(bytes.contains("S3cret"));
  EXPECT_EQ(ReadFtpPassword(iti, key), password);

  // Another installation's key does not give the password.
  EXPECT_NE(ReadFtpPassword(iti, InstallationCredentialKey(other)), password);
  EXPECT_NE(InstallationCredentialKey(other), key);
  // A damaged key file gives a new key.
  WriteFile(other + ".credentialKey", "short");
  EXPECT_EQ(InstallationCredentialKey(other).size(), 16);

  // An empty password and a missing file read the same, as an empty text, so a caller cannot tell
  // them apart by the result.
  ASSERT_TRUE(WriteFtpPassword(iti, key, QString()));
  EXPECT_EQ(ReadFtpPassword(iti, key), "");
  EXPECT_EQ(ReadFtpPassword(dir.filePath("missing.iti"), key), "");
}

// The stamp turns 16/12/2026 - 07:05:09 into 16_12_2026-07_05_09: slashes and colons become
// underscores and the blanks go, which makes it fit for a file name.
TEST(DatabaseBackup, StampArchiveNameAndWhenItIsDue) {
  const QDateTime time(QDate(2026, 12, 16), QTime(7, 5, 9));
  EXPECT_EQ(BackupStamp(time, "dd/MM/yyyy - hh:mm:ss"), "16_12_2026-07_05_09");
  QTemporaryDir dir;
  // The folder is given with a closing slash here and without one below; both must lead to the
  // same form of path.
  const QString first = BackupArchivePath(dir.path() + "/", "S");
  EXPECT_EQ(first, dir.path() + "/database-backup-S.zip");
  // Once a file of that name exists, the next path gets "-2", so an earlier backup is not
  // overwritten.
  WriteFile(first, "earlier backup");
  EXPECT_EQ(BackupArchivePath(dir.path(), "S"), dir.path() + "/database-backup-S-2.zip");

  const QDate today(2026, 12, 18);
  // Dates are stored with the month first, and whole days count, not hours. From 12/12 to 12/18 is
  // 6 days, less than 7, so not due; from 12/11 it is 7 and due. An interval of 0 is due on the
  // same day. Texts that are no date, among them 31/12 with its month 31, count as due.
  const struct {
    QString stored;
    int interval;
    bool due;
  } cases[] = {
      {"12/12/2026 - 23:59:59", 7, false}, {"12/11/2026 - 00:00:01", 7, true}, {"12/18/2026 - 08:00:00", 0, true},
      {"never", 7, true},                  {"", 7, true},                      {"31/12/2026 - 1:00:00", 7, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    EXPECT_EQ(IsBackupDue(c.stored, c.interval, today), c.due);
  }
}

// A backup folder of the fixture, and a last backup date stored before the test's backup.
QString PrepareBackupFolder(SettingsPanelFixture& f) {
  const QString backups = f.Path("backups");
  QDir().mkpath(backups);
  // A local object, so its values are written to the file when the function returns, before the
  // test starts a backup.
  QSettings set(f.data + "database.set", QSettings::IniFormat);
  set.setValue("DataBase/DBBackupFolder", backups);
  set.setValue("DataBase/DBBackupDate", "12/01/2026 - 10:00:00");
  return backups;
}

// An executable script standing in for the archiver.
QString FakeArchiver(SettingsPanelFixture& f, const QString& name, const QByteArray& script) {
  const QString path = f.Path(name);
  WriteFile(path, script);
  // Set after writing, since a newly created file is not executable and could not be started.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

// Each case arranges one cause of failure, starts a backup and waits for its end. The result must
// be the same every time: backupEnded(false), the old date in the store and on the tab, one
// critical message, and no file in the backup folder.
TEST(DatabaseBackup, FailuresAreReportedAndKeepTheDate) {
  SettingsPanelFixture f;
  const QString backups = PrepareBackupFolder(f);
  // An archiver that writes half an archive and fails.
  const QString failing = FakeArchiver(f, "fake7za", "#!/bin/sh\necho partial > \"$5\"\necho 'disk full' >&2\nexit 2\n");
  // One that writes an archive which then fails its test.
  const QString unsound =
      FakeArchiver(f, "fake7za-crc", "#!/bin/sh\nif [ \"$1\" = t ]; then echo 'CRC Failed' >&2; exit 2; fi\necho zip > \"$5\"\n");

  const struct {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"no 7za on the PATH", [&] { f.panel->findArchiver = nullptr; }},
      {"no backup folder",
       [&] {
         QSettings(f.data + "database.set", QSettings::IniFormat).setValue("DataBase/DBBackupFolder", f.Path("gone"));
       }},
      {"the archive fails its test", [&] { f.panel->findArchiver = [&] { return unsound; }; }},
      {"7za fails", [&] { f.panel->findArchiver = [&] { return failing; }; }},
  };
  // Points PATH at a folder that does not exist, so the case without an archiver also works on a
  // machine where 7za is installed. The scripts still run, as they are started by full path and
  // use only what the shell has built in.
  const PathOverride path(f.Path("empty-bin").toUtf8());
  const QString shownBefore = f.panel->Dialog()->ui.lastBackupDate->text();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.messages.Clear();
    c.arrange();
    std::deque<bool> ended;
    // Kept so that it can be cut at the end of the round: the function refers to ended, which
    // lives for one round only.
    const auto connection = QObject::connect(f.panel, &TBrowserSettingsPanel::backupEnded,
                                             [&](bool ok) { ended.push_back(ok); });
    f.panel->backupNowBtnClicked();
    // The backup goes on after the call returns, so the test handles events until the signal has
    // come.
    ASSERT_TRUE(vltest::ProcessUntil([&] { return !ended.empty(); }));
    QObject::disconnect(connection);
    EXPECT_FALSE(ended.front());
    EXPECT_EQ(f.DatabaseSet("DataBase/DBBackupDate").toString(), "12/01/2026 - 10:00:00");
    EXPECT_EQ(f.panel->Dialog()->ui.lastBackupDate->text(), shownBefore);
    ASSERT_EQ(f.messages.Messages().size(), 1u);
    EXPECT_EQ(f.messages.Messages()[0].kind, vl::MessageKind::Critical);
    EXPECT_EQ(f.messages.Messages()[0].title, "Backup failed");
    // Also covers the partial file that the failing script leaves behind before it ends.
    EXPECT_TRUE(QDir(backups).entryList(QDir::Files).isEmpty()) << "a broken archive is left";
    // Undoes the case with the missing folder, so that the next case fails for its own reason.
    QSettings(f.data + "database.set", QSettings::IniFormat).setValue("DataBase/DBBackupFolder", backups);
  }
  // Messages are cleared at the start of each round, so this is the one from the last case, whose
  // script writes "disk full" to its error output. Another case added at the end would break this
  // check.
  EXPECT_TRUE(f.messages.Messages()[0].text.contains("disk full"));
}

// The archive's test runs in a progress dialog of its own while the window goes on: the date is
// stored only once the test has passed.
TEST(DatabaseBackup, ArchiveIsTestedBesideTheEventLoop) {
  SettingsPanelFixture f;
  const QString backups = PrepareBackupFolder(f);
  // The name has blanks, so the script has to quote it.
  const QString marker = f.Path("test may end");
  // The test waits (at most ten seconds) until the marker exists.
  const QString archiver =
      FakeArchiver(f, "fake7za-slow",
                   ("#!/bin/sh\nif [ \"$1\" = a ]; then echo zip > \"$5\"; exit 0; fi\n"
                    "echo \"Testing archive: $2\"\n"
                    "for i in $(seq 200); do [ -e '" + marker + "' ] && exit 0; sleep 0.05; done\nexit 3\n")
                       .toUtf8());
  f.panel->findArchiver = [&] { return archiver; };
  std::deque<bool> ended;
  QObject::connect(f.panel, &TBrowserSettingsPanel::backupEnded, [&](bool ok) { ended.push_back(ok); });

  f.panel->backupNowBtnClicked();
  // Waits for the second phase: a first argument of "t" and the script's own output show that the
  // archive is made and its test is running. There may be no dialog yet, hence the null check.
  ASSERT_TRUE(vltest::ProcessUntil(
      [&] {
        const TShowProgressDlg* dialog = f.panel->BackupDialog();
        return dialog && dialog->GetArguments().value(0) == "t" && dialog->isVisible() && dialog->IsRunning() &&
               dialog->GetOutput()->toPlainText().contains("Testing archive");
      },
      8000));
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(f.DatabaseSet("DataBase/DBBackupDate").toString(), "12/01/2026 - 10:00:00");
  // Lets the waiting script end with success; only then may the signal and the new date follow.
  WriteFile(marker, "");
  ASSERT_TRUE(vltest::ProcessUntil([&] { return !ended.empty(); }, 15000));
  EXPECT_TRUE(ended.front());
  EXPECT_NE(f.DatabaseSet("DataBase/DBBackupDate").toString(), "12/01/2026 - 10:00:00");
  EXPECT_EQ(QDir(backups).entryList(QDir::Files).size(), 1);
  ASSERT_FALSE(f.messages.Messages().empty());
  // Looks at the last message, so that others before it do not matter.
  EXPECT_EQ(f.messages.Messages().back().title, "Backup finished");
}

// Counts how often a run asks for the archiver. As none is found, no archive is made, and the
// count alone shows whether the check at start went ahead.
TEST(DatabaseBackup, PeriodicCheckAtStartRunsOnlyWhenDue) {
  SettingsPanelFixture f;
  const QString backups = f.Path("backups");
  QDir().mkpath(backups);
  QSettings set(f.data + "database.set", QSettings::IniFormat);
  set.setValue("DataBase/DBBackupFolder", backups);
  int started = 0;
  f.panel->findArchiver = [&] {
    ++started;
    return QString();  // the run stops here with an error, which is enough to see it started
  };
  // Written with the pattern of the stored dates, so that the check can read it back.
  const QString today = QDateTime::currentDateTime().toString(kBackupDatePattern);
  const struct {
    int periodic;
    QString date;
    int interval;
    int runs;
  } cases[] = {{0, "never", 7, 0}, {1, "never", 7, 1}, {1, today, 7, 0}, {1, today, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.toStdString() + " " + std::to_string(c.periodic));
    set.setValue("DataBase/PeriodicBackup", c.periodic);
    set.setValue("DataBase/DBBackupDate", c.date);
    set.setValue("DataBase/DBBackupInterval", c.interval);
    set.sync();
    started = 0;
    f.window->RunStartupBackupCheck();
    EXPECT_EQ(started, c.runs);
  }

  // The tab shows the stored values; its controls store at once.
  set.setValue("DataBase/DBBackupInterval", 12);
  set.setValue("DataBase/PeriodicBackup", 1);
  set.sync();
  TBrowserSettingsPanel panel(*f.window);
  EXPECT_EQ(panel.Dialog()->ui.dbPeriod->value(), 12);
  EXPECT_TRUE(panel.Dialog()->ui.dbPeriodicCB->isChecked());
  EXPECT_EQ(panel.Dialog()->ui.dbBackupPath->text(), backups);
  panel.Dialog()->ui.dbPeriod->setValue(3);
  // clicked is sent only for a user's click, not by setChecked, so the test sends it by hand. The
  // spin box above reports a value set by code as well.
  emit panel.Dialog()->ui.dbPeriodicCB->clicked(false);
  EXPECT_EQ(f.DatabaseSet("DataBase/DBBackupInterval").toInt(), 3);
  EXPECT_EQ(f.DatabaseSet("DataBase/PeriodicBackup").toInt(), 0);
}

// Each case builds a folder that must not be taken over: one inside the current database, one
// whose Storage already has files, and two with only a part of the list files. One critical
// message must follow, and nothing else may change.
TEST(DatabaseLocation, RefusedFoldersChangeNothing) {
  SettingsPanelFixture f;
  f.FillDatabase();
  const QString list = "<?xml version=\"1.0\"?>\n<DATAPACKET/>\n";
  const struct {
    const char* name;
    QString folder;
    std::function<void(const QString&)> make;
  } cases[] = {
      {"inside the database", f.database + "Storage/sub", [](const QString& d) { QDir().mkpath(d); }},
      {"a Storage with files", f.Path("t1"), [](const QString& d) { WriteFile(d + "/Storage/x/IM1", "old"); }},
      {"one list", f.Path("t2"), [&](const QString& d) { WriteFile(d + "/xmlSeriesList.xml", list.toUtf8()); }},
      {"two lists", f.Path("t3"),
       [&](const QString& d) {
         WriteFile(d + "/xmlStudiesList.xml", list.toUtf8());
         WriteFile(d + "/xmlImagesList.xml", list.toUtf8());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(c.folder);
    f.messages.Clear();
    f.panel->chooseFolder = [&](const QString&, const QString&) { return c.folder; };
    // Taken after the case has filled its folder and with hidden files included, so that anything
    // the refused change leaves at its top level shows up.
    const QStringList before = QDir(c.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    f.panel->changeDBPathPressed();
    ASSERT_EQ(f.messages.Messages().size(), 1u);
    EXPECT_EQ(f.messages.Messages()[0].kind, vl::MessageKind::Critical);
    EXPECT_EQ(f.DatabaseSet("DataBase/Path").toString(), f.database);
    // The path in the store and the one the window works with are separate values, and both must
    // stay.
    EXPECT_EQ(f.window->DatabaseFolderPath(), f.database);
    EXPECT_EQ(QDir(c.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
  }
}

// The fixture answers every message box with Cancel. That stops the move into an empty folder, but
// not the use of an existing database, for which the only message is a report.
TEST(DatabaseLocation, CancelledMoveAndAdoptedDatabase) {
  SettingsPanelFixture f(QMessageBox::Cancel);
  f.FillDatabase();
  const QString target = f.Path("new place");
  QDir().mkpath(target);
  f.panel->chooseFolder = [&](const QString&, const QString&) { return target; };
  f.panel->changeDBPathPressed();
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].title, "Warning");
  EXPECT_EQ(f.DatabaseSet("DataBase/Path").toString(), f.database);
  EXPECT_TRUE(QDir(target).isEmpty());

  // A folder with a whole database is used as it is: the window's tables show its study.
  const QString other = f.Path("other db");
  {
    // A database in its own block, so that it is saved and gone before the window opens the
    // folder. Loading from the empty folder has to succeed here and gives a database to add to.
    QDir().mkpath(other);
    TXmlDatabase db;
    ASSERT_TRUE(db.Load(other));
    db.AddStudyRow({{"study_instance_UID", "OTHER_CT_99"}, {"patient_name", "Other^Ann"}});
    ASSERT_TRUE(db.Save(other));
  }
  f.messages.Clear();
  f.panel->chooseFolder = [&](const QString&, const QString&) { return other; };
  f.panel->changeDBPathPressed();
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].title, "Database changed");
  // The store keeps the folder as it was chosen, while the window's path ends with a slash.
  EXPECT_EQ(f.DatabaseSet("DataBase/Path").toString(), other);
  EXPECT_EQ(f.window->DatabaseFolderPath(), other + "/");
  // The new study is there and the old one is not, so the tables were replaced and not merged.
  EXPECT_TRUE(f.window->XmlDatabase()->StudyExists("OTHER_CT_99"));
  EXPECT_FALSE(f.window->XmlDatabase()->StudyExists("DOE^JOHN_CT_1234"));
  EXPECT_EQ(f.panel->Dialog()->ui.dbPath->text(), other);
}

// ---- liability info sets ----

struct LiabilityFields {
  QString name, address, link;
};

// Fills the widgets as a user would and saves nothing. Telephone, fax, website and e-mail keep
// what they had.
void Type(const Ui_configDialog& ui, const LiabilityFields& fields) {
  ui.liabilityName->setText(fields.name);
  ui.liabilityAddress->setText(fields.address);
  ui.liabilityNotes->setPlainText("line one\nline two");
  ui.liabilityLink->setText(fields.link);
}

// One long run in which each step starts from the state the last one left, so the order of the
// blocks matters. After each change the file, the list and the remembered choice are compared.
TEST(LiabilitySets, NewSaveAsAndDeleteKeepTheFileAndTheChoiceInStep) {
  SettingsPanelFixture f;
  const Ui_configDialog& ui = f.panel->Dialog()->ui;
  QSettings& browser = *f.window->BrowserSettings();
  std::deque<std::optional<QString>> names;
  // Answers the name question from a queue; an empty queue stands for Cancel, so a question too
  // many ends the step instead of hanging.
  f.panel->askText = [&](const QString& title, const QString&) -> std::optional<QString> {
    EXPECT_EQ(title, "Enter new liablity form info set");
    if (names.empty()) return std::nullopt;
    auto name = names.front();
    names.pop_front();
    return name;
  };

  // "New" with a name holding "/" is asked again; the HTML name is kept verbatim.
  const QString htmlName = "Doe & <b>Co";
  // QSettings reads "/" as a separator of groups, so "Lab/Centre" would end up as a group inside
  // another one. It and the empty name each bring a message and a new question; the third answer
  // is taken.
  names = {QString("Lab/Centre"), QString(""), htmlName};
  f.panel->liabilityNewBtnPressed();
  EXPECT_TRUE(names.empty());
  ASSERT_EQ(f.messages.Messages().size(), 2u);  // the "/" and the empty name
  EXPECT_TRUE(f.messages.Messages()[0].text.contains("Lab/Centre"));
  EXPECT_EQ(ui.liabilityListCmb->count(), 1);
  EXPECT_EQ(ui.liabilityListCmb->currentText(), htmlName);
  EXPECT_EQ(f.panel->liabilityLogoPath, TBrowserSettingsPanel::DefaultLiabilityLogo());

  Type(ui, {"Master <i>Lab</i>", "1 Main St", "https://upload.example.org/a"});
  f.panel->liabilitySaveBtnPressed();
  QSettings file(f.data + "liability.ini", QSettings::IniFormat);
  // The list must hold exactly this group, which also shows that the refused names left nothing
  // behind.
  EXPECT_EQ(file.childGroups(), QStringList{htmlName});
  EXPECT_EQ(file.value(htmlName + "/Name").toString(), "Master <i>Lab</i>");
  EXPECT_EQ(file.value(htmlName + "/Notes").toString(), "line one\nline two");
  EXPECT_EQ(file.value(htmlName + "/Pixmap").toString(), TBrowserSettingsPanel::DefaultLiabilityLogo());
  EXPECT_EQ(browser.value("LastLiabilitySetting").toString(), htmlName);
  EXPECT_EQ(browser.value("UploadLink").toString(), "https://upload.example.org/a");

  // "Save As..." copies the shown values, logo included, and makes the copy current.
  f.panel->chooseFile = [&](const QString& title, const QString&, const QString& filter) {
    EXPECT_EQ(title, "Open File");
    EXPECT_TRUE(filter.startsWith("Images (*.")) << filter.toStdString();
    return QString("/srv/logos/lab.png");
  };
  f.panel->liabilityLogoBtnPressed();
  names = {QString("Second")};
  f.panel->liabilitySaveAsBtnPressed();
  // Brings the object up to date with what the panel has stored since, before the next reads.
  file.sync();
  EXPECT_EQ(file.value("Second/Name").toString(), "Master <i>Lab</i>");
  EXPECT_EQ(file.value("Second/Pixmap").toString(), "/srv/logos/lab.png");
  EXPECT_EQ(ui.liabilityListCmb->currentText(), "Second");
  EXPECT_EQ(browser.value("LastLiabilitySetting").toString(), "Second");

  // Saving under an existing name overwrites it; the list shows it once.
  ui.liabilityLink->setText("https://upload.example.org/b");
  names = {htmlName};
  f.panel->liabilitySaveAsBtnPressed();
  EXPECT_EQ(ui.liabilityListCmb->count(), 2);
  file.sync();
  EXPECT_EQ(file.value(htmlName + "/Link").toString(), "https://upload.example.org/b");
  EXPECT_EQ(file.value(htmlName + "/Pixmap").toString(), "/srv/logos/lab.png");

  // Cancelling the name after "New" leaves no set chosen and the remembered choice alone.
  names.clear();
  f.panel->liabilityNewBtnPressed();
  // Index -1 means that no set is chosen: the entries are still in the list, but the fields are
  // blank.
  EXPECT_EQ(ui.liabilityListCmb->currentIndex(), -1);
  EXPECT_EQ(ui.liabilityName->text(), "");
  EXPECT_EQ(browser.value("LastLiabilitySetting").toString(), htmlName);

  // A remembered set that no longer exists selects the first one.
  browser.setValue("LastLiabilitySetting", "Gone");
  f.panel->liabilityLoadData();
  EXPECT_EQ(ui.liabilityListCmb->currentIndex(), 0);

  // Deleting shows and remembers the set that takes its place; the last one leaves the fields.
  const QString first = ui.liabilityListCmb->itemText(0);
  const QString second = ui.liabilityListCmb->itemText(1);
  f.panel->liabilityDeleteBtnPressed();
  file.sync();
  EXPECT_EQ(file.childGroups(), QStringList{second});
  EXPECT_EQ(ui.liabilityListCmb->currentText(), second);
  EXPECT_EQ(browser.value("LastLiabilitySetting").toString(), second);
  f.panel->liabilityDeleteBtnPressed();
  file.sync();
  EXPECT_TRUE(file.childGroups().isEmpty());
  EXPECT_EQ(ui.liabilityListCmb->count(), 0);
  EXPECT_EQ(ui.liabilityName->text(), "Master <i>Lab</i>");
  // Makes the check after the first deletion count: with two equal names it could not tell which
  // set was left.
  EXPECT_NE(first, second);
}

}  // namespace
