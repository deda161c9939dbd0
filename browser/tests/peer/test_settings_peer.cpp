// The settings panel checked by other programs: Python's configparser reads the keys OK wrote
// (and finds none after Cancel); 7za tests and lists a database backup; diff compares a moved
// database with the original, hidden files included.

#include "PeerTools.h"
#include "../../settings/tests/SettingsPanelFixture.h"

#include "configDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

using vltest::peer::RunTool;
using vltest::peer::ToolRun;
using vltest::peer::ConfigParserKeys;
using vltest::settings::ReadFile;
using vltest::settings::SettingsPanelFixture;

// Drives the settings panel through the fixture's hooks instead of real dialogs, then judges the
// result mainly by what lies on disk. The hooks runDialog and chooseFolder stand in for the user:
// a test sets one, calls the panel's method, and the hook's return value decides how the panel
// goes on. The first test runs Cancel before OK on the same files, so the keys found at the end
// can only come from OK. The backup test must wait for the panel's backupEnded signal before it
// reads the archive, while the move test checks straight after the call returns.
TEST(SettingsPanelPeer, OkWritesTheKeysThatConfigParserReadsAndCancelNone) {
  SettingsPanelFixture f;
  const QString browserIni = f.window->BrowserSettings()->fileName();
  const QString optionsIni = f.data + "options.ini";
  // Shared by the Cancel and the OK run, so the two differ in the dialog's result alone and not in
  // what was entered.
  const auto edit = [](configDialog& dialog) {
    const Ui_configDialog& ui = dialog.ui;
    ui.subSerierDetectionCB->setChecked(true);
    ui.showPatientNameCB->setChecked(false);
    ui.enableLoggingCB->setChecked(false);
    ui.showLoginDialog->setChecked(true);
    ui.startInDentalWizardCB->setChecked(true);
    ui.btnTechnician->setChecked(true);
    ui.ftpServer->setText("ftp.lab.example");
    ui.ftpUsername->setText("lab user");
    ui.ftpPassword->setText("Pa55 word");
  };

  // The hook gets the dialog the panel has prepared, fills it in and returns the code that closing
  // it would have given.
  f.panel->runDialog = [&](configDialog& dialog) {
    edit(dialog);
    return int(QDialog::Rejected);
  };
  f.panel->showSettings();
  for (const QString& key : ConfigParserKeys(browserIni) + ConfigParserKeys(optionsIni)) {
    // These are substring tests on whole "Section/Key=value" entries, so one word such as "FTP"
    // covers both the server and the user name key.
    EXPECT_FALSE(key.contains("FTP") || key.contains("Subseries") || key.contains("Technician") ||
                 key.contains("EnableLogging") || key.contains("ShowLoginDialog"))
        << key.toStdString();
  }
  // Its absence here gives the later existence check its meaning: the file appears through OK.
  EXPECT_FALSE(QFileInfo::exists(f.data + "KelmoOpen.iti"));

  f.panel->runDialog = [&](configDialog& dialog) {
    edit(dialog);
    return int(QDialog::Accepted);
  };
  f.panel->showSettings();
  const QStringList browser = ConfigParserKeys(browserIni);
  for (const char* expected :
       {"General/AlwaysFindSubseries=1", "General/showHidePatientName=0", "General/ShowLoginDialog=1",
        "General/IsTechnicianVersion=1", "General/FTPServer=ftp.lab.example", "General/FTPUserName=lab user",
        "MainSettings/TextIconShow=0"}) {
    // QStringList::contains compares whole entries, so section, key and value must all match:
    // "General/ShowLoginDialog=0" would fail. The entries found are printed to show what was
    // written instead.
    EXPECT_TRUE(browser.contains(expected)) << expected << "\n" << browser.join('\n').toStdString();
  }
  const QStringList options = ConfigParserKeys(optionsIni);
  // The technician choice is expected twice, under General in the browser's INI and under
  // MainSettings in options.ini, so both copies must stay in step.
  for (const char* expected : {"MainSettings/EnableLogging=0", "MainSettings/StartInDentalWizard=1",
                               "MainSettings/IsTechnicianVersion=1"}) {
    EXPECT_TRUE(options.contains(expected)) << expected << "\n" << options.join('\n').toStdString();
  }
  // The password is neither in the INI files nor readable in its own owner-only file.
  const QString iti = f.data + "KelmoOpen.iti";
  ASSERT_TRUE(QFileInfo::exists(iti));
  // The mask keeps the owner, group and other bits and drops 0x0700, Qt's bits for the current
  // user, which may be set alongside the owner's. Read and write for the owner give 0x6000; a
  // group read bit would make it 0x6040 and fail.
  EXPECT_EQ(QFile::permissions(iti) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  for (const QString& file : {iti, browserIni, optionsIni}) {
    // grep exits with 1 when no line matches and with 2 on an error, so a missing or unreadable
    // file cannot pass as a file without the text.
    EXPECT_EQ(RunTool("grep", {"-c", "Pa55", file}).exitCode, 1) << file.toStdString();
  }
  // The next opening shows it again.
  QString shown;
  f.panel->runDialog = [&](configDialog& dialog) {
    shown = dialog.ui.ftpPassword->text();
    return int(QDialog::Rejected);
  };
  f.panel->showSettings();
  EXPECT_EQ(shown, "Pa55 word");
}

TEST(SettingsPanelPeer, BackupArchivePassesItsTestAndHoldsTheWholeDatabase) {
  SettingsPanelFixture f;
  f.FillDatabase();
  const QString backups = f.Path("back ups");
  QDir().mkpath(backups);
  // The temporary QSettings is destroyed at the end of this statement, which writes the folder to
  // disk before the backup starts.
  QSettings(f.data + "database.set", QSettings::IniFormat).setValue("DataBase/DBBackupFolder", backups);

  bool ended = false;
  bool succeeded = false;
  QObject::connect(f.panel, &TBrowserSettingsPanel::backupEnded, [&](bool ok) {
    ended = true;
    succeeded = ok;
  });
  // The stored date has whole seconds. A backup started at 14:07:09.700 is stored as 14:07:09,
  // earlier than the clock read just before it; one second less, 14:07:08.700, keeps the
  // comparison below true.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  f.panel->backupNowBtnClicked();
  // The wait runs until the signal has set the flag; a result read earlier could be that of an
  // unfinished archive.
  ASSERT_TRUE(vltest::ProcessUntil([&] { return ended; }, 30000));
  ASSERT_TRUE(succeeded);
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].title, "Backup finished");
  EXPECT_EQ(f.messages.Messages()[0].text, "Database backuping finished...");

  const QStringList archives = QDir(backups).entryList({"database-backup-*.zip"}, QDir::Files);
  ASSERT_EQ(archives.size(), 1);
  const QString archive = QDir(backups).filePath(archives[0]);
  EXPECT_EQ(RunTool("7za", {"t", archive}).exitCode, 0);
  const ToolRun list = RunTool("7za", {"l", "-slt", archive});
  ASSERT_EQ(list.exitCode, 0);
  for (const char* entry : {"Path = Storage", "Path = xmlStudiesList.xml", "Path = xmlSeriesList.xml",
                            "Path = xmlImagesList.xml", "Path = Storage/DOE^JOHN_CT_1234/SER_1/IM0001.dcm",
                            "Path = Storage/DOE^JOHN_CT_1234/SER_1/.hidden"}) {
    // The added newline ends the match at the full name, so "Path = Storage" is not satisfied by
    // "Path = Storage/DOE^JOHN_CT_1234".
    EXPECT_TRUE(list.output.contains(QString(entry) + "\n")) << entry;
  }

  // The stored date is the start of this backup, in the pattern of database.set.
  const QDateTime stored =
      QDateTime::fromString(f.DatabaseSet("DataBase/DBBackupDate").toString(), "MM/dd/yyyy - hh:mm:ss");
  // fromString gives an invalid date for a missing key or another pattern, and the range checks
  // below would then mean nothing.
  ASSERT_TRUE(stored.isValid());
  EXPECT_GE(stored, before);
  EXPECT_LE(stored, QDateTime::currentDateTime());
  EXPECT_EQ(f.panel->Dialog()->ui.lastBackupDate->text(), stored.toString("dd/MM/yyyy - hh:mm:ss"));
  // One moment appears in three patterns: month first in database.set, day first on the label, and
  // underscores in the file name, where 14:07:09 becomes 14_07_09.
  EXPECT_TRUE(archives[0].startsWith("database-backup-" + stored.toString("dd_MM_yyyy-hh_mm_ss")));
}

