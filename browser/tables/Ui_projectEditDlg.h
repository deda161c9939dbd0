#pragma once
// The form of the project edit dialog ("Treatment Plan Edit"): the project's name and its
// description, with OK and Cancel.

class QDialog;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class Ui_projectEditDlg {
 public:
  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QFormLayout* formLayout = nullptr;
  QLabel* label_2 = nullptr;
  QLineEdit* projectNameEdit = nullptr;
  QLabel* label = nullptr;
  QLineEdit* desctiptionEdit = nullptr;  // the form's own spelling
  QHBoxLayout* hboxLayout = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};
