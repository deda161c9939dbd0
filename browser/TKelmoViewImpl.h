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
