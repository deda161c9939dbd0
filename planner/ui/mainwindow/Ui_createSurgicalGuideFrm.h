#pragma once
// Ui_createSurgicalGuideFrm: the side panel of the guide-drawing step (also the tray's): the title,
// the outline's clear and draw buttons, the parameter heading, six placeholder panels for the
// slider rows the main window puts in, and the delete and apply buttons.
// A plain form structure: one pointer per widget, layout and spacer, none owning (widgets belong to
// their Qt parents, layouts to what they are installed in).  The form connects nothing and sets no
// state; the main window dresses and wires the widgets.

#include "TVLButton.h"

#include <QLabel>
#include <QToolButton>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

struct Ui_createSurgicalGuideFrm {
  QVBoxLayout* verticalLayout = nullptr;
  QWidget* modelBitesplintPnl = nullptr;
  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label_89 = nullptr;
  QToolButton* toolButton_2 = nullptr;
  QLabel* label_25 = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  TVLButton* modelBiteCancelBiteMargin = nullptr;
  TVLButton* modelBiteSelectBiteMargin = nullptr;
  QVBoxLayout* verticalLayout_4 = nullptr;
  QLabel* label_88 = nullptr;
  QLabel* label_90 = nullptr;
  QGridLayout* gridLayout_2 = nullptr;
  QWidget* biteSplintSmoothingPnl = nullptr;
  QWidget* biteSplintOcclThickPnl = nullptr;
  QWidget* biteSplintPeriThickPnl = nullptr;
  QWidget* sleeveOffsetPnl = nullptr;
  QWidget* implantSleeveSupportPnl = nullptr;
  QWidget* pinSleeveSupportPnl = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  TVLButton* modelBitesplintCancelBtn = nullptr;
  TVLButton* modelBitesplintApplyBtn = nullptr;
  QSpacerItem* verticalSpacer = nullptr;

  void setupUi(QWidget* host);
  void retranslateUi(QWidget* host);
};
