#pragma once
// The browser's settings panel at work: it owns the `configDialog`, fills it from the stores of
// the browser's data folder, runs it and writes the values back on OK (Cancel writes none), and
// does what the panel's buttons do at once: the language, the CD writer program, the database
// tab (moving, adopting and backing up the study database) and the liability form's info sets.
//
// Stores, all in the browser's data folder (KelmoOpen::ApplicationFolder()):
//   KelmoOpen.ini   the browser's switches, FTP server and user, CD writer, liability choice
//   options.ini     logging, the planner's start mode, the user type, the language index
//   database.set    DataBase/Path, DBBackupFolder, DBBackupDate, DBBackupInterval, PeriodicBackup
//   KelmoOpen.iti   the FTP password (FtpPasswordFile.h)
//   liability.ini   the liability form's info sets, one group per set
//
// Every question a slot asks (folders, files, set names) goes through a replaceable function, and
// every message through vl::ShowMessage, so the panel runs under tests without a user.
//
// A backup runs the archiver in a TShowProgressDlg and returns at once, then tests the archive
// ("7za t") in a second one, so neither run holds the window; backupEnded(bool) tells when it is
// over.  Its date is stored only when the archiver succeeded and the archive passed the test; a
// failure is reported and leaves the stored date as it was.
//
// TBrowserSettingsPanel, configDialog: the browser's settings panel, reached through
// TKelmoViewImpl::showSettings: switches in KelmoOpen.ini/options.ini, language, user type, CD
// writer (xorriso), FTP values with the password in the owner-only KelmoOpen.iti under a
// per-installation key (FtpPasswordFile); the database tab (adopting or moving the database, 7za
// backups in TShowProgressDlg that count only when the archive passes 7za t, the periodic check
// that main runs once after the window is shown); the liability form's info sets in
// liability.ini.

#include "TShowProgressDlg.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class configDialog;
class KelmoOpen;
class QDateTime;
class QSettings;

class TBrowserSettingsPanel : public QObject {
  Q_OBJECT
 public:
  // Builds the dialog over the window, fills its language list and database tab and connects it.
  explicit TBrowserSettingsPanel(KelmoOpen& window);
  ~TBrowserSettingsPanel() override;
  TBrowserSettingsPanel(const TBrowserSettingsPanel&) = delete;
  TBrowserSettingsPanel& operator=(const TBrowserSettingsPanel&) = delete;

  configDialog* Dialog() const { return dialog_; }

  // Runs the periodic backup when it is switched on and due (the start of the program calls it
  // once, after the window is shown).
  void RunStartupBackupCheck();

  // The CD writer program used when none is stored: xorriso on the PATH (its name alone when it
  // is not installed).
  static QString DefaultCdWriter();
  // The default logo of the liability form: "liabilityLogo.png" in the program folder.
  static QString DefaultLiabilityLogo();
  // The info set chosen when "LastLiabilitySetting" is missing.
  static QString DefaultLiabilitySetName() { return QStringLiteral("Default"); }
  // Why a name cannot name an info set (empty when it can): "/" and "\" would make it a nested
  // group of liability.ini that the list never shows.
  static QString LiabilitySetNameProblem(const QString& name);

  // ---- replaceable questions (defaults: the Qt dialogs) ----
  // (title, start folder) -> chosen folder, empty when cancelled.
  std::function<QString(const QString&, const QString&)> chooseFolder;
  // (title, start, filter) -> chosen file, empty when cancelled.
  std::function<QString(const QString&, const QString&, const QString&)> chooseFile;
  // (title, label) -> the text entered, nothing when cancelled.
  std::function<std::optional<QString>(const QString&, const QString&)> askText;
  // Runs the dialog modally and returns its result (default: exec()).
  std::function<int(configDialog&)> runDialog;
  // The archiver to run (default: FindArchiver on the program folder and the PATH).
  std::function<QString()> findArchiver;

  // The logo path of the info set shown in the panel.
  QString liabilityLogoPath;

  // The running backup's progress dialog (null when none runs).
  TShowProgressDlg* BackupDialog() const { return backupDialog_; }

 signals:
  // A backup has ended: true when its archive was made, tested and its date stored.
  void backupEnded(bool succeeded);

 public slots:
  void showSettings();
  void languageSelectChanged(int index);
  void cdBurnPathBtnPressed();

  // Database tab.
  void backupNowBtnClicked();
  void dbPeriodicCBClicked(bool checked);
  void dbPeriodChanged(int days);
  void changeDBPressed();
  void changeDBPathPressed();
  void finishedExportSlot();

  // Master Center tab: the liability form's info sets.
  void liabilityNewBtnPressed();
  void liabilitySaveBtnPressed();
  void liabilitySaveAsBtnPressed();
  void liabilityDeleteBtnPressed();
  void liabilityLogoBtnPressed();
  void liabilityListCmbChanged(int index);
  void liabilityLoadData();

 private:
  void Connect();
  void FillLanguages();
  void InitDatabaseTab();
  void LoadValues();
  void StoreValues();
  void ShowLiabilityLogo();

  QString DataFolder() const;
  QString DatabaseSetPath() const;
  QString LiabilityPath() const;
  QString BackupFolder() const;
  // Tests the written archive in a progress dialog of its own; RecordBackup once it passes.
  void TestBackupArchive(const QString& archiver, const QString& archive, const QDateTime& start);
  void RecordBackup(const QString& archive, const QDateTime& start);
  void BackupFailed(const QString& reason, const QString& archive);
  void AdoptDatabase(const QString& chosen, const QString& previous);
  void MoveDatabase(const QString& chosen, const QString& previous);

  KelmoOpen& window_;
  configDialog* dialog_ = nullptr;
  QPointer<TShowProgressDlg> backupDialog_;
};
