#include "CustomAbutmentStepList.h"

#include "CrownBridgeAbutmentStepList.h"
#include "CrownBridgeStepLists.h"

#include "TCrownBridgeConnectorsWidget.h"
#include "TCrownBridgeCrownBottomWidget.h"
#include "TCrownBridgeEditEmergencyProfileWidget.h"
#include "TCrownBridgeFreeformWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeMarginWidget.h"
#include "TCrownBridgeMillingSubtractionWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TCrownBridgeShrinkingConnectorsWidget.h"
#include "TCrownBridgeShrinkingWidget.h"
#include "TCrownBridgeTeethPlacementWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "TWaxupBridgeAbutmentNotchWidget.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xCustomAbutmentReconstruction.h"
#include "xOverpressReconstruction.h"

#include <QCoreApplication>
#include <QString>

namespace vl::cad {

namespace {

const char* Title(int step) {
  if (const char* shared = PreparationStepTitle(step)) return shared;
  switch (step) {
    case 14:
    case 23:
      return QT_TRANSLATE_NOOP("QObject", "Insert Directions");
    case 6:
      return QT_TRANSLATE_NOOP("QObject", "Modelation");
    case 7:
      return QT_TRANSLATE_NOOP("QObject", "Screw Access");
    case 8:
    case 10:
    case 13:
    case 17:
    case 20:
    case 25:
      return QT_TRANSLATE_NOOP("QObject", "Freeform");
    case 9:
      return QT_TRANSLATE_NOOP("QObject", "Connectors");
    case 11:
      return QT_TRANSLATE_NOOP("QObject", "Shrinking");
    case 12:
      return QT_TRANSLATE_NOOP("QObject", "Shrinking Connectors");
    case 15:
      return QT_TRANSLATE_NOOP("QObject", "Abutments");
    case 16:
      return QT_TRANSLATE_NOOP("QObject", "Abutment Notch");
    case 18:
      return QT_TRANSLATE_NOOP("QObject", "Abutment Freeform");
    case 21:
      return QT_TRANSLATE_NOOP("QObject", "Milling Subtraction");
    case 24:
      return QT_TRANSLATE_NOOP("QObject", "Milling Direction");
    default:  // 19, 22 and past the list
      return nullptr;
  }
}

QWidget* MakePanel(xReconstruction& r, int step) {
  if (QWidget* shared = MakePreparationStepPanel(r, step)) return shared;
  switch (step) {
    case 14:
    case 23:
    case 24:
      return new TCrownBridgeInsertDirectionsWidget(&r);
    case 6:
      return new TCrownBridgeModelationWidget(&r, false);
    case 7:
      return new TILProvisionalPillarSetupWidget(&r);
    case 9:
      return new TCrownBridgeConnectorsWidget(&r);
    case 11:
      return new TCrownBridgeShrinkingWidget(&r);
    case 12:
      return new TCrownBridgeShrinkingConnectorsWidget(&r);
    case 15:
      return new TCrownBridgeParametricAbutmentsWidget(&r);
    case 16:
      return new TWaxupBridgeAbutmentNotchWidget(&r);
    case 17:
    case 18:
      return new TCrownBridgeFreeformWidget(&r);
    case 21:
      return new TCrownBridgeMillingSubtractionWidget(&r);
    default:  // 8, 10, 13, 20, 25: the freeform tools on the step's objects
      return new TCrownBridgeModelationWidget(&r, true);
  }
}

}  // namespace

const char* PreparationStepTitle(int step) {
  switch (step) {
    case 0:
      return QT_TRANSLATE_NOOP("QObject", "Margin Lines");
    case 1:
      return QT_TRANSLATE_NOOP("QObject", "Insert Directions");
    case 2:
      return QT_TRANSLATE_NOOP("QObject", "Crown Bottoms");
    case 3:
      return QT_TRANSLATE_NOOP("QObject", "Teeth Placement");
    case 4:
      return QT_TRANSLATE_NOOP("QObject", "Detect Emergency Profile");
    case 5:
      return QT_TRANSLATE_NOOP("QObject", "Edit Emergency Profile");
    default:
      return nullptr;
  }
}

QWidget* MakePreparationStepPanel(xReconstruction& r, int step) {
  switch (step) {
    case 0:
      return new TCrownBridgeMarginWidget(&r, 0, false);
    case 1:
      return new TCrownBridgeInsertDirectionsWidget(&r);
    case 2:
      return new TCrownBridgeCrownBottomWidget(&r);
    case 3:
      return new TCrownBridgeTeethPlacementWidget(&r);
    case 4:
      return new TCrownBridgeMarginWidget(&r, 1, true);
    case 5:
      return new TCrownBridgeEditEmergencyProfileWidget(&r);
    default:
      return nullptr;
  }
}

bool BuildAbutmentCrownsChildStep(xCustomAbutmentReconstruction& reconstruction, QString& title, QWidget*& panel) {
  xCrownBridgeAbutmentReconstruction* child = reconstruction.GetDelegate();
  if (!child) return false;
  if (child->Overpress)
    BuildOverpressStep(*child->Overpress, title, panel);
  else
    BuildCrownBridgeAbutmentStep(*child, title, panel);
  return true;
}

void BuildCustomAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  BuildCustomAbutmentStepAt(reconstruction, reconstruction.GetWizardStep(), title, panel);
}

void BuildCustomAbutmentStepAt(xReconstruction& reconstruction, int step, QString& title, QWidget*& panel) {
  const char* text = Title(step);
  if (!text) return;
  title = QCoreApplication::translate("QObject", text);
  QWidget* old = panel;
  panel = MakePanel(reconstruction, step);
  delete old;
}

}  // namespace vl::cad
