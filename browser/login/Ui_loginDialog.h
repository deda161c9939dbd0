#pragma once
// The start-up login form: the user name and password fields with OK and Cancel, at fixed places
// on a 377 x 300 dialog of fixed size.  The first-user dialog uses the same form with its own
// title and explanation.  The structure owns nothing: the widgets belong to the dialog.
//
// Ui_loginDialog, Ui_userInfoDlg: the login form at its fixed places (user name and password
// fields, OK and Cancel, its texts), and the user-info form (no caller yet) that the optional
// start-up login (TKelmoViewImplLogin.cpp, user file UserFile.h) and the first-user dialog are
// built on.

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QWidget;

class Ui_loginDialog {
 public:
  QWidget* layoutWidget = nullptr;
  QHBoxLayout* hboxLayout = nullptr;
  QSpacerItem* spacerItem = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QLabel* label = nullptr;
  QLabel* explainLabel = nullptr;
  QLabel* label_3 = nullptr;
  QLineEdit* unameEdit = nullptr;
  QLineEdit* passwdEdit = nullptr;

  // Builds the form, sets its texts; OK accepts the dialog, Cancel rejects it.
  void setupUi(QDialog* loginDialog);
  // The title and the five texts, in the translation context "loginDialog".
  void retranslateUi(QDialog* loginDialog);
};
