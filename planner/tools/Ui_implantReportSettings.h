#pragma once
// Ui_implantReportSettings: the implant report settings form, built once on the main toolbar's
// report dialog.  So far it holds what the toolbar wires at construction: the logo picture with
// its change button, OK, Cancel and "Save as Defaults".
//
// A plain form structure; the widgets belong to the dialog through Qt parenthood.

class QDialog;
class QLabel;
class QPushButton;

struct Ui_implantReportSettings {
  QLabel* logoLabel = nullptr;
  QPushButton* changeLogoBtn = nullptr;
  QPushButton* saveDefaultsBtn = nullptr;
  QPushButton* okBtn = nullptr;
  QPushButton* cancelBtn = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};
