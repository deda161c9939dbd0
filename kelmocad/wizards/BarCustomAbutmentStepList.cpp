#include "BarCustomAbutmentStepList.h"

#include "CustomAbutmentStepList.h"
#include "TAbutmentBarConstructionWidget.h"
#include "TBarAttachmentsWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeMillingSubtractionWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "xBarCustomAbutmentReconstruction.h"

#include <QCoreApplication>
#include <QString>

namespace vl::cad {

namespace {

const char* Title(int step) {
  if (const char* shared = PreparationStepTitle(step)) return shared;
  switch (step) {
    case 7:
    case 14:
      return QT_TRANSLATE_NOOP("QObject", "Insert Directions");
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
  if (QWidget* shared = MakePreparationStepPanel(r, step)) return shared;
  switch (step) {
    case 7:
    case 14:
    case 24:
      return new TCrownBridgeInsertDirectionsWidget(&r);
    case 6:
      return new TILProvisionalPillarSetupWidget(&r);
    case 8:
      return new TCrownBridgeParametricAbutmentsWidget(&r);
    case 9:
      return new TAbutmentBarConstructionWidget(&r);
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
