// The settings panel's database tab: where the study database lies (adopting a database found in
// a folder, or moving the current one there) and its backups (on demand and periodic).  Every
// control acts at once; OK and Cancel of the panel change nothing here.

#include "TBrowserSettingsPanel.h"

#include "BusyCursor.h"
#include "DatabaseBackup.h"
#include "DatabaseFolderNames.h"
#include "DatabaseMoveCheck.h"
#include "KelmoOpen.h"
#include "MessageSink.h"
#include "SevenZip.h"
#include "ResourcePaths.h"
#include "SettingsValues.h"
#include "TShowProgressDlg.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"
#include "TXmlDatabase.h"
#include "configDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QSpinBox>

QString TBrowserSettingsPanel::DatabaseSetPath() const { return DataFolder() + "database.set"; }

// Opens the file on each call, so a folder picked in changeDBPressed counts for the very next
// backup. The folder may be missing on disk; backupNowBtnClicked checks that.
QString TBrowserSettingsPanel::BackupFolder() const {
  return QSettings(DatabaseSetPath(), QSettings::IniFormat)
      .value("DataBase/DBBackupFolder", QDir::homePath() + "/Desktop")
      .toString();
}

void TBrowserSettingsPanel::InitDatabaseTab() {
  Ui_configDialog& ui = dialog_->ui;
  const QSettings set(DatabaseSetPath(), QSettings::IniFormat);
  const int interval = ReadNumber(set, "DataBase/DBBackupInterval", 7);
  const QString date = set.value("DataBase/DBBackupDate", tr("never")).toString();
  // Only the number 1 switches the periodic backup on. A stored "true" is no number, reads as 0
  // and leaves it off; RunStartupBackupCheck applies the same test.
  const bool periodic = ReadNumber(set, "DataBase/PeriodicBackup", 0) == 1;
  // Stores the interval when it differs from the form's (the first start stores the default).
  ui.dbPeriod->setValue(interval);
  ui.dbBackupPath->setText(BackupFolder());
  ui.lastBackupDate->setText(date);
  ui.dbPeriodicCB->setChecked(periodic);
  ui.dbPath->setText(window_.DatabaseFolderPath());
}

void TBrowserSettingsPanel::RunStartupBackupCheck() {
  const QSettings set(DatabaseSetPath(), QSettings::IniFormat);
  if (ReadNumber(set, "DataBase/PeriodicBackup", 0) != 1) return;
  // Untranslated, unlike the text in the form, so that IsBackupDue gets the same word in every
  // language.
  const QString date = set.value("DataBase/DBBackupDate", "never").toString();
  const int interval = ReadNumber(set, "DataBase/DBBackupInterval", 7);
  if (!IsBackupDue(date, interval, QDate::currentDate())) return;
  GlobalLog("The periodic database backup is due (last: " + date + ")");
  // From here the periodic backup takes the same path as the button, with the same messages and
  // the same backupEnded signal.
  backupNowBtnClicked();
}

void TBrowserSettingsPanel::backupNowBtnClicked() {
  // One backup at a time. backupDialog_ points first to the archiver's dialog and then to the
  // test's, so both stages count as running; being a QPointer, it turns null when the dialog is
  // deleted. No backupEnded is emitted here, since the backup under way will emit its own.
  if (backupDialog_ && backupDialog_->IsRunning()) {
    vl::ShowOkMessage(vl::MessageKind::Information, tr("Backup"), tr("A database backup is running already."));
    return;
  }
  // Taken once, before any work: it names the archive and later becomes the stored date. The date
  // thus tells when the backup began, not when its test ended.
  const QDateTime start = QDateTime::currentDateTime();
  const QString folder = BackupFolder();
  if (!QFileInfo(folder).isDir()) {
    // The empty archive path tells BackupFailed that there is no file to remove yet.
    BackupFailed(tr("The backup folder does not exist:\n%1\nChoose another one on the \"Database\" tab of the "
                    "settings.")
                     .arg(folder),
                 QString());
    return;
  }
  const QString archiver = findArchiver ? findArchiver() : FindArchiver(ProgramFolder());
  if (archiver.isEmpty()) {
    BackupFailed(tr("The archiver 7za was not found (it comes with the package p7zip-full)."), QString());
    return;
  }

  const BusyCursor cursor;
  // An absolute path: a folder stored as "-x" must never reach the archiver as a switch.
  const QString archive =
      BackupArchivePath(QFileInfo(folder).absoluteFilePath(), BackupStamp(start, tr("dd/MM/yyyy - hh:mm:ss")));
  // Over the browser window, so that it stays in front of it while the archiver runs.
  auto* progress = new TShowProgressDlg(archiver, BackupArguments(archive, window_.DatabaseFolderPath()), &window_);
  backupDialog_ = progress;
  progress->show();
  progress->setWindowTitle(tr("Exporting DataBase. Please wait, this might take a minute!"));
  // First link of the chain: archiver, TestBackupArchive, RecordBackup. The lambda captures by
  // value because it runs long after this function has returned.
  connect(progress, &TShowProgressDlg::finishedImport, this, [this, progress, archiver, archive, start] {
    // Gone before the test of the archive, which shows in a dialog of its own.
    progress->hide();
    // The dialog is the sender of the signal being handled, so it must not be deleted on the spot;
    // deleteLater waits for the event loop.
    progress->deleteLater();
    TestBackupArchive(archiver, archive, start);
  });
  connect(progress, &TShowProgressDlg::processFailed, this, [this, progress, archive](const QString& reason) {
    // The dialog stays with the archiver's words until the user closes it.
    progress->setAttribute(Qt::WA_DeleteOnClose);
    BackupFailed(reason, archive);
  });
  // Started last, so that both outcomes are connected before the archiver can report one.
  progress->startProcess();
}

