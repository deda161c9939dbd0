#pragma once
// chooser form of the kit once merged
//
// Ui_VLImportExporForm: the chooser form, built on a given widget: a title label, a close button
// and four large choice buttons in two rows (upper left and right, lower left and right).
// A plain form structure; the widgets belong to the host through Qt parenthood.

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TVLButton;

struct Ui_VLImportExporForm {
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* titleLayout = nullptr;
  QLabel* titleLabel = nullptr;
  QToolButton* closeBtn = nullptr;
  QGridLayout* buttonsLayout = nullptr;
  TVLButton* upperLeftBtn = nullptr;
  TVLButton* upperRightBtn = nullptr;
  TVLButton* lowerLeftBtn = nullptr;
  TVLButton* lowerRightBtn = nullptr;

  void setupUi(QWidget* host);
  void retranslateUi(QWidget* host);
};
