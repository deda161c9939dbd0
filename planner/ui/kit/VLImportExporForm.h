#pragma once
// VLImportExporForm: the chooser form, built on a given widget: a title label (18 pixels high)
// beside an 18 x 18 close button, and four kit buttons of 300 x 64, two per row (upper left,
// upper right, lower left, lower right).  The form is at least 620 x 300.
//
// @sa ShowChooserDialog

class QLabel;
class QToolButton;
class QWidget;
class TVLButton;

class VLImportExporForm {
 public:
  QLabel* titleLabel = nullptr;
  QToolButton* closeBtn = nullptr;
  TVLButton* upperLeftBtn = nullptr;
  TVLButton* upperRightBtn = nullptr;
  TVLButton* lowerLeftBtn = nullptr;
  TVLButton* lowerRightBtn = nullptr;

  // Creates the children on the widget and lays them out.
  void setupUi(QWidget* form);
  // The button of a position 0-3 (upper left, upper right, lower left, lower right), else null.
  TVLButton* ButtonAt(int position) const;
};
