/*
 * Holds one table per reconstruction kind, each row pairing step numbers with a title and a way to
 * make the panel. Every function passes its table to Build with the reconstruction, title and
 * panel slot it was given, so the lists differ only in their rows. The exception is
 * BuildCrownBridgeWaxupAbutmentStep, which first looks for an overpress follow-up and hands over
 * to BuildOverpressStep when there is one. Step numbers have meaning only within their own list:
 * step 3 is "Teeth Placement" in one and "Modelation" in another. The tables are independent, so a
 * change to one is not carried over to the rest.
 */
#include "CrownBridgeStepLists.h"

#include "StepTable.h"
#include "TCrownBridgeConnectorsWidget.h"
#include "TCrownBridgeCrownBottomWidget.h"
#include "TCrownBridgeEditEmergencyProfileWidget.h"
#include "TCrownBridgeFreeformWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeMillingSubtractionWidget.h"
#include "TCrownBridgeMockupTeethLandmarkWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TCrownBridgeShrinkingConnectorsWidget.h"
#include "TCrownBridgeShrinkingWidget.h"
#include "TCrownBridgeTeethPlacementWidget.h"
#include "TCrownBridgeWaxupShrinkingWidget.h"
#include "TDentureBaseWidget.h"
#include "TDentureBlockoutWidget.h"
#include "TDentureFinalizeWidget.h"
#include "TDentureGingivalAttachmentWidget.h"
#include "TDentureTeethInsertDirectionWidget.h"
#include "TDigitalWaxupGingivaBaseWidget.h"
#include "TDigitalWaxupGingivalAttachmentWidget.h"
#include "TILProvisionalBlockoutWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "TWaxupBridgeAbutmentNotchWidget.h"
#include "xBlockoutReconstruction.h"
#include "xCrownBridgeWaxupReconstruction.h"
#include "xOverpressWaxupReconstruction.h"
#include "xReconstruction.h"

namespace vl::cad {

namespace {

using namespace steptable;

// The blockout panel on the reconstruction's blockout part; without one it starts no tool.
QWidget* Blockout(xReconstruction& r) {
  // A pointer cast gives null where a reference cast would throw, so a reconstruction without a
  // blockout part still gets a panel. The function has the shape of a table entry itself, which is
  // why the rows name it without calling it, unlike Make, Margin and Modelation, which are called
  // to produce their entry.
  return new TILProvisionalBlockoutWidget(dynamic_cast<xBlockoutReconstruction*>(&r));
}

}  // namespace

// Every number from 0 to 20 stands in exactly one row. A new step has to take a number no other
// row uses, and moving a number changes what a reconstruction that has reached that step shows.
void BuildCrownBridgeStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // The title alone does not identify the panel. Step 16 is called "Freeform" like steps 5, 7, 10,
  // 11, 18 and 20, but opens TCrownBridgeFreeformWidget instead of the modelation panel. The
  // reverse also occurs: steps 1, 14 and 19 make the same panel class, with 19 titled "Milling
  // Direction". Rows can therefore be merged only if both title and panel agree.
  Build({{{0}, QT_TRANSLATE_NOOP("QObject", "Margin Lines"), Margin(0, false)},
         {{1, 14}, QT_TRANSLATE_NOOP("QObject", "Insert Directions"), Make<TCrownBridgeInsertDirectionsWidget>()},
         {{2}, QT_TRANSLATE_NOOP("QObject", "Inside Parts"), Make<TCrownBridgeCrownBottomWidget>()},
         {{3}, QT_TRANSLATE_NOOP("QObject", "Teeth Placement"), Make<TCrownBridgeTeethPlacementWidget>()},
         {{4}, QT_TRANSLATE_NOOP("QObject", "Modelation"), Modelation(false)},
         {{5, 7, 10, 11, 18, 20}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)},
         {{6}, QT_TRANSLATE_NOOP("QObject", "Connectors"), Make<TCrownBridgeConnectorsWidget>()},
         {{8}, QT_TRANSLATE_NOOP("QObject", "Shrinking"), Make<TCrownBridgeShrinkingWidget>()},
         {{9}, QT_TRANSLATE_NOOP("QObject", "Shrinking Connectors"), Make<TCrownBridgeShrinkingConnectorsWidget>()},
         {{12}, QT_TRANSLATE_NOOP("QObject", "Detect Emergency Profile"), Margin(1, true)},
         {{13}, QT_TRANSLATE_NOOP("QObject", "Edit Emergency Profile"), Make<TCrownBridgeEditEmergencyProfileWidget>()},
         {{15}, QT_TRANSLATE_NOOP("QObject", "Abutments"), Make<TCrownBridgeParametricAbutmentsWidget>()},
         {{16}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Make<TCrownBridgeFreeformWidget>()},
         {{17}, QT_TRANSLATE_NOOP("QObject", "Milling Subtraction"), Make<TCrownBridgeMillingSubtractionWidget>()},
         {{19}, QT_TRANSLATE_NOOP("QObject", "Milling Direction"), Make<TCrownBridgeInsertDirectionsWidget>()}},
        reconstruction, title, panel);
}

