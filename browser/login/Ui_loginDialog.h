#pragma once
// The start-up login form: the user name and password fields with OK and Cancel, built on a
// dialog.  The first-user dialog uses the same form with its own title and explanation.

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class Ui_loginDialog {
 public:
  QGridLayout* gridLayout = nullptr;
  QLabel* explainLabel = nullptr;
  QLabel* label = nullptr;
  QLineEdit* unameEdit = nullptr;
  QLabel* label_3 = nullptr;
  QLineEdit* passwdEdit = nullptr;
  QHBoxLayout* buttonLayout = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // 377 x 300; OK accepts the dialog, Cancel rejects it; then the texts.
  void setupUi(QDialog* loginDialog);
  void retranslateUi(QDialog* loginDialog);
};