TEST(SettingsPanelPeer, MovedDatabaseEqualsTheOriginal) {
  SettingsPanelFixture f;
  f.FillDatabase();
  const QString target = f.Path("moved db");
  QDir().mkpath(target);
  f.panel->chooseFolder = [&](const QString&, const QString&) { return target; };
  f.panel->changeDBPathPressed();
  ASSERT_EQ(f.messages.Messages().size(), 1u);  // the question only
  EXPECT_EQ(f.messages.Messages()[0].title, "Warning");

  // With -r, diff exits with 0 only if both trees hold the same names and contents, so a file
  // missing on either side fails as well as a changed one.
  const ToolRun diff = RunTool("diff", {"-r", f.database, target});
  EXPECT_EQ(diff.exitCode, 0) << diff.output.toStdString();
  EXPECT_TRUE(QFileInfo::exists(target + "/Storage/DOE^JOHN_CT_1234/SER_1/.hidden"));
  EXPECT_EQ(f.DatabaseSet("DataBase/Path").toString(), target);
  // The setting keeps the folder as chosen, while the window's path ends in a slash, ready for a
  // file name to be appended.
  EXPECT_EQ(f.window->DatabaseFolderPath(), target + "/");
  EXPECT_EQ(f.window->XmlDatabase()->StudyExists("DOE^JOHN_CT_1234"), true);
  // The previous folder keeps its files.
  EXPECT_TRUE(QFileInfo::exists(f.database + "Storage/DOE^JOHN_CT_1234/SER_1/IM0001.dcm"));
}

}  // namespace
