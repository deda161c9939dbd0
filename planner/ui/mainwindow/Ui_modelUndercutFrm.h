#pragma once
// Ui_modelUndercutFrm: the side panel of the block-out step of the guide and tray wizards: the
// scan choice, the insertion direction from the view, five placeholder panels for the block-out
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

struct Ui_modelUndercutFrm {
  QVBoxLayout* verticalLayout = nullptr;
  QWidget* modelUndercutPnl = nullptr;
  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label_79 = nullptr;
  QLabel* label_4 = nullptr;
  QLabel* label_23 = nullptr;
  QSpacerItem* verticalSpacer_2 = nullptr;
  QVBoxLayout* verticalLayout_4 = nullptr;
  TVLButton* btnSelectGuideSource = nullptr;
  QVBoxLayout* verticalLayout_5 = nullptr;
  QGridLayout* gridLayout_2 = nullptr;
  QLabel* label_69 = nullptr;
  QToolButton* toolButton_8 = nullptr;
  QLabel* label_70 = nullptr;
  QVBoxLayout* verticalLayout_6 = nullptr;
  TVLButton* insertDirectionFromViewBtn = nullptr;
  QGridLayout* gridLayout_3 = nullptr;
  QLabel* label = nullptr;
  QLabel* label_3 = nullptr;
  QLabel* label_2 = nullptr;
  QGridLayout* gridLayout_4 = nullptr;
  QWidget* bottomSideOffsetPnl = nullptr;
  QWidget* bottomSideAnglePnl = nullptr;
  QWidget* bottomSideUppercutsPnl = nullptr;
  QWidget* biteSplintBottomSmoothingPnl = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QWidget* biteSplintMillingDiamPnl = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  TVLButton* modelUndercutCancelBtn = nullptr;
  TVLButton* modelUndercutApplyBtn = nullptr;
  QSpacerItem* verticalSpacer = nullptr;

  void setupUi(QWidget* host);
  void retranslateUi(QWidget* host);
};
