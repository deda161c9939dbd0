/*
 * Finds the title and panel for a step number in tables whose entries pair one or more step
 * numbers with a title and a panel maker. The general entry passes the reconstruction's current
 * wizard step to the variant with an explicit step, which tries the shared preparation steps first
 * and its own table only when they report no match. The two child functions work from the delegate
 * the reconstruction holds. Neither table lookup asks for that delegate, so a caller that wants
 * the child's pages has to try them first.
 */
#include "CustomAbutmentStepList.h"

#include "CrownBridgeAbutmentStepList.h"
#include "CrownBridgeStepLists.h"
#include "StepTable.h"

#include "TCrownBridgeConnectorsWidget.h"
#include "TCrownBridgeCrownBottomWidget.h"
#include "TCrownBridgeEditEmergencyProfileWidget.h"
#include "TCrownBridgeFreeformWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeMillingSubtractionWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TCrownBridgeShrinkingConnectorsWidget.h"
#include "TCrownBridgeShrinkingWidget.h"
#include "TCrownBridgeTeethPlacementWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "TWaxupBridgeAbutmentNotchWidget.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xCustomAbutmentReconstruction.h"
#include "xOverpressReconstruction.h"

#include "xCADKinds.h"

#include <QString>

#include <map>

namespace vl::cad {

using namespace steptable;

// BuildAt's result goes straight back, and BuildCustomAbutmentStepAt depends on it: true ends its
// search, false sends the step on to the later table.
bool BuildAbutmentPreparationStep(xReconstruction& reconstruction, int step, QString& title, QWidget*& panel) {
  return BuildAt({{{0}, QT_TRANSLATE_NOOP("QObject", "Margin Lines"), Margin(0, false)},
                  {{1}, QT_TRANSLATE_NOOP("QObject", "Insert Directions"), Make<TCrownBridgeInsertDirectionsWidget>()},
                  {{2}, QT_TRANSLATE_NOOP("QObject", "Crown Bottoms"), Make<TCrownBridgeCrownBottomWidget>()},
                  {{3}, QT_TRANSLATE_NOOP("QObject", "Teeth Placement"), Make<TCrownBridgeTeethPlacementWidget>()},
                  {{4}, QT_TRANSLATE_NOOP("QObject", "Detect Emergency Profile"), Margin(1, true)},
                  {{5}, QT_TRANSLATE_NOOP("QObject", "Edit Emergency Profile"),
                   Make<TCrownBridgeEditEmergencyProfileWidget>()}},
                 step, reconstruction, title, panel);
}

// The result says whether a child exists, not whether a panel was made. The inner builders'
// outcome is not looked at, so true also comes back when the child's list has no entry for its
// step, and the slot then stays as it was.
bool BuildAbutmentCrownsChildStep(xCustomAbutmentReconstruction& reconstruction, QString& title, QWidget*& panel) {
  xCrownBridgeAbutmentReconstruction* child = reconstruction.GetDelegate();
  if (!child) return false;
  // The overpress follow-up goes first: while the child holds one, the child's own step list is
  // not consulted.
  if (child->Overpress)
    BuildOverpressStep(*child->Overpress, title, panel);
  else
    BuildCrownBridgeAbutmentStep(*child, title, panel);
  return true;
}

QString AbutmentCrownsChildHeading(const xCustomAbutmentReconstruction& reconstruction) {
  const xCrownBridgeAbutmentReconstruction* child = reconstruction.GetDelegate();
  if (!child) return {};
  const std::map<int, QString>& names = GetReconstructionKindNames();
  // A kind without an entry in the names gives an empty heading, just as a reconstruction without
  // a child does, so an empty result alone does not prove that there is no child.
  const auto name = names.find(child->GetKind());
  return name != names.end() ? name->second : QString();
}

void BuildCustomAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  BuildCustomAbutmentStepAt(reconstruction, reconstruction.GetWizardStep(), title, panel);
}

// The numbers are kind 2's and are shared: BuildScanAbutmentStep calls this with its own step plus
// one, so renumbering an entry moves that kind's pages too. Step 14, for example, misses the
// preparation, matches the entry for 14 and 23 and shows "Insert Directions"; step 19 misses both
// tables and leaves title and panel alone.
void BuildCustomAbutmentStepAt(xReconstruction& reconstruction, int step, QString& title, QWidget*& panel) {
  if (BuildAbutmentPreparationStep(reconstruction, step, title, panel)) return;
  // 19 (the child's pages) and 22 (the finished result) have no entry.
  BuildAt({{{6}, QT_TRANSLATE_NOOP("QObject", "Modelation"), Modelation(false)},
           {{7}, QT_TRANSLATE_NOOP("QObject", "Screw Access"), Make<TILProvisionalPillarSetupWidget>()},
           {{8, 10, 13, 20, 25}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)},
           {{9}, QT_TRANSLATE_NOOP("QObject", "Connectors"), Make<TCrownBridgeConnectorsWidget>()},
           {{11}, QT_TRANSLATE_NOOP("QObject", "Shrinking"), Make<TCrownBridgeShrinkingWidget>()},
           {{12}, QT_TRANSLATE_NOOP("QObject", "Shrinking Connectors"), Make<TCrownBridgeShrinkingConnectorsWidget>()},
           {{14, 23}, QT_TRANSLATE_NOOP("QObject", "Insert Directions"), Make<TCrownBridgeInsertDirectionsWidget>()},
           {{15}, QT_TRANSLATE_NOOP("QObject", "Abutments"), Make<TCrownBridgeParametricAbutmentsWidget>()},
           {{16}, QT_TRANSLATE_NOOP("QObject", "Abutment Notch"), Make<TWaxupBridgeAbutmentNotchWidget>()},
           {{17}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Make<TCrownBridgeFreeformWidget>()},
           {{18}, QT_TRANSLATE_NOOP("QObject", "Abutment Freeform"), Make<TCrownBridgeFreeformWidget>()},
           {{21}, QT_TRANSLATE_NOOP("QObject", "Milling Subtraction"), Make<TCrownBridgeMillingSubtractionWidget>()},
           {{24}, QT_TRANSLATE_NOOP("QObject", "Milling Direction"), Make<TCrownBridgeInsertDirectionsWidget>()}},
          step, reconstruction, title, panel);
}

}  // namespace vl::cad
