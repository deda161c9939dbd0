#pragma once
// Ui_matchingWizardFrm: the registration (matching) form on its host widget: best fit, fit points
// (and its export variant, hidden), the two marker deletions, stepping between the scan files,
// the last matching for this or all objects, the original position, the choice of an object to
// match with, matching an existing object again, and the host of the point-diameter slider.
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
  TVLButton* btnSpecialRegister = nullptr;
  TVLButton* btnNextObject = nullptr;
  TVLButton* btnPreviousObject = nullptr;
  TVLButton* btnUseLastMatchingAll = nullptr;
  TVLButton* btnUseOriginalPosition = nullptr;
  TVLButton* btnRematch = nullptr;
  // Holds the point-diameter slider, which the main window makes.
  QWidget* matchingDiameterSettingsPnl = nullptr;

  void setupUi(QWidget* host);
  void retranslateUi(QWidget* host);
};
