#pragma once
// The study browser window, the program's first window.  The constructor opens the global
// settings (through KelmoOpen) and the browser log logOpen.txt and builds the window: a header, the
// studies table and a status line.
//
// Built so far: the window in the program's dark theme with an empty studies table.  Not built yet:
// the XML study database (the table stays empty), the series and projects tables, the toolbar,
// the translators and the user login; the status line names what is missing.

#include "KelmoOpen.h"

class QLabel;
class QTableWidget;
class QWidget;

class TKelmoViewImpl : public KelmoOpen {
  Q_OBJECT
 public:
  TKelmoViewImpl(QWidget* parent, int flags);
  ~TKelmoViewImpl() override;

  // Runs once right after the window is first shown: drops the start-up notice, shows the studies
  // panel and fills the studies table.
  void CompleteFirstShow();

  QTableWidget* StudiesTable() const { return studiesTable_; }
  // The studies table (the series and projects tables are not built yet).
  void SetTablesEnabled(bool enabled) override;
  QString StatusText() const;

  // The one browser window of the process (null outside its interactive life); every part of the
  // program that talks to the browser goes through it.
  static TKelmoViewImpl* Global();
  static void SetGlobal(TKelmoViewImpl* window);

 private:
  void BuildWindow();
  void FillStudiesTable();

  QWidget* studiesPanel_ = nullptr;
  QLabel* startupNotice_ = nullptr;
  QTableWidget* studiesTable_ = nullptr;
  QLabel* status_ = nullptr;
};
