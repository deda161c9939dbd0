#pragma once
// Ui_matchingWizardFrm: the side panel of the scan registration (matching) layout.  Top to bottom:
// the title with its instruction text; the two marker deletions (left and right view); fit points
// and best fit; the host of the point-diameter row (the area best fit uses around each point);
// stepping between the scan files; the last matching for this or all objects; rematching, taking
// another object's transformation and keeping the original position; and a hidden export variant
// of fit points.
// A plain form structure with one pointer per widget, layout and spacer, named by the object name;
// nothing is owned here: widgets belong to their Qt parents, layouts to the widget or layout they
// are installed in, spacers to their layouts.  The form connects nothing; the main window gives
// the buttons their run-time texts, icons and slots.

#include "TVLButton.h"

#include <QLabel>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

struct Ui_matchingWizardFrm {
  QVBoxLayout* verticalLayout = nullptr;
  QWidget* matchingPnl = nullptr;
  QVBoxLayout* verticalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;

  // Title block.
  QVBoxLayout* verticalLayout_4 = nullptr;
  QVBoxLayout* verticalLayout_5 = nullptr;
  QLabel* label_70 = nullptr;
  QLabel* label_68 = nullptr;
  QLabel* label_5 = nullptr;
  QSpacerItem* verticalSpacer = nullptr;

  // Marker deletions.
  QGridLayout* gridLayout = nullptr;
  QLabel* label_13 = nullptr;
  QLabel* label_14 = nullptr;
  QSpacerItem* verticalSpacer_2 = nullptr;
  TVLButton* btnDeleteMarkerLeft = nullptr;
  TVLButton* btnDeleteMarkerRight = nullptr;
  QSpacerItem* verticalSpacer_3 = nullptr;

  // Fit points and best fit.
  QVBoxLayout* verticalLayout_6 = nullptr;
  QLabel* label_59 = nullptr;
  QLabel* label_38 = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  TVLButton* btnRegisterPoints = nullptr;
  TVLButton* bestFitBtn = nullptr;
  QSpacerItem* verticalSpacer_4 = nullptr;

  // Area for best fit: holds the point-diameter row, which the main window makes.
  QVBoxLayout* verticalLayout_7 = nullptr;
  QVBoxLayout* verticalLayout_8 = nullptr;
  QLabel* label_45 = nullptr;
  QLabel* label_46 = nullptr;
  QWidget* matchingDiameterSettingsPnl = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QVBoxLayout* verticalLayout_9 = nullptr;
  QSpacerItem* verticalSpacer_5 = nullptr;

  // Stepping between the scan files (one slot; the sender tells the direction).
  QVBoxLayout* verticalLayout_10 = nullptr;
  QVBoxLayout* verticalLayout_11 = nullptr;
  QLabel* label_2 = nullptr;
  QLabel* label = nullptr;
  QHBoxLayout* horizontalLayout_3 = nullptr;
  TVLButton* btnPreviousObject = nullptr;
  TVLButton* btnNextObject = nullptr;
  QSpacerItem* verticalSpacer_6 = nullptr;

  // The last matching.
  QVBoxLayout* verticalLayout_12 = nullptr;
  QVBoxLayout* verticalLayout_13 = nullptr;
  QLabel* label_4 = nullptr;
  QLabel* label_3 = nullptr;
  QHBoxLayout* horizontalLayout_4 = nullptr;
  TVLButton* btnUseLastMatching = nullptr;
  TVLButton* btnUseLastMatchingAll = nullptr;
  QSpacerItem* verticalSpacer_7 = nullptr;

  // Additional options.
  QVBoxLayout* verticalLayout_14 = nullptr;
  QVBoxLayout* verticalLayout_15 = nullptr;
  QLabel* label_43 = nullptr;
  QLabel* label_44 = nullptr;
  QVBoxLayout* verticalLayout_16 = nullptr;
  TVLButton* btnRematch = nullptr;
  // Checked while the user is to click the object whose transformation the scan takes.
  TVLButton* btnSelectObjectForTransformation = nullptr;
  TVLButton* btnUseOriginalPosition = nullptr;
  // Fit points with the export to an outside fit; the main window keeps it hidden.
  TVLButton* btnSpecialRegister = nullptr;
  QSpacerItem* verticalSpacer_8 = nullptr;

  void setupUi(QWidget* host);
  void retranslateUi(QWidget* host);
};
