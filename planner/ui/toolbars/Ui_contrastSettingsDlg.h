#pragma once
// Ui_contrastSettingsDlg: the window/level preset editor's form ("Contrast Settings"), built once
// on the main toolbar's preset dialog: the preset table contrastsTree and the buttons New, Delete
// and Close (Close rejects the dialog).
//
// A plain form structure; the widgets belong to the dialog through Qt parenthood.

class QDialog;
class QPushButton;
class TTreeWidget;

struct Ui_contrastSettingsDlg {
  TTreeWidget* contrastsTree = nullptr;
  QPushButton* addContrast = nullptr;
  QPushButton* deleteContrast = nullptr;
  QPushButton* closeButton = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};
