/*
 * Chooses the page of an egg shell, or of its shell delegate while it has one; the egg shell's own
 * step then plays no part. Without a delegate the wizard step is first mapped to a Step value,
 * which selects the panel, while the title comes from the reconstruction itself. Both routes put
 * the new panel into the slot through the same helper, which deletes the former one.
 */
#include "EggShellStepList.h"

#include "TCrownBridgeConnectorsWidget.h"
#include "TCrownBridgeEditEmergencyProfileWidget.h"
#include "TCrownBridgeFreeformWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeMarginWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TCrownBridgeTeethPlacementWidget.h"
#include "TILProvisionalBlockoutWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "TScanAbutmentBottomMarginLinesWidget.h"
#include "TScanAbutmentMarginWidget.h"
#include "TWaxupBridgeAbutmentNotchWidget.h"
#include "xEggShellReconstruction.h"

#include <QCoreApplication>
#include <QString>

namespace vl::cad {

namespace {

using Step = xEggShellReconstruction::Step;

// Gives null for kShell, which BuildEggShellStep turns away beforehand: a null would otherwise go
// into the slot and the shown panel would be deleted. There is no default, so a compiler that
// checks enum switches can report a Step without a case.
QWidget* MakePanel(xEggShellReconstruction& r, Step step) {
  switch (step) {
    case Step::kMarginLines:
      // The markers of the scan bodies on the model; the egg shells list no pontics here.
      return new TScanAbutmentMarginWidget(&r, false);
    case Step::kTeethPlacement:
      return new TCrownBridgeTeethPlacementWidget(&r);
    case Step::kBottomMargin:
      return new TScanAbutmentBottomMarginLinesWidget(&r);
    case Step::kDetectProfile:
      return new TCrownBridgeMarginWidget(&r, 0, true);
    case Step::kEditProfile:
      return new TCrownBridgeEditEmergencyProfileWidget(&r);
    case Step::kModelation:
      return new TCrownBridgeModelationWidget(&r, false);
    case Step::kScrewAccess:
      return new TILProvisionalPillarSetupWidget(&r);
    case Step::kInsertDirection:
    case Step::kTelescopicInsertDirection:
      return new TCrownBridgeInsertDirectionsWidget(&r);
    case Step::kAbutments:
      return new TCrownBridgeParametricAbutmentsWidget(&r);
    case Step::kAbutmentNotch:
      return new TWaxupBridgeAbutmentNotchWidget(&r);
    case Step::kAbutmentFreeform:
      return new TCrownBridgeFreeformWidget(&r);
    case Step::kBlockout:
      return new TILProvisionalBlockoutWidget(&r);
    case Step::kShell:
      break;
  }
  return nullptr;
}

// The slot points to the new panel before the old one is deleted, so code reached from the old
// panel's destructor does not find a dying widget there. An empty slot is fine, since deleting
// null does nothing. `made` must not be the panel already in the slot.
void Replace(QWidget*& panel, QWidget* made) {
  QWidget* old = panel;
  panel = made;
  delete old;
}

}  // namespace

void BuildShellStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  const int step = reconstruction.GetWizardStep();
  const bool crowns = reconstruction.GetKind() == 13;
  // Kind 13 has steps 0 to 3, any other kind only 0 and 1. Kind 19 at step 2 therefore leaves
  // here, before title or panel is touched, and the "Connectors" branch below needs no kind test
  // of its own.
  if (step < 0 || step > (crowns ? 3 : 1)) return;
  if (step == 2) {
    title = QCoreApplication::translate("QObject", QT_TRANSLATE_NOOP("QObject", "Connectors"));
    Replace(panel, new TCrownBridgeConnectorsWidget(&reconstruction));
    return;
  }
  title = step == 0 ? QCoreApplication::translate("QObject", QT_TRANSLATE_NOOP("QObject", "Modelation"))
                    : QCoreApplication::translate("QObject", QT_TRANSLATE_NOOP("QObject", "Freeform"));
  // The modelation shows the shell values; the freeform pages work on the shelled crowns.
  Replace(panel, new TCrownBridgeModelationWidget(&reconstruction, step != 0));
}

void BuildEggShellStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  auto* egg = dynamic_cast<xEggShellReconstruction*>(&reconstruction);
  if (!egg) return;
  if (xCrownBridgeReconstruction* shell = egg->GetShell()) {
    BuildShellStep(*shell, title, panel);
    return;
  }
  const int step = egg->StepOf(egg->GetWizardStep());
  // A negative value and kShell both mean that there is no page to build. The test has to come
  // before the title is set and before the cast to Step below.
  if (step < 0 || step == Step::kShell) return;
  title = egg->GetStepTitle();
  Replace(panel, MakePanel(*egg, static_cast<Step>(step)));
}

}  // namespace vl::cad