void TBrowserSettingsPanel::TestBackupArchive(const QString& archiver, const QString& archive, const QDateTime& start) {
  // The test of a large archive takes minutes: it runs beside the event loop, its output in view.
  auto* test = new TShowProgressDlg(archiver, {"t", archive}, &window_);
  // Takes over from the archiver's dialog, so backupNowBtnClicked keeps refusing a second backup
  // while the test runs.
  backupDialog_ = test;
  test->show();
  test->setWindowTitle(tr("Testing the database backup. Please wait!"));
  connect(test, &TShowProgressDlg::finishedImport, this, [this, test, archive, start] {
    test->hide();
    test->deleteLater();
    RecordBackup(archive, start);
  });
  connect(test, &TShowProgressDlg::processFailed, this, [this, test, archive](const QString& reason) {
    test->setAttribute(Qt::WA_DeleteOnClose);
    // A failed test costs the archive as well: BackupFailed removes the file, although the
    // archiver had reported success.
    BackupFailed(tr("The archive failed its test:\n%1").arg(reason), archive);
  });
  test->startProcess();
}

// Reached only after the archive has passed its test. The stored date uses a fixed pattern because
// RunStartupBackupCheck reads it back, while the form shows a translated one. The temporary
// QSettings is destroyed at the end of its statement, so the date is stored before anyone hears
// backupEnded.
void TBrowserSettingsPanel::RecordBackup(const QString& archive, const QDateTime& start) {
  QSettings(DatabaseSetPath(), QSettings::IniFormat).setValue("DataBase/DBBackupDate", start.toString(kBackupDatePattern));
  dialog_->ui.lastBackupDate->setText(start.toString(tr("dd/MM/yyyy - hh:mm:ss")));
  GlobalLog("Database backup written: " + archive);
  finishedExportSlot();
  emit backupEnded(true);
}

// Common end of a missing folder, a missing archiver, a failed run and a failed test. DBBackupDate
// is not touched, so a periodic backup stays due at the next start. The archive may not exist if
// the archiver failed early, hence the check for a file.
void TBrowserSettingsPanel::BackupFailed(const QString& reason, const QString& archive) {
  // A broken archive must not pass for a backup; its name was free before this run.
  if (!archive.isEmpty() && QFileInfo(archive).isFile()) QFile::remove(archive);
  GlobalLog("Database backup failed: " + reason);
  vl::ShowMessage({vl::MessageKind::Critical, &window_, tr("Backup failed"),
                   tr("The database backup failed; the date of the last backup stays as it was.\n\n%1").arg(reason)});
  emit backupEnded(false);
}

void TBrowserSettingsPanel::finishedExportSlot() {
  vl::ShowMessage({vl::MessageKind::Information, &window_, tr("Backup finished"), tr("Database backuping finished...")});
}

void TBrowserSettingsPanel::dbPeriodicCBClicked(bool checked) {
  QSettings(DatabaseSetPath(), QSettings::IniFormat).setValue("DataBase/PeriodicBackup", checked ? 1 : 0);
}

void TBrowserSettingsPanel::dbPeriodChanged(int days) {
  QSettings(DatabaseSetPath(), QSettings::IniFormat).setValue("DataBase/DBBackupInterval", days);
}