// For the numbers it knows, this list gives the same titles and panels as BuildCrownBridgeStep.
// The two tables are separate copies, so a change meant for both kinds has to be made in both.
void BuildInlayOnlayStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // Numbers 12 to 17 have no row although 18 does. At step 11 the page shows "Freeform"; a call
  // with step 12 leaves that title and panel in place, and step 18 builds a new "Freeform" panel.
  Build({{{0}, QT_TRANSLATE_NOOP("QObject", "Margin Lines"), Margin(0, false)},
         {{1}, QT_TRANSLATE_NOOP("QObject", "Insert Directions"), Make<TCrownBridgeInsertDirectionsWidget>()},
         {{2}, QT_TRANSLATE_NOOP("QObject", "Inside Parts"), Make<TCrownBridgeCrownBottomWidget>()},
         {{3}, QT_TRANSLATE_NOOP("QObject", "Teeth Placement"), Make<TCrownBridgeTeethPlacementWidget>()},
         {{4}, QT_TRANSLATE_NOOP("QObject", "Modelation"), Modelation(false)},
         {{5, 7, 10, 11, 18}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)},
         {{6}, QT_TRANSLATE_NOOP("QObject", "Connectors"), Make<TCrownBridgeConnectorsWidget>()},
         {{8}, QT_TRANSLATE_NOOP("QObject", "Shrinking"), Make<TCrownBridgeShrinkingWidget>()},
         {{9}, QT_TRANSLATE_NOOP("QObject", "Shrinking Connectors"), Make<TCrownBridgeShrinkingConnectorsWidget>()}},
        reconstruction, title, panel);
}

// There is no teeth placement here, so the modelation comes at step 3 rather than at 4 as in
// BuildCrownBridgeStep, and the numbers after it differ as well. Rows cannot be copied between the
// two lists without renumbering them.
void BuildCrownBridgeWaxupStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // Margin is used twice with different arguments: (0, false) for the margin lines at step 0 and
  // (1, true) for the emergency profile at step 7. The same two pairs serve these titles in the
  // other lists, so they should be kept apart when rows are copied.
  Build({{{0}, QT_TRANSLATE_NOOP("QObject", "Margin Lines"), Margin(0, false)},
         {{1, 9}, QT_TRANSLATE_NOOP("QObject", "Insert Directions"), Make<TCrownBridgeInsertDirectionsWidget>()},
         {{2}, QT_TRANSLATE_NOOP("QObject", "Crown Bottoms"), Make<TCrownBridgeCrownBottomWidget>()},
         {{3}, QT_TRANSLATE_NOOP("QObject", "Modelation"), Modelation(false)},
         {{4, 6, 13}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)},
         {{5}, QT_TRANSLATE_NOOP("QObject", "Shrink"), Make<TCrownBridgeWaxupShrinkingWidget>()},
         {{7}, QT_TRANSLATE_NOOP("QObject", "Detect Emergency Profile"), Margin(1, true)},
         {{8}, QT_TRANSLATE_NOOP("QObject", "Edit Emergency Profile"), Make<TCrownBridgeEditEmergencyProfileWidget>()},
         {{10}, QT_TRANSLATE_NOOP("QObject", "Abutments"), Make<TCrownBridgeParametricAbutmentsWidget>()},
         {{11}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Make<TCrownBridgeFreeformWidget>()},
         {{12}, QT_TRANSLATE_NOOP("QObject", "Milling Subtraction"), Make<TCrownBridgeMillingSubtractionWidget>()},
         {{14}, QT_TRANSLATE_NOOP("QObject", "Milling Direction"), Make<TCrownBridgeInsertDirectionsWidget>()}},
        reconstruction, title, panel);
}

