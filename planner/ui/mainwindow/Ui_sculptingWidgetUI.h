#pragma once
// Ui_sculptingWidgetUI: the form of the sculpting panel: the import button, the cutting target
// (volume or scans), the way the area is marked (points or brush) with the brush-size row, the
// options for a marked area (deselect, invert) and the delete section.
// A plain form structure; the widgets belong to the host through Qt parenthood.

#include "TVLButton.h"

#include <QLabel>
#include <QToolButton>
#include <QWidget>

class QVBoxLayout;

struct Ui_sculptingWidgetUI {
  QVBoxLayout* hostLayout = nullptr;
  QWidget* buttonPnl = nullptr;
  QLabel* label_5 = nullptr;
  QToolButton* importInfoBtn = nullptr;
  QLabel* label_3 = nullptr;
  TVLButton* btnImportScans = nullptr;
  QLabel* label = nullptr;
  QToolButton* scanMouseButton = nullptr;
  QToolButton* infoCutDICOMBtn = nullptr;
  QLabel* label_2 = nullptr;
  TVLButton* btnDicomCutting = nullptr;
  TVLButton* btnObjectCutting = nullptr;
  QLabel* label_4 = nullptr;
  QLabel* label_8 = nullptr;
  TVLButton* btnSculptBySettingPoints = nullptr;
  TVLButton* btnBrushMode = nullptr;
  QWidget* sldBrushSizePnl = nullptr;
  QLabel* cuttingModeLbl = nullptr;
  QLabel* cuttingModeLine = nullptr;
  TVLButton* btnReset = nullptr;
  TVLButton* btnInvert = nullptr;
  QLabel* deselectLbl = nullptr;
  QLabel* deselectLine = nullptr;
  TVLButton* btnSculptWithObject = nullptr;
  TVLButton* btnSculpt = nullptr;

  void setupUi(QWidget* host);
  void retranslateUi(QWidget* host);
};
