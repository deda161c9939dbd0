/*
 * Connects the egg shell waxup workflow to the TCADWizard page, using the step list that
 * TEggShellWizard also uses, but with its own record type and kind.
 */
#include "TEggShellWaxupWizard.h"

#include "EggShellStepList.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xEggShellWaxupReconstruction.h"

#include <QCoreApplication>

TEggShellWaxupWizard::TEggShellWaxupWizard(QWidget* parent)
    : TCADWizard(parent, 51, "TEggShellWaxupWizard", QT_TRANSLATE_NOOP("TEggShellWaxupWizard", "Egg Shell Waxup"), false) {
  AddStepPanelFrame();
}

xEggShellWaxupReconstruction* TEggShellWaxupWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xEggShellWaxupReconstruction*>(document->GetActiveReconstructionOfKind(18)) : nullptr;
}

xReconstruction* TEggShellWaxupWizard::FindReconstruction() const { return GetReconstruction(); }

QString TEggShellWaxupWizard::ErrorTitle() const {
  // Translations are looked up per context, so this text needs its own entry under
  // TEggShellWaxupWizard; the one TCrownBridgeWizard has for the same words is not used.
  return QCoreApplication::translate("TEggShellWaxupWizard", QT_TRANSLATE_NOOP("TEggShellWaxupWizard", "Crown & bridge error"));
}

void TEggShellWaxupWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  vl::cad::BuildEggShellStep(reconstruction, title, panel);
}
