#pragma once
// The sleeve panel's form of the implant layouts: a plain widget tree built into a host widget.
// So far the least form: the option check box the layout manager reads.

class QCheckBox;
class QVBoxLayout;
class QWidget;

struct Ui_guideToolsForm {
  QVBoxLayout* verticalLayout_2 = nullptr;
  QCheckBox* optionCheckBox = nullptr;

  void setupUi(QWidget* form);
  void retranslateUi(QWidget* form);
};
