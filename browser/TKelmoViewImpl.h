#pragma once
// The study browser window, the program's first window.  On the base window's form it places the
// import buttons into the toolbar strip, the studies, projects and series tables into the form's
// holders and the preview's data text and "Open Image" button onto the picture, and wires the
// tables, the search field and the time filter buttons to each other and to the window.
//
// Built so far: the tables on the study database, the preview, searching and the time filter, and
// importing a folder or files.  Not built yet: the browser toolbar with its choosers, the settings
// panel and the user login; the status line names what is missing.

#include "KelmoOpen.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;
class TBrowserSettingsPanel;
class TVLButton;

class TKelmoViewImpl : public KelmoOpen {
  Q_OBJECT
 public:
  TKelmoViewImpl(QWidget* parent, int flags);
  ~TKelmoViewImpl() override;

  // Runs once right after the window is first shown: drops the start-up notice, shows the panels
  // and fills the studies table.
  void CompleteFirstShow();

  TStudiesTable* StudiesTable() const { return studiesTable; }
  void SetTablesEnabled(bool enabled) override;
  QString StatusText() const;
  QLineEdit* SearchLineEdit() const { return ui.searchLineEdit; }
  TVLButton* TimeFilterButton(const QString& key) const;

  // The one browser window of the process (null outside its interactive life); every part of the
  // program that talks to the browser goes through it.
  static TKelmoViewImpl* Global();
  static void SetGlobal(TKelmoViewImpl* window);

 public slots:
  void searching(const QString& text);
  void setTimeFilter();

 private:
  void BuildWindow();
  void ConnectTables();
  void ApplyStoredTimeFilter();

  QLabel* startupNotice_ = nullptr;
  QLabel* status_ = nullptr;

  // ---- blogin ----
 public:
  // The optional start-up login of the data folder (ending in "/"), run before the window is
  // built: off unless "ShowLoginDialog" is set in its KelmoOpen.ini.  With the user file
  // present it runs RunLoginDialog, else CreateUserIfMissing; false means the program ends with
  // status -1.  (login/TKelmoViewImplLogin.cpp)
  static bool RunStartupLogin(const QString& dataFolder);
  // The login: true when the typed user name and password equal the stored ones.  A user file
  // that does not read is reported and refuses; a wrong text or Cancel refuses silently.
  static bool RunLoginDialog(const QString& dataFolder);
  // The first-user dialog: true when it was accepted; the user is then stored (a failed write is
  // reported and this run goes on without a login).
  static bool CreateUserIfMissing(const QString& dataFolder);
  // ---- bsettings ----
 public:
  // The settings panel (More -> Settings), made on first use.  (settings/TKelmoViewImplSettings.cpp)
  TBrowserSettingsPanel* SettingsPanel();
  // Runs the periodic database backup when it is switched on and due; the interactive start
  // calls it once, after the window is shown.
  void RunStartupBackupCheck();

 public slots:
  // Loads the stored values into the panel, runs it and writes them back on OK.
  void showSettings();
  // Stores the chosen language's index (it applies at the next start).
  void languageSelectChanged(int index);

 private:
  TBrowserSettingsPanel* settingsPanel_ = nullptr;
};
