#pragma once
// The form of the import wizard ("Import Wizard"): a heading, the studies, series and projects
// holders with the preview column beside them, the note on rows that already exist, and the
// Import and Cancel buttons.  The tables themselves are placed into the holder layouts by the
// wizard.  Non-owning pointers: the widgets belong to the dialog the form is built on.

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSlider;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class TVLButton;

class Ui_ImportWizard {
 public:
  QVBoxLayout* verticalLayout = nullptr;
  QLabel* mainLabel = nullptr;
  QGridLayout* gridLayout = nullptr;
  QHBoxLayout* studiesLayout = nullptr;
  QHBoxLayout* seriesLayout = nullptr;
  QVBoxLayout* projectsLayout = nullptr;
  QWidget* previewWidget = nullptr;
  QVBoxLayout* verticalLayout_4 = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QLabel* label_2 = nullptr;
  QSlider* slider = nullptr;
  QLabel* imgLbl = nullptr;
  QLabel* duplicatesLbl = nullptr;
  QHBoxLayout* hboxLayout = nullptr;
  QSpacerItem* spacerItem = nullptr;
  TVLButton* okButton = nullptr;
  TVLButton* cancelButton = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};
