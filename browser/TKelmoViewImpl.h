#pragma once
// The study browser window, the program's first window.  The constructor opens the global
// settings (through KelmoOpen) and the browser log logOpen.txt and builds the window: a toolbar
// strip with the import buttons; the patient panel (search field, time filter, studies table) above
// the treatment-plan panel (projects table); the preview panel (the series picture with its slice
// slider, the series table) beside them.  It wires the tables to each other and to the window.
//
// Built so far: the tables on the study database, the preview, searching and the time filter, and
// importing a folder or files.  Not built yet: the browser toolbar with its choosers, the settings
// panel, the user login and the translators; the status line names what is missing.

#include "KelmoOpen.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;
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
  QLineEdit* SearchLineEdit() const { return searchLineEdit_; }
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
  QWidget* BuildPatientPanel(QWidget* parent);
  QWidget* BuildProjectsPanel(QWidget* parent);
  QWidget* BuildPreviewPanel(QWidget* parent);
  void ConnectTables();
  void ApplyStoredTimeFilter();

  QWidget* mainPanels_ = nullptr;
  QLabel* startupNotice_ = nullptr;
  QLabel* status_ = nullptr;
  QLineEdit* searchLineEdit_ = nullptr;
  QButtonGroup* timeGroup_ = nullptr;
  QButtonGroup* importTypeGroup_ = nullptr;
  TVLButton* anyTimeFilterBtn_ = nullptr;
  TVLButton* todayFilterBtn_ = nullptr;
  TVLButton* weekFilterBtn_ = nullptr;
  TVLButton* monthFilterBtn_ = nullptr;
};
