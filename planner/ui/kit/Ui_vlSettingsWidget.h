#pragma once
// Ui_vlSettingsWidget: the widget tree of a settings slider row, a plain structure of pointers
// (the widgets belong to the row through Qt parenthood).  setupUi builds it once on the row;
// retranslateUi sets the form's texts in the context "vlSettingsWidget".

#include <QString>

class QGridLayout;
class QLineEdit;
class QWidget;
class TClickLabel;
class TClickSlider;

struct Ui_vlSettingsWidget {
  QGridLayout* gridLayout_2 = nullptr;
  QGridLayout* gridLayout = nullptr;
  TClickLabel* settingName = nullptr;
  TClickSlider* settingsSlider = nullptr;
  QLineEdit* settingValue = nullptr;
  TClickLabel* unitLabel = nullptr;

  void setupUi(QWidget* row);
  void retranslateUi(QWidget* row);

  // The row's style sheet (caption, unit label and slider rules) and the value field's.
  static QString RowStyleSheet();
  static QString ValueFieldStyleSheet();
};
