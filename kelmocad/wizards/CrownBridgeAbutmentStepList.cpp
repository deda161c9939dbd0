/*
 * Holds one table that pairs step numbers with a title and a way to make the panel, and passes it
 * to Build together with the caller's title and panel slot. Each number from 0 to 13 stands in
 * exactly one row, and nothing is kept between calls.
 */
#include "CrownBridgeAbutmentStepList.h"

#include "StepTable.h"
#include "TCrownBridgeConnectorsWidget.h"
#include "TCrownBridgeCrownBottomWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeMillingSubtractionWidget.h"
#include "TCrownBridgeShrinkingConnectorsWidget.h"
#include "TCrownBridgeShrinkingWidget.h"

namespace vl::cad {

using namespace steptable;

void BuildCrownBridgeAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // Steps with the same title and panel share a row: step 8 gives "Freeform" with
  // Modelation(true), while step 2 gives Modelation(false). Steps 0 and 12 make the same panel
  // class but need two rows because their titles differ.
  Build({{{0}, QT_TRANSLATE_NOOP("QObject", "Insert Directions"), Make<TCrownBridgeInsertDirectionsWidget>()},
         {{1}, QT_TRANSLATE_NOOP("QObject", "Crown Bottoms"), Make<TCrownBridgeCrownBottomWidget>()},
         {{2}, QT_TRANSLATE_NOOP("QObject", "Modelation"), Modelation(false)},
         {{3, 5, 8, 9, 11, 13}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)},
         {{4}, QT_TRANSLATE_NOOP("QObject", "Connectors"), Make<TCrownBridgeConnectorsWidget>()},
         {{6}, QT_TRANSLATE_NOOP("QObject", "Shrinking"), Make<TCrownBridgeShrinkingWidget>()},
         {{7}, QT_TRANSLATE_NOOP("QObject", "Shrinking Connectors"), Make<TCrownBridgeShrinkingConnectorsWidget>()},
         {{10}, QT_TRANSLATE_NOOP("QObject", "Milling Subtraction"), Make<TCrownBridgeMillingSubtractionWidget>()},
         {{12}, QT_TRANSLATE_NOOP("QObject", "Milling Direction"), Make<TCrownBridgeInsertDirectionsWidget>()}},
        reconstruction, title, panel);
}

}  // namespace vl::cad
