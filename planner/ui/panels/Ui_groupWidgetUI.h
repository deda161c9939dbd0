#pragma once
// Ui_groupWidgetUI: the widget tree of the object groups panel, a plain structure of pointers
// (the widgets belong to the panel through Qt parenthood).  setupUi builds it once on the panel:
// the page panel toolBoxPnl, into whose layout the panel puts its page host, over the button
// panel with a caption line and the Hide all / Show all buttons.  retranslateUi sets the texts in
// the context "groupWidgetUI".

class QGridLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class TVLButton;

struct Ui_groupWidgetUI {
  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QWidget* toolBoxPnl = nullptr;
  QVBoxLayout* verticalLayout_4 = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QWidget* buttonPnl = nullptr;
  QGridLayout* gridLayout_2 = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label = nullptr;
  QSpacerItem* verticalSpacer = nullptr;
  TVLButton* hideAllBtn = nullptr;
  TVLButton* showAllBtn = nullptr;

  void setupUi(QWidget* groupWidgetUI);
  void retranslateUi(QWidget* groupWidgetUI);
};