// Changes where later backups go; archives already written stay in their folder.
void TBrowserSettingsPanel::changeDBPressed() {
  const QString chosen = chooseFolder(tr("Select folder"), BackupFolder());
  if (chosen.isEmpty()) return;
  dialog_->ui.dbBackupPath->setText(chosen);
  QSettings(DatabaseSetPath(), QSettings::IniFormat).setValue("DataBase/DBBackupFolder", chosen);
}

void TBrowserSettingsPanel::changeDBPathPressed() {
  const QString previous = window_.DatabaseFolderPath();
  // The question starts at the stored folder, or at the one in use when none is stored.
  const QString start =
      QSettings(DatabaseSetPath(), QSettings::IniFormat).value("DataBase/Path", previous).toString();
  const QString chosen = chooseFolder(tr("Select folder"), start);
  if (chosen.isEmpty()) return;
  // A folder that already holds a whole database is adopted as it is, so the move never targets
  // it.
  if (HoldsWholeDatabase(chosen)) {
    AdoptDatabase(chosen, previous);
  } else {
    MoveDatabase(chosen, previous);
  }
}

void TBrowserSettingsPanel::AdoptDatabase(const QString& chosen, const QString& previous) {
  vl::ShowMessage({vl::MessageKind::Information, &window_, tr("Database changed"),
                   tr("Database found in this folder. Selected database will be used.")});
  TXmlDatabase* database = window_.XmlDatabase();
  // The window gets the new folder before Load, so that the path loaded is the one FolderPath made
  // of the choice. DataBase/Path is written only after a successful Load; after a failure the
  // store has not changed.
  window_.SetDatabaseFolderPath(FolderPath(chosen));
  if (!database->Load(window_.DatabaseFolderPath())) {
    // Copied before the previous database is loaded again, since that second Load works on the
    // same object and may change its last error.
    const QString error = database->LastError();
    window_.SetDatabaseFolderPath(previous);
    database->Load(previous);
    vl::ShowMessage({vl::MessageKind::Critical, &window_, tr("Database not changed"),
                     tr("The database in %1 could not be read: %2\nThe previous database stays in use.")
                         .arg(chosen, error)});
    return;
  }
  QSettings(DatabaseSetPath(), QSettings::IniFormat).setValue("DataBase/Path", chosen);
  dialog_->ui.dbPath->setText(chosen);
  if (window_.studiesTable) {
    // Drops the rows of the previous database before the table is filled from the new one.
    window_.studiesTable->setRowCount(0);
    window_.studiesTable->FillFromDatabase();
  }
}

void TBrowserSettingsPanel::MoveDatabase(const QString& chosen, const QString& previous) {
  // Checked before the user is asked, so a move that cannot be done never comes up for
  // confirmation.
  const QString refusal = DatabaseMoveRefusal(previous, chosen);
  if (!refusal.isEmpty()) {
    vl::ShowMessage({vl::MessageKind::Critical, &window_, tr("Move DB error"), refusal + "\n" + tr("Nothing was moved.")});
    return;
  }
  const int answer = vl::ShowMessage(
      {vl::MessageKind::Information, nullptr, tr("Warning"),
       tr("Database move will be performed. This might take a minute. Please make sure you made a backup of your "
          "database! Proceed?"),
       int(QMessageBox::Ok | QMessageBox::Cancel), int(QMessageBox::Cancel)});
  if (answer != QMessageBox::Ok) return;

  // The new path is written out before the files move and put back when the move fails. The form
  // and the window keep the previous folder until the move has succeeded.
  QSettings set(DatabaseSetPath(), QSettings::IniFormat);
  set.setValue("DataBase/Path", chosen);
  set.sync();
  if (!KelmoOpen::ChangeDatabaseFolder(previous, chosen)) {
    set.setValue("DataBase/Path", previous);
    vl::ShowMessage({vl::MessageKind::Critical, &window_, tr("Move DB error"),
                     tr("DB move failed, restoring previous database")});
    return;
  }
  dialog_->ui.dbPath->setText(chosen);
  window_.SetDatabaseFolderPath(FolderPath(chosen));
  TXmlDatabase* database = window_.XmlDatabase();
  // Save writes the database in memory to the new folder, then Load reads it back from there. The
  // order of the || matters: when Save fails, Load is skipped and LastError still speaks of the
  // save.
  if (!database->Save(window_.DatabaseFolderPath()) || !database->Load(window_.DatabaseFolderPath())) {
    GlobalLog("The moved database did not save or load: " + database->LastError());
  }
}
