#pragma once
// TSelectMatchingDialog: asks what to do with a scan entering the registration step when an
// earlier matching could apply: rematch it, use the last matching (only when one was made), select
// another object to match with (only when there are several scans) or keep it where it was
// imported.  It stands on the chooser form, frameless over the dimmed main window, and runs
// through TModalRunner, so tests and batch runs answer it without a window.
//
// TSelectMatchingDialog: the registration step's four-way question (rematch, last matching,
// object choice, original position) on the chooser form over the dimmed window (ChooseAction);
// each choice runs the registration's own action (the last matching on a fresh import and the
// wizard's Next, the object choice armed, the original position, Back).
//
// @warning GUI thread only.

#include "VLImportExporForm.h"

#include <QDialog>

class QAbstractButton;

class TSelectMatchingDialog : public QDialog {
  Q_OBJECT

 public:
  enum Choice { kRematch = 0, kUseLastMatching = 1, kSelectObject = 2, kUseOriginalPosition = 3, kClosed = 4 };

  explicit TSelectMatchingDialog(QWidget* parent = nullptr);

  // The modal choice: kRematch .. kUseOriginalPosition for the buttons, kClosed when the dialog
  // was closed any other way (the close button, Escape).  A choice not offered cannot be made.
  int ChooseAction(bool lastMatchingAvailable, bool selectObjectAvailable);
  // The same on a dialog over the main window.
  static int Choose(bool lastMatchingPossible, bool selectPossible);

  // The button of a choice (0 to 3), for the runners that answer the dialog.
  QAbstractButton* Button(int choice) const;
  QAbstractButton* CloseButton() const;
  int Result() const { return choice_; }

 private:
  VLImportExporForm form_;
  int choice_ = kClosed;
};
