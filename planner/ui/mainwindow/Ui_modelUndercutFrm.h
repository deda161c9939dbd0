#pragma once
// Ui_modelUndercutFrm: the undercut (block-out) form on its host widget: the undercut panel and its buttons.
// A plain form structure; the widgets belong to the host through Qt parenthood.  The first widget
// fills the host; the others are its children, one below the other.

#include "TVLButton.h"

#include <QLabel>
#include <QWidget>

class QVBoxLayout;

struct Ui_modelUndercutFrm {
  QVBoxLayout* hostLayout = nullptr;
  QVBoxLayout* panelLayout = nullptr;
  QWidget* modelUndercutPnl = nullptr;
  TVLButton* modelUndercutApplyBtn = nullptr;
  TVLButton* modelUndercutCancelBtn = nullptr;

  void setupUi(QWidget* host);
  void retranslateUi(QWidget* host);
};
