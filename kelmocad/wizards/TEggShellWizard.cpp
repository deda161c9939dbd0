/*
 * Connects the egg shell workflow to the TCADWizard page: the record is looked up in the current
 * document on each call, and title and panel come from the shared egg shell step list.
 */
#include "TEggShellWizard.h"

#include "EggShellStepList.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xEggShellReconstruction.h"

#include <QCoreApplication>

TEggShellWizard::TEggShellWizard(QWidget* parent)
    : TCADWizard(parent, 46, "TEggShellWizard", QT_TRANSLATE_NOOP("TEggShellWizard", "Egg Shell"), false) {
  AddStepPanelFrame();
}

xEggShellReconstruction* TEggShellWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  // Yields null unless the record found is an xEggShellReconstruction, even if one of kind 12 is
  // active.
  return document ? dynamic_cast<xEggShellReconstruction*>(document->GetActiveReconstructionOfKind(12)) : nullptr;
}

xReconstruction* TEggShellWizard::FindReconstruction() const { return GetReconstruction(); }

QString TEggShellWizard::ErrorTitle() const {
  return QCoreApplication::translate("TEggShellWizard", QT_TRANSLATE_NOOP("TEggShellWizard", "Egg shell error"));
}

void TEggShellWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  vl::cad::BuildEggShellStep(reconstruction, title, panel);
}
