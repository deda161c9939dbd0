#pragma once
// The language chooser's form: a heading with an orange rule, the language list, a white rule
// and the Cancel and Apply buttons.

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class TVLButton;

class Ui_languageSelectForm {
 public:
  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label = nullptr;
  QLabel* label_2 = nullptr;
  QListWidget* listWidget = nullptr;
  QSpacerItem* verticalSpacer_2 = nullptr;
  QLabel* label_3 = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  TVLButton* cancelBtn = nullptr;
  TVLButton* applyBtn = nullptr;
  QSpacerItem* verticalSpacer = nullptr;

  void setupUi(QWidget* languageSelectForm);
  void retranslateUi(QWidget* languageSelectForm);
};
