#pragma once
// Ui_matchingWizardFrm: the registration (matching) form on its host widget: best fit, fit points,
// the two marker deletions, the last matching and the choice of an object to match with.
// A plain form structure; the widgets belong to the host through Qt parenthood.  The first widget
// fills the host; the others are its children, one below the other.

#include "TVLButton.h"

#include <QLabel>
#include <QWidget>

class QVBoxLayout;

struct Ui_matchingWizardFrm {
  QVBoxLayout* hostLayout = nullptr;
  QVBoxLayout* panelLayout = nullptr;
  QWidget* matchingPnl = nullptr;
  TVLButton* bestFitBtn = nullptr;
  TVLButton* btnRegisterPoints = nullptr;
  TVLButton* btnDeleteMarkerLeft = nullptr;
  TVLButton* btnDeleteMarkerRight = nullptr;
  TVLButton* btnUseLastMatching = nullptr;
  // Checked: a click on an object in the 3D view takes that object's matching.
  TVLButton* btnSelectObjectForTransformation = nullptr;

  void setupUi(QWidget* host);
  void retranslateUi(QWidget* host);
};
