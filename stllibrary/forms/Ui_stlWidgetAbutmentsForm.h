#pragma once
// Ui_stlWidgetAbutmentsForm: the abutment panel's form, built on a plain host widget: its own
// title bar ("PROTHETIC TYPE" and a small close button), the abutment search bar, nine captioned
// panels (eight empty tree holders and the preview holder `previewPnl`) and the button bar with
// Cancel and Apply.  The host keeps a fixed height of 615; texts in the context
// "stlWidgetAbutmentsForm".  The form connects, hides and sets no icons: the dialogs do.

#include "LibraryFormParts.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class TVLButton;

struct Ui_stlWidgetAbutmentsForm {
  QGridLayout* gridLayout_2 = nullptr;
  QGridLayout* gridLayout = nullptr;
  QWidget* widget_9 = nullptr;
  QWidget* searchWidget = nullptr;
  QLabel* label_12 = nullptr;
  QLineEdit* searchAbutmentLineedit = nullptr;
  QWidget* widget_7 = nullptr;
  QGridLayout* gridLayout_4 = nullptr;
  QWidget* abutmentCompOut = nullptr;
  QWidget* widget_3 = nullptr;
  QWidget* widget = nullptr;
  QWidget* abutmentCompanyPnl = nullptr;
  QWidget* widget_4 = nullptr;
  QWidget* abutmentTypePnl = nullptr;
  QWidget* widget_6 = nullptr;
  QWidget* abutmentSizeOuter = nullptr;
  QWidget* abutmentSizePnl = nullptr;
  QWidget* secondAbutOuter = nullptr;
  QWidget* secondAbutPnl = nullptr;
  QWidget* widget_16 = nullptr;
  QWidget* widget_15 = nullptr;
  QWidget* primaryScanAbutmentPnl = nullptr;
  QWidget* widget_14 = nullptr;
  QWidget* secondScanAbutlPnl = nullptr;
  QWidget* widget_11 = nullptr;
  QWidget* widget_8 = nullptr;
  QWidget* analogueCompanyPanel = nullptr;
  QWidget* widget_13 = nullptr;
  QWidget* analoguePnl = nullptr;
  QWidget* widget_5 = nullptr;
  QLabel* label_7 = nullptr;
  QWidget* previewPnl = nullptr;
  QLabel* label = nullptr;
  QWidget* widget_10 = nullptr;
  QLabel* label_2 = nullptr;
  TVLButton* upperCloseBtn = nullptr;
  QLabel* label_3 = nullptr;
  QWidget* widget_2 = nullptr;
  TVLButton* settingsAbutmentBtn = nullptr;
  TVLButton* removeHealingCapBtn = nullptr;
  TVLButton* removeImplantAnalogueBtn = nullptr;
  TVLButton* prosthesisEditBtn = nullptr;
  QCheckBox* allAbutmentsCheckBox = nullptr;
  QSpacerItem* horizontalSpacer = nullptr;
  QSpacerItem* horizontalSpacer_2 = nullptr;
  TVLButton* cancelBtn = nullptr;
  TVLButton* applyBtn = nullptr;
  // The eight tree panels in the order of their holders above (captions label_5, label_4,
  // label_10, label_13, label_11, label_6, label_8, label_9).
  vl::stlforms::CaptionedPanel panels[8];

  void setupUi(QWidget* host);
  void retranslateUi(QWidget* host);
};
