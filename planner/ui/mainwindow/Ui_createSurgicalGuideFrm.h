#pragma once
// Ui_createSurgicalGuideFrm: the surgical-guide form on its host widget: the guide panel with its setting panels (empty so far) and its buttons.
// A plain form structure; the widgets belong to the host through Qt parenthood.  The first widget
// fills the host; the others are its children, one below the other.

#include "TVLButton.h"

#include <QLabel>
#include <QWidget>

class QVBoxLayout;

struct Ui_createSurgicalGuideFrm {
  QVBoxLayout* hostLayout = nullptr;
  QVBoxLayout* panelLayout = nullptr;
  QWidget* modelBitesplintPnl = nullptr;
  QWidget* biteSplintOcclThickPnl = nullptr;
  QWidget* biteSplintPeriThickPnl = nullptr;
  QWidget* biteSplintSmoothingPnl = nullptr;
  QWidget* biteSplintMillingDiamPnl = nullptr;
  TVLButton* btnSelectGuideSource = nullptr;
  TVLButton* insertDirectionFromViewBtn = nullptr;
  TVLButton* modelBitesplintApplyBtn = nullptr;
  TVLButton* modelBitesplintCancelBtn = nullptr;

  void setupUi(QWidget* host);
  void retranslateUi(QWidget* host);
};
