#include "WaxupBridgeILStepList.h"

#include "TCrownBridgeCrownBottomWidget.h"
#include "TCrownBridgeEditEmergencyProfileWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeMarginWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeWaxupEditWaxupWidget.h"
#include "TCrownBridgeWaxupShrinkingWidget.h"
#include "xReconstruction.h"

#include <QCoreApplication>
#include <QString>

#include <iterator>

namespace vl::cad {

void BuildWaxupBridgeILWithoutBarStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  static const char* const titles[] = {
      QT_TRANSLATE_NOOP("QObject", "Insert Directions"),
      QT_TRANSLATE_NOOP("QObject", "Crown Bottoms"),
      QT_TRANSLATE_NOOP("QObject", "Detect Emergency Profile"),
      QT_TRANSLATE_NOOP("QObject", "Edit Emergency Profile"),
      QT_TRANSLATE_NOOP("QObject", "Edit Waxup"),
      QT_TRANSLATE_NOOP("QObject", "Modelation"),
      QT_TRANSLATE_NOOP("QObject", "Freeform"),
      QT_TRANSLATE_NOOP("QObject", "Shrink"),
      QT_TRANSLATE_NOOP("QObject", "Freeform"),
  };
  const int step = reconstruction.GetWizardStep();
  if (step < 0 || step >= static_cast<int>(std::size(titles))) return;
  QWidget* made = nullptr;
  switch (step) {
    case 0: made = new TCrownBridgeInsertDirectionsWidget(&reconstruction); break;
    case 1: made = new TCrownBridgeCrownBottomWidget(&reconstruction); break;
    // The emergence lines are drawn on the teeth that are no pontics.
    case 2: made = new TCrownBridgeMarginWidget(&reconstruction, 1, true); break;
    case 3: made = new TCrownBridgeEditEmergencyProfileWidget(&reconstruction); break;
    case 4: made = new TCrownBridgeWaxupEditWaxupWidget(&reconstruction); break;
    case 5: made = new TCrownBridgeModelationWidget(&reconstruction, false); break;
    case 7: made = new TCrownBridgeWaxupShrinkingWidget(&reconstruction); break;
    default: made = new TCrownBridgeModelationWidget(&reconstruction, true); break;  // 6, 8
  }
  title = QCoreApplication::translate("QObject", titles[step]);
  QWidget* old = panel;
  panel = made;
  delete old;
}

}  // namespace vl::cad
