#pragma once
// TImportObjectProperties: asks what kind of object an imported surface scan is ("Anatomy data
// for surgical guide", "Setup/Waxup", "Soft tissue", "Intraoral scan", "Free Scan Data", "Face
// Scan") on a frameless dialog over the dimmed main window.  Apply or a double-click on a row
// answers; Escape dismisses.  The dialog runs through TModalRunner, so tests and batch runs answer
// it.  TLayoutManager::ScanNameFromFile asks it for scans whose file name says nothing.
//
// GUI thread only; a stack object with no state of its own.

#include "TStyleDialog.h"

#include <QString>

class QDialog;
class QListWidget;
class QToolButton;
class TVLButton;

// The form "importObjectDlg", set up on the dialog.
class TImportObjectForm {
 public:
  QListWidget* listWidget = nullptr;
  TVLButton* okButton = nullptr;
  TVLButton* cancelButton = nullptr;
  QToolButton* closeBtn = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class TImportObjectProperties : public TStyleDialog {
  Q_OBJECT
 public:
  using TStyleDialog::TStyleDialog;

  // True when the user applied a choice: the kind is then the chosen row's text and the flag 0
  // (ImportObjectProperties/MaintainFileRefSystem is written as 0).  Otherwise both are left.
  bool ShowImportObjectDialog(QString& kind, int& maintainFileReference);

  // The text of a kind of the list (row 0 to 5), as the dialog shows it; empty for other rows.
  static QString KindText(int row);
};