// Chooses between two lists on every call, so the page changes over as soon as a follow-up exists
// and returns to this kind's own steps once it is gone.
void BuildCrownBridgeWaxupAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // Step 9 is the overpress follow-up's: while it exists the page shows its steps.
  auto* waxup = dynamic_cast<xCrownBridgeWaxupReconstruction*>(&reconstruction);
  // The cast gives null for a reconstruction of another type, which then uses the table below; the
  // null test has to come before OverpressWaxup is read.
  if (waxup && waxup->OverpressWaxup) {
    // The follow-up is passed on in place of the waxup, so its own step number decides the page.
    // With the waxup at step 9 and the follow-up at step 1, the page shows the follow-up's
    // "Modelation". Returning right after keeps the table below from being applied to the same
    // slot.
    BuildOverpressStep(*waxup->OverpressWaxup, title, panel);
    return;
  }
  // The rows end at 8. If the waxup is at step 9 while no follow-up exists, nothing matches and
  // the title and panel stay as they were.
  Build({{{0}, QT_TRANSLATE_NOOP("QObject", "Insert Directions"), Make<TCrownBridgeInsertDirectionsWidget>()},
         {{1}, QT_TRANSLATE_NOOP("QObject", "Crown Bottoms"), Make<TCrownBridgeCrownBottomWidget>()},
         {{2}, QT_TRANSLATE_NOOP("QObject", "Modelation"), Modelation(false)},
         {{3, 5, 7}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)},
         {{4}, QT_TRANSLATE_NOOP("QObject", "Shrink"), Make<TCrownBridgeWaxupShrinkingWidget>()},
         {{6}, QT_TRANSLATE_NOOP("QObject", "Milling Subtraction"), Make<TCrownBridgeMillingSubtractionWidget>()},
         {{8}, QT_TRANSLATE_NOOP("QObject", "Milling Direction"), Make<TCrownBridgeInsertDirectionsWidget>()}},
        reconstruction, title, panel);
}

// Number 12 is left out on purpose, as it belongs to the child reconstruction; a call with it
// keeps the page of the step before. Closing the gap by renumbering would shift steps 13 to 18.
void BuildWaxupBridgeStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // Two kinds of freeform panel occur here: steps 7, 14 and 16 use the modelation panel with
  // freeform, while step 11, "Abutment Freeform", uses TCrownBridgeFreeformWidget. Steps 17 and 18
  // follow each other with the same panel class, and only the title tells the user which direction
  // is being set.
  Build({{{0}, QT_TRANSLATE_NOOP("QObject", "Margin Lines"), Margin(0, false)},
         {{1, 8, 17}, QT_TRANSLATE_NOOP("QObject", "Insert Directions"), Make<TCrownBridgeInsertDirectionsWidget>()},
         {{2}, QT_TRANSLATE_NOOP("QObject", "Crown Bottoms"), Make<TCrownBridgeCrownBottomWidget>()},
         {{3}, QT_TRANSLATE_NOOP("QObject", "Detect Emergency Profile"), Margin(1, true)},
         {{4}, QT_TRANSLATE_NOOP("QObject", "Edit Emergency Profile"), Make<TCrownBridgeEditEmergencyProfileWidget>()},
         {{5}, QT_TRANSLATE_NOOP("QObject", "Modelation"), Modelation(false)},
         {{6}, QT_TRANSLATE_NOOP("QObject", "Screw Access"), Make<TILProvisionalPillarSetupWidget>()},
         {{7, 14, 16}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)},
         {{9}, QT_TRANSLATE_NOOP("QObject", "Abutments"), Make<TCrownBridgeParametricAbutmentsWidget>()},
         {{10}, QT_TRANSLATE_NOOP("QObject", "Abutment Notch"), Make<TWaxupBridgeAbutmentNotchWidget>()},
         {{11}, QT_TRANSLATE_NOOP("QObject", "Abutment Freeform"), Make<TCrownBridgeFreeformWidget>()},
         {{13}, QT_TRANSLATE_NOOP("QObject", "Shrink"), Make<TCrownBridgeWaxupShrinkingWidget>()},
         {{15}, QT_TRANSLATE_NOOP("QObject", "Milling Subtraction"), Make<TCrownBridgeMillingSubtractionWidget>()},
         {{18}, QT_TRANSLATE_NOOP("QObject", "Milling Direction"), Make<TCrownBridgeInsertDirectionsWidget>()}},
        reconstruction, title, panel);
}

// Its numbering starts again at 0, independent of the waxup it follows.
// BuildCrownBridgeWaxupAbutmentStep calls it with the follow-up itself, so `reconstruction` here
// is the follow-up and not its parent.
void BuildOverpressStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  Build({{{0}, QT_TRANSLATE_NOOP("QObject", "Blockout"), Blockout},
         {{1}, QT_TRANSLATE_NOOP("QObject", "Modelation"), Modelation(false)},
         {{2}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)}},
        reconstruction, title, panel);
}

