#pragma once
// VLImportExporForm: the chooser form, built on a given widget (622 x 305 at most, 620 x 300 at
// least): a title row (the title label, 18 pixels high, beside an 18 x 18 close button) over four
// kit buttons of 300 x 64, two per row (upper left, upper right, lower left, lower right), with
// fixed gaps above, between and below.
//
// A plain form structure: every widget belongs to the form widget through Qt parenthood.
//
// @sa ShowChooserDialog

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QToolButton;
class QWidget;
class TVLButton;

class VLImportExporForm {
 public:
  QGridLayout* gridLayout_2 = nullptr;
  QGridLayout* gridLayout = nullptr;
  QSpacerItem* verticalSpacer = nullptr;
  QSpacerItem* verticalSpacer_2 = nullptr;
  QSpacerItem* horizontalSpacer = nullptr;
  TVLButton* upperLeftBtn = nullptr;
  TVLButton* upperRightBtn = nullptr;
  TVLButton* lowerRightBtn = nullptr;
  TVLButton* lowerLeftBtn = nullptr;
  QSpacerItem* verticalSpacer_3 = nullptr;
  QSpacerItem* verticalSpacer_4 = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QLabel* titleLabel = nullptr;
  QToolButton* closeBtn = nullptr;

  // Creates the children on the widget, lays them out and sets the texts (retranslateUi).
  void setupUi(QWidget* form);
  // The window title "Form", "..." on the four buttons, the title "What do you want to export"
  // and "X" on the close button, each translated.
  void retranslateUi(QWidget* form);
  // The button of a position 0-3 (upper left, upper right, lower left, lower right), else null.
  TVLButton* ButtonAt(int position) const;
};

// The name the chooser's users know the form by.
using Ui_VLImportExporForm = VLImportExporForm;
