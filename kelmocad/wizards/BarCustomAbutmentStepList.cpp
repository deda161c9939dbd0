#include "BarCustomAbutmentStepList.h"

#include "TBarAttachmentsWidget.h"
#include "TBarConstructionWidget.h"
#include "TCrownBridgeCrownBottomWidget.h"
#include "TCrownBridgeEditEmergencyProfileWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeMarginWidget.h"
#include "TCrownBridgeMillingSubtractionWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TCrownBridgeTeethPlacementWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "xBarCustomAbutmentReconstruction.h"

#include <QCoreApplication>
#include <QString>

namespace vl::cad {

namespace {

const char* Title(int step) {
  switch (step) {
    case 0:
      return QT_TRANSLATE_NOOP("QObject", "Margin Lines");
    case 1:
    case 7:
    case 14:
      return QT_TRANSLATE_NOOP("QObject", "Insert Directions");
    case 2:
      return QT_TRANSLATE_NOOP("QObject", "Crown Bottoms");
    case 3:
      return QT_TRANSLATE_NOOP("QObject", "Teeth Placement");
    case 4:
      return QT_TRANSLATE_NOOP("QObject", "Detect Emergency Profile");
    case 5:
      return QT_TRANSLATE_NOOP("QObject", "Edit Emergency Profile");
    case 6:
      return QT_TRANSLATE_NOOP("QObject", "Screw Access");
    case 8:
      return QT_TRANSLATE_NOOP("QObject", "Abutments");
    case 9:
      return QT_TRANSLATE_NOOP("QObject", "Bar Construction");
    case 10:
      return QT_TRANSLATE_NOOP("QObject", "Bar Modelation");
    case 11:
    case 13:
      return QT_TRANSLATE_NOOP("QObject", "Freeform");
    case 12:
      return QT_TRANSLATE_NOOP("QObject", "Milling Subtraction");
    case 15:
      return QT_TRANSLATE_NOOP("QObject", "Bar Attachments");
    case 24:
      return QT_TRANSLATE_NOOP("QObject", "Milling Direction");
    default:  // 16-23 and past the list
      return nullptr;
  }
}

QWidget* MakePanel(xBarCustomAbutmentReconstruction& r, int step) {
  switch (step) {
    case 0:
      return new TCrownBridgeMarginWidget(&r, 0, false);
    case 1:
    case 7:
    case 14:
    case 24:
      return new TCrownBridgeInsertDirectionsWidget(&r);
    case 2:
      return new TCrownBridgeCrownBottomWidget(&r);
    case 3:
      return new TCrownBridgeTeethPlacementWidget(&r);
    case 4:
      return new TCrownBridgeMarginWidget(&r, 1, true);
    case 5:
      return new TCrownBridgeEditEmergencyProfileWidget(&r);
    case 6:
      return new TILProvisionalPillarSetupWidget(&r);
    case 8:
      return new TCrownBridgeParametricAbutmentsWidget(&r);
    case 9:
      return new TBarConstructionWidget(static_cast<xIBarReconstruction*>(&r));
    case 10:
      return new TCrownBridgeModelationWidget(&r, false);
    case 12:
      return new TCrownBridgeMillingSubtractionWidget(&r);
    case 15:
      return new TBarAttachmentsWidget(static_cast<xIBarReconstruction*>(&r));
    default:  // 11, 13: the freeform tools on the merged bar
      return new TCrownBridgeModelationWidget(&r, true);
  }
}

}  // namespace

void BuildBarCustomAbutmentStep(xBarCustomAbutmentReconstruction& reconstruction, QString& title, QWidget*& panel) {
  const int step = reconstruction.GetWizardStep();
  const char* text = Title(step);
  if (!text) return;
  title = QCoreApplication::translate("QObject", text);
  QWidget* old = panel;
  panel = MakePanel(reconstruction, step);
  delete old;
}

}  // namespace vl::cad
