#pragma once
// The browser window's fixed widget tree: the toolbar strip, the patient panel (search field,
// time and import-type filter buttons, the studies table's holder) above the treatment-plan panel
// (the projects table's holder), and the preview panel (the picture, the series table's holder)
// beside them.  Plain non-owning pointers: every widget belongs to its parent and through it to
// the window; the two button groups belong to the window.
//
// The holders (`horizontalLayout_7`, `studiesHolderLayout`, `projectsHolderLayout`,
// `seriesHolderLayout`, `verticalLayout_14`) are left empty: the window that uses the form puts the
// toolbar and the three tables into them.  The form connects no signal of its own.

#include <QtCore/QCoreApplication>

class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class TScrollVLLabel;
class TVLButton;

class Ui_KelmoOpenClass {
 public:
  QWidget* centralWidget = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QWidget* widget = nullptr;
  QHBoxLayout* horizontalLayout_3 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QWidget* toolbarWidget = nullptr;
  QHBoxLayout* horizontalLayout_8 = nullptr;
  QHBoxLayout* horizontalLayout_7 = nullptr;
  QWidget* expanderWidget = nullptr;
  QWidget* mainContentWidget = nullptr;
  QGridLayout* gridLayout_4 = nullptr;
  QGridLayout* gridLayout_3 = nullptr;
  // Preview panel.
  QWidget* widget_10 = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QVBoxLayout* verticalLayout_5 = nullptr;
  QVBoxLayout* verticalLayout_12 = nullptr;
  QLabel* label = nullptr;
  QLabel* label_9 = nullptr;
  TScrollVLLabel* imgLbl = nullptr;
  QVBoxLayout* verticalLayout_6 = nullptr;
  QWidget* widget_4 = nullptr;
  QVBoxLayout* verticalLayout_13 = nullptr;
  QVBoxLayout* verticalLayout_10 = nullptr;
  QVBoxLayout* verticalLayout_14 = nullptr;
  QVBoxLayout* seriesHolderLayout = nullptr;
  QSpacerItem* verticalSpacer_2 = nullptr;
  QSpacerItem* verticalSpacer = nullptr;
  // Treatment-plan panel.
  QWidget* widget_9 = nullptr;
  QHBoxLayout* horizontalLayout_11 = nullptr;
  QVBoxLayout* verticalLayout_4 = nullptr;
  QWidget* widget_6 = nullptr;
  QVBoxLayout* verticalLayout_15 = nullptr;
  QVBoxLayout* verticalLayout_7 = nullptr;
  QWidget* widget_8 = nullptr;
  QVBoxLayout* verticalLayout_11 = nullptr;
  QVBoxLayout* verticalLayout_9 = nullptr;
  QVBoxLayout* verticalLayout_8 = nullptr;
  QLabel* label_4 = nullptr;
  QLabel* label_8 = nullptr;
  QVBoxLayout* projectsHolderLayout = nullptr;
  QSpacerItem* verticalSpacer_3 = nullptr;
  // Patient panel.
  QWidget* widget_2 = nullptr;
  QHBoxLayout* horizontalLayout_9 = nullptr;
  QVBoxLayout* verticalLayout_2 = nullptr;
  QHBoxLayout* horizontalLayout_6 = nullptr;
  QLabel* label_5 = nullptr;
  QSpacerItem* horizontalSpacer_3 = nullptr;
  QSpacerItem* horizontalSpacer_4 = nullptr;
  QLabel* label_6 = nullptr;
  QWidget* widget_3 = nullptr;
  QGridLayout* gridLayout_2 = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label_2 = nullptr;
  QLabel* label_10 = nullptr;
  QLineEdit* searchLineEdit = nullptr;
  QWidget* widget_7 = nullptr;
  QHBoxLayout* horizontalLayout_5 = nullptr;
  QHBoxLayout* horizontalLayout_4 = nullptr;
  TVLButton* anyTimeFilterBtn = nullptr;
  TVLButton* todayFilterBtn = nullptr;
  TVLButton* weekFilterBtn = nullptr;
  TVLButton* monthFilterBtn = nullptr;
  QSpacerItem* horizontalSpacer_2 = nullptr;
  TVLButton* allImportTypeFilterBtn = nullptr;
  TVLButton* importedImportTypeFilterBtn = nullptr;
  TVLButton* localImportTypeFilterBtn = nullptr;
  TVLButton* cloudImportTypeFilterBtn = nullptr;
  QSpacerItem* horizontalSpacer = nullptr;
  QLabel* label_3 = nullptr;
  QWidget* studiesHolderWidget = nullptr;
  QHBoxLayout* horizontalLayout_13 = nullptr;
  QHBoxLayout* studiesHolderLayout = nullptr;
  QSpacerItem* horizontalSpacer_5 = nullptr;
  QButtonGroup* buttonGroup_2 = nullptr;
  QButtonGroup* buttonGroup = nullptr;

  void setupUi(QMainWindow* window);
  void retranslateUi(QMainWindow* window);

 private:
  void SetupPreviewPanel();
  void SetupTreatmentPlanPanel();
  void SetupPatientPanel(QMainWindow* window);
};
