#pragma once
// The user-info form: title, first and last name, e-mail address, postal address, country and
// telephone number, with OK and Cancel, laid out on a 400 x 243 dialog.  The form checks nothing;
// its caller fills the edits and reads them back after an accepted run.  The structure owns
// nothing: the widgets belong to the dialog.

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

class Ui_userInfoDlg {
 public:
  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label = nullptr;
  QLabel* label_2 = nullptr;
  QLabel* label_3 = nullptr;
  QLabel* label_4 = nullptr;
  QLabel* label_6 = nullptr;
  QLabel* label_7 = nullptr;
  QLineEdit* titleEdit = nullptr;
  QLineEdit* firstNameEdit = nullptr;
  QLineEdit* lastNameEdit = nullptr;
  QLineEdit* addressEdit = nullptr;
  QLineEdit* countryEdit = nullptr;
  QLineEdit* telephoneEdit = nullptr;
  QLineEdit* emailEdit = nullptr;
  QLabel* label_8 = nullptr;
  QSpacerItem* verticalSpacer = nullptr;
  QHBoxLayout* hboxLayout = nullptr;
  QSpacerItem* spacerItem = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // Builds the form, sets its texts; OK accepts the dialog, Cancel rejects it.
  void setupUi(QDialog* userInfoDlg);
  // The title, the seven label texts and the two button texts, in the context "userInfoDlg".
  void retranslateUi(QDialog* userInfoDlg);
};
