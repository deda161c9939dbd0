/*
 * Supplies what the wizard base needs for this one workflow: the reconstruction to drive, the
 * title for errors, and each step's title and panel. It keeps no state of its own; the
 * reconstruction is looked up in the document at each call.
 */
#include "TInlayOnlayWizard.h"

#include "CrownBridgeStepLists.h"
#include "xCADRuntime.h"
#include "xInlayOnlayReconstruction.h"
#include "xDocument.h"

#include <QCoreApplication>

TInlayOnlayWizard::TInlayOnlayWizard(QWidget* parent)
    : TCADWizard(parent, 52, "TInlayOnlayWizard", QT_TRANSLATE_NOOP("TInlayOnlayWizard", "Inlay / Onlay"), false) {
  AddStepPanelFrame();
}

xInlayOnlayReconstruction* TInlayOnlayWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  // An active reconstruction of another class gives null just as a missing one does, so callers
  // have to test the result.
  return document ? dynamic_cast<xInlayOnlayReconstruction*>(document->GetActiveReconstructionOfKind(20)) : nullptr;
}

xReconstruction* TInlayOnlayWizard::FindReconstruction() const { return GetReconstruction(); }

QString TInlayOnlayWizard::ErrorTitle() const {
  return QCoreApplication::translate("TInlayOnlayWizard", QT_TRANSLATE_NOOP("TInlayOnlayWizard", "Crown & bridge error"));
}

void TInlayOnlayWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  vl::cad::BuildInlayOnlayStep(reconstruction, title, panel);
}
