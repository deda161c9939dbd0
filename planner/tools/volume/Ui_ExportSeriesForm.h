#pragma once
// The widgets of the "Export Series" panel (form TExportSeriesWidget, 319 x 160 pixels): the
// three view choices, thickness and spacing entries, the range slider, the progress bar and the
// Create and Cancel buttons, at fixed positions.

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

struct Ui_ExportSeriesForm {
  QRadioButton* rbAxial = nullptr;
  QRadioButton* rbCoronal = nullptr;
  QRadioButton* rbSagittal = nullptr;
  QLabel* label = nullptr;
  QLineEdit* edtThickness = nullptr;
  QLabel* label_2 = nullptr;
  QLineEdit* edtSpacing = nullptr;
  QLabel* label_3 = nullptr;
  QSlider* tbRange = nullptr;
  QProgressBar* progressBar = nullptr;
  QPushButton* createButton = nullptr;
  QPushButton* cancelButton = nullptr;

  void setupUi(QWidget* form);
  void retranslateUi(QWidget* form);
};
