#pragma once
// TImportObjectProperties: asks what kind of object an imported surface scan is ("Anatomy data
// for surgical guide", "Setup/Waxup", "Soft tissue", "Intraoral scan", "Free Scan Data", "Face
// Scan") on a frameless dialog over the dimmed main window.  Apply or a double-click on a row
// answers; Escape dismisses.  The dialog runs through TModalRunner, so tests and batch runs answer
// it.  ScanNameFromFile names a scan from its file name and asks only when the name says nothing.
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

  // The name and object code of a scan from its file: "UpperJaw" or "LowerJaw" in the name give
  // that name and code 29, "-Face-" "Face Scan" and 33 (case-sensitive); any other file asks
  // the kind (29 for anatomy data, else 33), and "Object" with 33 when the question is dismissed.
  static QString ScanNameFromFile(const QString& file, int& objectCode);
};
