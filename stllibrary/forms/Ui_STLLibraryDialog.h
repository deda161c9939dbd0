#pragma once
// Ui_STLLibraryDialog: the library dialog's form, built on the dialog itself: a title bar
// ("IMPLANT TYPE"), a white line, the search bar, the implant columns (company; type; diameter
// above length), a second white line and the library buttons.  Its four tree holder panels
// (`implantCompPnl`, `implantTypePnl`, `implantPhiPnl`, `implantLenPnl`) stay empty: the dialog
// appends its trees to their layouts.  The form connects, hides and disables nothing.  The root
// keeps a fixed height of 615 (width from 500); texts in the context "STLLibraryDialog".

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class TVLButton;

struct Ui_STLLibraryDialog {
  QGridLayout* gridLayout_2 = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label = nullptr;
  QWidget* widget_10 = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QLabel* label_2 = nullptr;
  QLabel* label_3 = nullptr;
  QWidget* widget_2 = nullptr;
  QHBoxLayout* horizontalLayout_6 = nullptr;
  QHBoxLayout* horizontalLayout_3 = nullptr;
  TVLButton* settingsImpantBtn = nullptr;
  TVLButton* resetButton = nullptr;
  TVLButton* resetHealCapButton = nullptr;
  TVLButton* removeScanAbutmentButton = nullptr;
  TVLButton* importButton = nullptr;
  TVLButton* exportButton = nullptr;
  TVLButton* button_edit_db = nullptr;
  TVLButton* clearBtn = nullptr;
  QSpacerItem* horizontalSpacer = nullptr;
  QWidget* widget_9 = nullptr;
  QHBoxLayout* horizontalLayout_5 = nullptr;
  QHBoxLayout* horizontalLayout_4 = nullptr;
  QWidget* searchWidget = nullptr;
  QHBoxLayout* horizontalLayout_9 = nullptr;
  QHBoxLayout* horizontalLayout_8 = nullptr;
  QLabel* label_4 = nullptr;
  QLineEdit* searchLineedit = nullptr;
  QSpacerItem* horizontalSpacer_2 = nullptr;
  QWidget* widget_7 = nullptr;
  QHBoxLayout* horizontalLayout_10 = nullptr;
  QWidget* companyOut = nullptr;
  QGridLayout* gridLayout_3 = nullptr;
  QWidget* widget = nullptr;
  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QLabel* label_5 = nullptr;
  QWidget* implantCompPnl = nullptr;
  QVBoxLayout* verticalLayout_5 = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QWidget* widget_3 = nullptr;
  QHBoxLayout* horizontalLayout_7 = nullptr;
  QWidget* widget_6 = nullptr;
  QVBoxLayout* verticalLayout_21 = nullptr;
  QVBoxLayout* verticalLayout_20 = nullptr;
  QLabel* label_10 = nullptr;
  QWidget* implantTypePnl = nullptr;
  QVBoxLayout* verticalLayout_23 = nullptr;
  QVBoxLayout* verticalLayout_22 = nullptr;
  QVBoxLayout* verticalLayout_17 = nullptr;
  QWidget* widget_4 = nullptr;
  QVBoxLayout* verticalLayout_19 = nullptr;
  QLabel* label_6 = nullptr;
  QVBoxLayout* verticalLayout_18 = nullptr;
  QWidget* implantPhiPnl = nullptr;
  QVBoxLayout* verticalLayout_12 = nullptr;
  QVBoxLayout* verticalLayout_9 = nullptr;
  QSpacerItem* verticalSpacer = nullptr;
  QLabel* label_9 = nullptr;
  QWidget* implantLenPnl = nullptr;
  QVBoxLayout* verticalLayout_14 = nullptr;
  QVBoxLayout* verticalLayout_11 = nullptr;

  void setupUi(QWidget* form);
  void retranslateUi(QWidget* form);
};
