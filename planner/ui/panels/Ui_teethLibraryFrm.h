#pragma once
// The teeth-library panel's form (layout 31): a plain widget tree built into a host widget.  So far
// the least form: its title and the area the library's teeth go into.

class QLabel;
class QVBoxLayout;
class QWidget;

struct Ui_teethLibraryFrm {
  QVBoxLayout* verticalLayout = nullptr;
  QLabel* titleLbl = nullptr;
  QWidget* teethPnl = nullptr;

  void setupUi(QWidget* form);
  void retranslateUi(QWidget* form);
};
