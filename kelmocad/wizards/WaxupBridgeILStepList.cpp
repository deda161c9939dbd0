/*
 * Maps the steps of the waxup bridge without a bar to their titles and panels, as one table handed
 * to Build.
 */
#include "WaxupBridgeILStepList.h"

#include "StepTable.h"
#include "TCrownBridgeCrownBottomWidget.h"
#include "TCrownBridgeEditEmergencyProfileWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeWaxupEditWaxupWidget.h"
#include "TCrownBridgeWaxupShrinkingWidget.h"

namespace vl::cad {

using namespace steptable;

// Each row gives its step numbers, a title marked for translation and the maker of its panel.
// Freeform serves two steps: 6 leads to it, 7 is Shrink, and 8 returns to the same row. Modelation
// gets false for step 5 and true for the Freeform steps, which is all that tells those panels
// apart here.
void BuildWaxupBridgeILWithoutBarStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // The emergence lines are drawn on the teeth that are no pontics.
  Build({{{0}, QT_TRANSLATE_NOOP("QObject", "Insert Directions"), Make<TCrownBridgeInsertDirectionsWidget>()},
         {{1}, QT_TRANSLATE_NOOP("QObject", "Crown Bottoms"), Make<TCrownBridgeCrownBottomWidget>()},
         {{2}, QT_TRANSLATE_NOOP("QObject", "Detect Emergency Profile"), Margin(1, true)},
         {{3}, QT_TRANSLATE_NOOP("QObject", "Edit Emergency Profile"), Make<TCrownBridgeEditEmergencyProfileWidget>()},
         {{4}, QT_TRANSLATE_NOOP("QObject", "Edit Waxup"), Make<TCrownBridgeWaxupEditWaxupWidget>()},
         {{5}, QT_TRANSLATE_NOOP("QObject", "Modelation"), Modelation(false)},
         {{6, 8}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)},
         {{7}, QT_TRANSLATE_NOOP("QObject", "Shrink"), Make<TCrownBridgeWaxupShrinkingWidget>()}},
        reconstruction, title, panel);
}

}  // namespace vl::cad
