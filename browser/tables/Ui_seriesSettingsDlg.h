#pragma once
// The form of the series edit dialog ("Edit DICOM Series"): five line edits for the descriptive
// attributes of one series, with OK and Cancel.  Built anew on a fresh dialog for every edit.

class QDialog;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class Ui_seriesSettingsDlg {
 public:
  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QFormLayout* formLayout = nullptr;
  QLabel* label = nullptr;
  QLineEdit* descriptionTxt = nullptr;
  QLabel* label_3 = nullptr;
  QLineEdit* commentTxt = nullptr;
  QLabel* label_2 = nullptr;
  QLineEdit* modalityTxt = nullptr;
  QLabel* label_5 = nullptr;
  QLineEdit* bpExamTxt = nullptr;
  QLabel* label_6 = nullptr;
  QLineEdit* protocolTxt = nullptr;
  QHBoxLayout* buttonRow = nullptr;  // "_2"
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};
