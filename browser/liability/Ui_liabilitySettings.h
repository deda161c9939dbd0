#pragma once
// The liability form's settings dialog: the doctor and patient names, the master centre (an info
// set of liability.ini), a progress bar and OK and Cancel.

class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class Ui_liabilitySettings {
 public:
  QVBoxLayout* verticalLayout = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label = nullptr;
  QLineEdit* defaultDoctor = nullptr;
  QLabel* label_2 = nullptr;
  QLineEdit* defaultPatient = nullptr;
  QLabel* label_3 = nullptr;
  QComboBox* liabilityCombo = nullptr;
  QProgressBar* progressBar = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // 486 x 222, fixed; OK accepts the dialog and Cancel rejects it.
  void setupUi(QDialog* liabilitySettings);
  void retranslateUi(QDialog* liabilitySettings);
};
