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

#include "KelmoOpen.h"

#include <QString>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;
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
  // The settings panel (More, "Settings").
  void showSettings();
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
};
