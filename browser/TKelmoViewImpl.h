#pragma once
// The study browser window, the program's first window.  On the base window's form it places the
// browser toolbar into the toolbar strip, the studies, projects and series tables into the form's
// holders and the preview's data text and "Open Image" button onto the picture, and wires the
// toolbar, the tables, the search field and the filter buttons to each other and to the window.
// It restores the window's geometry (frameless over the whole available screen area unless the
// user last left the full-screen state) and runs the STL library dialog and the create-STL run.
//
// Files: TKelmoViewImpl.cpp (construction and wiring), TKelmoViewImplSlots.cpp (searching, the
// time filter, the geometry, the start-up layout, the library dialog).
//
// The start-up login and the settings panel's form join the construction from their own files.
//
// KelmoOpen, TKelmoViewImpl: the browser window on its form Ui_KelmoOpenClass: the start-up
// services and data folders (KelmoOpenStartup.cpp), the study database with the studies, series
// and projects tables, the preview (KelmoOpenPreview.cpp), searching and the time filter,
// opening series (with the sub-series choice and the series menu's open and fusion slots,
// KelmoOpenSubseries.cpp) and projects; the import road reached by the toolbar's import chooser
// (TVLOpenerToolbar; KelmoOpenImportRoute.cpp: files direct, zip, folder and axial folder
// through TImportWizard in a private temporary folder, the DICOM files dialog of par1 par2
// -createstl into <temp>/importedFilesKV40; the analysis and storage copy in
// KelmoOpenImport.cpp, import/); every 7za run through import/SevenZip (listing checked before
// unpacking, exit codes read, fresh archives); deleting series, studies and the database
// (KelmoOpenDelete.cpp, files first, rows only when every file went); the project actions
// (delete with the companions, the ZIP pack with the accepted liability form,
// KelmoOpenProjectPack.cpp) and the series export (ZIP, folder view, KelmoOpenExport.cpp), one
// desktop hook openUrl and the upload page OpenUploadLink; patient CDs (cd/, row below); the
// DICOM archive (archive/: the bar TDicomToolbar from More -> "DICOM archive", Dicom.set of the
// data folder written by the bar's TDCSettingsDialog, findscu/movescu/storescp with argument
// lists, retrieves through the analysis, the wizard and ImportAnalysedFolder, incomplete moves
// reported) and the asset-cloud login (assetcloud/, account in the owner-only assetcloud.ini of
// the data folder); the settings panel (settings/, row below), the language chooser
// (dialogs/TLanguageOpener) and the about dialog (planner/ui/kit/AboutDialog); the toolbar's
// export chooser (its Export button: CD, folder, folder view, ZIP of the current study or
// series) and the 3D and plus menus (its 3D and Fusion buttons: opening with or without the
// sub-series choice, AlwaysFindSubseries, Fusion/Mode, Add Fusion; KelmoOpenSubseries.cpp); a
// project opens after the STL library check of TProjectSTLAssetDownloaderDialog while an
// asset-cloud session is open.

#include "KelmoOpen.h"

#include <QString>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;
class TBrowserSettingsPanel;
class TVLButton;
class TVLOpenerToolbar;

class TKelmoViewImpl : public KelmoOpen {
  Q_OBJECT
 public:
  TKelmoViewImpl(QWidget* parent, int flags);
  ~TKelmoViewImpl() override;

  // Runs once right after the window is first shown: FinishStartupLayout.
  void CompleteFirstShow();
  // Drops the start-up notice, shows the panels, fills the studies table and places the preview's
  // slice slider over the top of the picture.
  void FinishStartupLayout();
  // The command-line create-STL run: the planner writes its surface to `path`.
  void SetCreateStlMode(const QString& path);
  // The STL library dialog over a dark cover of the window's size, run modally.
  void ShowStlLibraryDialog();

  TStudiesTable* StudiesTable() const { return studiesTable; }
  TVLOpenerToolbar* OpenerToolbar() const { return openerToolbar_; }
  void SetTablesEnabled(bool enabled) override;
  QString StatusText() const;
  QLineEdit* SearchLineEdit() const { return ui.searchLineEdit; }
  TVLButton* TimeFilterButton(const QString& key) const;

  // The window's geometry from KelmoOpen.ini ("MainForm/Geometry", "MainForm/GeometryFull"): a
  // saved geometry that does not restore leaves a default one; the full state covers the
  // available area of the window's screen, frameless.
  void ApplyStoredGeometry();
  // The rectangle a window without a usable saved geometry takes.
  QRect DefaultGeometry() const;

  // The logo of the liability info set shown in the settings panel; empty at construction.
  QString liabilityLogoPath;
  // Set for the command-line create-STL run.
  bool createStlMode = false;

  // The one browser window of the process (null outside its interactive life); every part of the
  // program that talks to the browser goes through it.
  static TKelmoViewImpl* Global();
  static void SetGlobal(TKelmoViewImpl* window);

 public slots:
  void searching(const QString& text);
  void setTimeFilter();
  // Empties the search field and clears the studies table's search marks, without a search.
  void clearSearch();

 private:
  void BuildWindow();
  void BuildToolbar();
  void ConnectTables();
  void SetUpFilterButtons();
  void ApplyStoredTimeFilter();

  TVLOpenerToolbar* openerToolbar_ = nullptr;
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

  // ---- barchive ----
 public:
  // Shows the DICOM archive bar (the tables and the preview emptied, Dicom.set read) or hides
  // it (the studies table back on the local database).  (archive/TKelmoViewImplArchive.cpp)
  void showDicomToolbar(bool show);
  // The More menu's "DICOM archive" entry, checked while the bar shows.
  QAction* dicomArchiveAction = nullptr;

 private:
  // Makes the bar (hidden), its More-menu entry and the archive's connections.
  void BuildDicomToolbar();
};
