#pragma once
// TNerveDeleteDlg: the question asked before a drawn nerve canal of one side is thrown away and
// that side starts afresh: "Do you want to cancel the left (right) nerve?" with "No" and "Yes",
// a frameless dark dialog over a dimmed main window.  Only "Yes" agrees; "No", the "X" and
// Escape all refuse.  The dialog runs through TModalRunner, so tests and batch runs answer it.
//
// GUI thread only; created on the caller's stack for one question.

#include "TStyleDialog.h"

class QDialog;
class QLabel;
class QToolButton;
class TVLButton;

// The form "nerveDeleteFrm", set up on the dialog: the question, the "X" and the two buttons.
class TNerveDeleteForm {
 public:
  QLabel* label = nullptr;
  QToolButton* closeBtn = nullptr;
  TVLButton* cancelButton = nullptr;
  TVLButton* okButton = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class TNerveDeleteDlg : public TStyleDialog {
  Q_OBJECT
 public:
  using TStyleDialog::TStyleDialog;

  // Asks about the right nerve (right true) or the left one; true only for "Yes".
  bool ShowNerveDeleteDialog(bool right);
};
