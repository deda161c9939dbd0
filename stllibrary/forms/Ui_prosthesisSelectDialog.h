#pragma once
// Ui_prosthesisSelectDialog: the small prosthesis dialog of the planner's library dialog: a name,
// a height and a file choice ("Select filename" with the chosen path beside it), OK and Cancel.
// Texts in the context "prosthesisSelectDialog".

class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

struct Ui_prosthesisSelectDialog {
  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QFormLayout* formLayout = nullptr;
  QLabel* label_2 = nullptr;
  QLineEdit* prosthesisName = nullptr;
  QLabel* label = nullptr;
  QDoubleSpinBox* heightSpin = nullptr;
  QPushButton* pushButton = nullptr;
  QLabel* filenameLabel = nullptr;
  QSpacerItem* verticalSpacer = nullptr;
  QDialogButtonBox* buttonBox = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};