// Step 9 and steps 11 to 17 have no row, so a call with one of them changes nothing, while 10 and
// 18 still give "Freeform".
void BuildCrownBridgeMockupStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  Build({{{0}, QT_TRANSLATE_NOOP("QObject", "Blockout"), Blockout},
         {{1}, QT_TRANSLATE_NOOP("QObject", "Teeth Landmark"), Make<TCrownBridgeMockupTeethLandmarkWidget>()},
         {{2}, QT_TRANSLATE_NOOP("QObject", "Teeth Placement"), Make<TCrownBridgeTeethPlacementWidget>()},
         {{3}, QT_TRANSLATE_NOOP("QObject", "Modelation"), Modelation(false)},
         {{4, 6, 10, 18}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)},
         {{5}, QT_TRANSLATE_NOOP("QObject", "Connectors"), Make<TCrownBridgeConnectorsWidget>()},
         {{7}, QT_TRANSLATE_NOOP("QObject", "Shrinking"), Make<TCrownBridgeShrinkingWidget>()},
         {{8}, QT_TRANSLATE_NOOP("QObject", "Shrinking Connectors"), Make<TCrownBridgeShrinkingConnectorsWidget>()}},
        reconstruction, title, panel);
}

// None of these rows uses the modelation panel: both sculpting steps, 6 and 8, make
// TCrownBridgeFreeformWidget and differ only in title. Step 0 has the same title as in the mock-up
// list but makes the denture's own blockout panel, not the one from Blockout.
void BuildDentureStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // "Gingigva Freeform" is the title users know the step by; translations are keyed on it.
  Build({{{0}, QT_TRANSLATE_NOOP("QObject", "Blockout"), Make<TDentureBlockoutWidget>()},
         {{1}, QT_TRANSLATE_NOOP("QObject", "Teeth Landmark"), Make<TCrownBridgeMockupTeethLandmarkWidget>()},
         {{2}, QT_TRANSLATE_NOOP("QObject", "Teeth Placement"), Make<TCrownBridgeTeethPlacementWidget>()},
         {{3}, QT_TRANSLATE_NOOP("QObject", "Denture Base"), Make<TDentureBaseWidget>()},
         {{4}, QT_TRANSLATE_NOOP("QObject", "Teeth Insert Direction"), Make<TDentureTeethInsertDirectionWidget>()},
         {{5}, QT_TRANSLATE_NOOP("QObject", "Gingival Attachment"), Make<TDentureGingivalAttachmentWidget>()},
         {{6}, QT_TRANSLATE_NOOP("QObject", "Gingigva Freeform"), Make<TCrownBridgeFreeformWidget>()},
         {{7}, QT_TRANSLATE_NOOP("QObject", "Finalize"), Make<TDentureFinalizeWidget>()},
         {{8}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Make<TCrownBridgeFreeformWidget>()}},
        reconstruction, title, panel);
}

// Steps 0 to 2 match the mock-up list in title and panel; from step 3 on the two lists part.
void BuildDigitalWaxupStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // "Insert Direction" at step 4 is singular, unlike "Insert Directions" in the other lists. Qt
  // looks translations up by the exact source text, so the two are separate entries even though
  // the panel class is the same.
  Build({{{0}, QT_TRANSLATE_NOOP("QObject", "Blockout"), Blockout},
         {{1}, QT_TRANSLATE_NOOP("QObject", "Teeth Landmark"), Make<TCrownBridgeMockupTeethLandmarkWidget>()},
         {{2}, QT_TRANSLATE_NOOP("QObject", "Teeth Placement"), Make<TCrownBridgeTeethPlacementWidget>()},
         {{3}, QT_TRANSLATE_NOOP("QObject", "Gingiva Base"), Make<TDigitalWaxupGingivaBaseWidget>()},
         {{4}, QT_TRANSLATE_NOOP("QObject", "Insert Direction"), Make<TCrownBridgeInsertDirectionsWidget>()},
         {{5}, QT_TRANSLATE_NOOP("QObject", "Gingival Attachment"), Make<TDigitalWaxupGingivalAttachmentWidget>()},
         {{6}, QT_TRANSLATE_NOOP("QObject", "Modelation"), Modelation(false)},
         {{7}, QT_TRANSLATE_NOOP("QObject", "Freeform"), Modelation(true)}},
        reconstruction, title, panel);
}

}  // namespace vl::cad
