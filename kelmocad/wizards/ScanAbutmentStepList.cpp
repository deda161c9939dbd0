/*
 * Three builders turn the wizard step of a scan marker workflow into a title and a new panel. Each
 * first casts the reconstruction to its own class and changes nothing when the cast fails. The
 * opening pages come from one shared helper, numbered in its own way. After them the scan
 * abutments go on to the custom abutments' list with a shifted step, while the bar and the waxup
 * have switches of their own. All panels made here enter the slot through one function that
 * deletes the former panel.
 */
#include "ScanAbutmentStepList.h"

#include "CustomAbutmentStepList.h"
#include "TAbutmentBarConstructionWidget.h"
#include "TBarAttachmentsWidget.h"
#include "TCrownBridgeEditEmergencyProfileWidget.h"
#include "TCrownBridgeFreeformWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeMarginWidget.h"
#include "TCrownBridgeMillingSubtractionWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TCrownBridgeTeethPlacementWidget.h"
#include "TCrownBridgeWaxupShrinkingWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "TScanAbutmentBottomMarginLinesWidget.h"
#include "TScanAbutmentMarginWidget.h"
#include "TWaxupBridgeAbutmentNotchWidget.h"
#include "xScanAbutmentWaxupReconstruction.h"

#include <QCoreApplication>
#include <QString>

namespace vl::cad {

namespace {

// The caller has already constructed `made`, so old and new panel exist side by side for a moment;
// the slot is switched before the old one is deleted. `title` has to be the untranslated source
// text marked under the same "QObject" context, or the lookup finds no translation and returns the
// text as it is.
void Show(const char* title, QWidget* made, QString& titleOut, QWidget*& panel) {
  titleOut = QCoreApplication::translate("QObject", title);
  QWidget* old = panel;
  panel = made;
  delete old;
}

// The four first steps of both kinds; false for a later step.
bool BuildMarkerStep(xReconstruction& r, int step, QString& title, QWidget*& panel) {
  switch (step) {
    case 0:
      // Every tooth is listed: the user makes each a crown on a marker or a pontic.
      Show(QT_TRANSLATE_NOOP("QObject", "Margin Lines"), new TScanAbutmentMarginWidget(&r, true), title, panel);
      return true;
    case 1:
      Show(QT_TRANSLATE_NOOP("QObject", "Teeth Placement"), new TCrownBridgeTeethPlacementWidget(&r), title, panel);
      return true;
    case 2:
      Show(QT_TRANSLATE_NOOP("QObject", "Bottom Margin"), new TScanAbutmentBottomMarginLinesWidget(&r), title, panel);
      return true;
    case 3:
      Show(QT_TRANSLATE_NOOP("QObject", "Detect Emergency Profile"), new TCrownBridgeMarginWidget(&r, 0, true), title,
           panel);
      return true;
    default:
      return false;
  }
}

}  // namespace

void BuildScanAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  auto* scan = dynamic_cast<xScanAbutmentReconstruction*>(&reconstruction);
  if (!scan) return;
  // Comes before the step is read: while a child exists, its pages replace this list whatever step
  // the scan abutment itself stands at, even if the child's list builds nothing.
  if (BuildAbutmentCrownsChildStep(*scan, title, panel)) return;
  const int step = scan->GetWizardStep();
  // The range test runs first and guards the shift below: step -1 would turn into 0 and show the
  // custom abutments' "Margin Lines". Steps 0 to 3 end in the marker helper, so only 4 to 24 go
  // further.
  if (step < 0 || step > 24 || BuildMarkerStep(*scan, step, title, panel)) return;
  // Step 4 asks for 5, "Edit Emergency Profile", and step 24 for 25, the last "Freeform". Steps 18
  // and 21 become 19 and 22, which have no entry there, so title and panel stay.
  BuildCustomAbutmentStepAt(*scan, step + 1, title, panel);
  // The custom abutments' two insert-direction pages are singular here.
  if (step == 13 || step == 22) title = QCoreApplication::translate("QObject", QT_TRANSLATE_NOOP("QObject", "Insert Direction"));
}

void BuildBarScanAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  auto* bar = dynamic_cast<xBarScanAbutmentReconstruction*>(&reconstruction);
  if (!bar) return;
  const int step = bar->GetWizardStep();
  // Steps 0 to 3 end here. No range check is needed, because the helper refuses other numbers and
  // the switch's default ignores what it does not list.
  if (BuildMarkerStep(*bar, step, title, panel)) return;
  switch (step) {
    case 4:
      Show(QT_TRANSLATE_NOOP("QObject", "Edit Emergency Profile"), new TCrownBridgeEditEmergencyProfileWidget(bar),
           title, panel);
      break;
    case 5:
      Show(QT_TRANSLATE_NOOP("QObject", "Screw Access"), new TILProvisionalPillarSetupWidget(bar), title, panel);
      break;
    case 6:
    case 13:
      Show(QT_TRANSLATE_NOOP("QObject", "Insert Directions"), new TCrownBridgeInsertDirectionsWidget(bar), title, panel);
      break;
    case 7:
      Show(QT_TRANSLATE_NOOP("QObject", "Abutments"), new TCrownBridgeParametricAbutmentsWidget(bar), title, panel);
      break;
    case 8:
      Show(QT_TRANSLATE_NOOP("QObject", "Bar Construction"), new TAbutmentBarConstructionWidget(bar), title, panel);
      break;
    case 9:
      Show(QT_TRANSLATE_NOOP("QObject", "Bar Modelation"), new TCrownBridgeModelationWidget(bar, false), title, panel);
      break;
    case 10:
    // Both freeform pages use the widget class of "Bar Modelation" at step 9; only the flag, true
    // here and false there, sets them apart.
    case 12:
      Show(QT_TRANSLATE_NOOP("QObject", "Freeform"), new TCrownBridgeModelationWidget(bar, true), title, panel);
      break;
    case 11:
      Show(QT_TRANSLATE_NOOP("QObject", "Milling Subtraction"), new TCrownBridgeMillingSubtractionWidget(bar), title,
           panel);
      break;
    case 14:
      // The same widget class as at steps 6 and 13; only the title shown differs.
      Show(QT_TRANSLATE_NOOP("QObject", "Milling Direction"), new TCrownBridgeInsertDirectionsWidget(bar), title, panel);
      break;
    case 15:
      Show(QT_TRANSLATE_NOOP("QObject", "Bar Attachments"), new TBarAttachmentsWidget(bar), title, panel);
      break;
    default:
      break;
  }
}

void BuildScanAbutmentWaxupStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  auto* r = dynamic_cast<xScanAbutmentWaxupReconstruction*>(&reconstruction);
  if (!r) return;
  const int step = r->GetWizardStep();
  // The markers' first steps without the teeth placement.
  if (step == 0 || step == 2) {
    // The helper counts in its own numbers: step 2 here is its step 3, "Detect Emergency Profile".
    // Passing 2 unchanged would show "Bottom Margin", which is step 1 in this workflow. The result
    // can be dropped, since the helper knows both 0 and 3.
    BuildMarkerStep(*r, step == 0 ? 0 : 3, title, panel);
    return;
  }
  switch (step) {
    case 3:
      Show(QT_TRANSLATE_NOOP("QObject", "Edit Emergency Profile"), new TCrownBridgeEditEmergencyProfileWidget(r), title,
           panel);
      break;
    // The same page as the helper's step 2, built directly here.
    case 1:
      Show(QT_TRANSLATE_NOOP("QObject", "Bottom Margin"), new TScanAbutmentBottomMarginLinesWidget(r), title, panel);
      break;
    case 4:
      Show(QT_TRANSLATE_NOOP("QObject", "Modelation"), new TCrownBridgeModelationWidget(r, false), title, panel);
      break;
    case 5:
      Show(QT_TRANSLATE_NOOP("QObject", "Screw Access"), new TILProvisionalPillarSetupWidget(r), title, panel);
      break;
    // One page serves three places: after the screw access (6), after the shrinking (13) and after
    // the milling subtraction (15).
    case 6:
    case 13:
    case 15:
      Show(QT_TRANSLATE_NOOP("QObject", "Freeform"), new TCrownBridgeModelationWidget(r, true), title, panel);
      break;
    case 7:
    case 16:
      Show(QT_TRANSLATE_NOOP("QObject", "Insert Directions"), new TCrownBridgeInsertDirectionsWidget(r), title, panel);
      break;
    case 8:
      Show(QT_TRANSLATE_NOOP("QObject", "Abutments"), new TCrownBridgeParametricAbutmentsWidget(r), title, panel);
      break;
    case 9:
      Show(QT_TRANSLATE_NOOP("QObject", "Abutment Notch"), new TWaxupBridgeAbutmentNotchWidget(r), title, panel);
      break;
    // Unlike the "Freeform" steps, which use the modelation widget with its flag set, this page
    // has the freeform widget.
    case 10:
      Show(QT_TRANSLATE_NOOP("QObject", "Abutment Freeform"), new TCrownBridgeFreeformWidget(r), title, panel);
      break;
    case 12:
      Show(QT_TRANSLATE_NOOP("QObject", "Shrink"), new TCrownBridgeWaxupShrinkingWidget(r), title, panel);
      break;
    case 14:
      Show(QT_TRANSLATE_NOOP("QObject", "Milling Subtraction"), new TCrownBridgeMillingSubtractionWidget(r), title,
           panel);
      break;
    case 17:
      Show(QT_TRANSLATE_NOOP("QObject", "Milling Direction"), new TCrownBridgeInsertDirectionsWidget(r), title, panel);
      break;
    // Numbers outside 0 to 17 end here too, with title and panel unchanged.
    default:  // 11: the child's pages
      break;
  }
}

}  // namespace vl::cad
