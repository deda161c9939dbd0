#include "CrownBridgeAbutmentStepList.h"

#include "TCrownBridgeConnectorsWidget.h"
#include "TCrownBridgeCrownBottomWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeMillingSubtractionWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeShrinkingConnectorsWidget.h"
#include "TCrownBridgeShrinkingWidget.h"
#include "xReconstruction.h"

#include <QCoreApplication>
#include <QString>

#include <iterator>

namespace vl::cad {

namespace {

QWidget* MakePanel(xReconstruction& r, int step) {
  switch (step) {
    case 0:
    case 12:
      return new TCrownBridgeInsertDirectionsWidget(&r);
    case 1:
      return new TCrownBridgeCrownBottomWidget(&r);
    case 2:
      return new TCrownBridgeModelationWidget(&r, false);
    case 4:
      return new TCrownBridgeConnectorsWidget(&r);
    case 6:
      return new TCrownBridgeShrinkingWidget(&r);
    case 7:
      return new TCrownBridgeShrinkingConnectorsWidget(&r);
    case 10:
      return new TCrownBridgeMillingSubtractionWidget(&r);
    default:
      return new TCrownBridgeModelationWidget(&r, true);
  }
}

}  // namespace

void BuildCrownBridgeAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  static const char* const titles[] = {
      QT_TRANSLATE_NOOP("QObject", "Insert Directions"),    QT_TRANSLATE_NOOP("QObject", "Crown Bottoms"),
      QT_TRANSLATE_NOOP("QObject", "Modelation"),           QT_TRANSLATE_NOOP("QObject", "Freeform"),
      QT_TRANSLATE_NOOP("QObject", "Connectors"),           QT_TRANSLATE_NOOP("QObject", "Freeform"),
      QT_TRANSLATE_NOOP("QObject", "Shrinking"),            QT_TRANSLATE_NOOP("QObject", "Shrinking Connectors"),
      QT_TRANSLATE_NOOP("QObject", "Freeform"),             QT_TRANSLATE_NOOP("QObject", "Freeform"),
      QT_TRANSLATE_NOOP("QObject", "Milling Subtraction"),  QT_TRANSLATE_NOOP("QObject", "Freeform"),
      QT_TRANSLATE_NOOP("QObject", "Milling Direction"),    QT_TRANSLATE_NOOP("QObject", "Freeform"),
  };
  const int step = reconstruction.GetWizardStep();
  if (step < 0 || step >= static_cast<int>(std::size(titles))) return;
  title = QCoreApplication::translate("QObject", titles[step]);
  QWidget* old = panel;
  panel = MakePanel(reconstruction, step);
  delete old;
}

}  // namespace vl::cad
