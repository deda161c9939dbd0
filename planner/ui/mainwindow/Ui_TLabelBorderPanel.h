#pragma once
// Ui_TLabelBorderPanel: the label-border form: a framed panel with its title label (the view titles of the wizard pages).
// A plain form structure; the widgets belong to the host through Qt parenthood.  The first widget
// fills the host; the others are its children, one below the other.

#include "TVLButton.h"

#include <QLabel>
#include <QWidget>

class QVBoxLayout;

struct Ui_TLabelBorderPanel {
  QVBoxLayout* hostLayout = nullptr;
  QVBoxLayout* panelLayout = nullptr;
  QWidget* labelBorderPnl = nullptr;
  QLabel* title = nullptr;

  void setupUi(QWidget* host);
  void retranslateUi(QWidget* host);
};
