/*
 * Connects the waxup workflow to the TCADWizard page. The overrides find the record in the current
 * document, name the error title and pick the step list, which depends on whether the record holds
 * an overpress follow-up.
 */
#include "TCrownBridgeWaxupWizard.h"

#include "CrownBridgeStepLists.h"
#include "xCADRuntime.h"
#include "xCrownBridgeWaxupReconstruction.h"
#include "xDocument.h"
#include "xOverpressWaxupReconstruction.h"

#include <QCoreApplication>

TCrownBridgeWaxupWizard::TCrownBridgeWaxupWizard(QWidget* parent)
    : TCADWizard(parent, 43, "TCrownBridgeWaxupWizard", QT_TRANSLATE_NOOP("TCrownBridgeWaxupWizard", "Crown & Bridge Waxup"), false) {
  AddStepPanelFrame();
}

xCrownBridgeWaxupReconstruction* TCrownBridgeWaxupWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xCrownBridgeWaxupReconstruction*>(document->GetActiveReconstructionOfKind(6)) : nullptr;
}

xReconstruction* TCrownBridgeWaxupWizard::FindReconstruction() const { return GetReconstruction(); }

QString TCrownBridgeWaxupWizard::ErrorTitle() const {
  return QCoreApplication::translate("TCrownBridgeWaxupWizard", QT_TRANSLATE_NOOP("TCrownBridgeWaxupWizard", "Crown and bridge waxup error"));
}

// The cast is to a pointer, so a record of another type gives null and falls through to the waxup
// list, which takes the base reference. The follow-up is tested on each call, so the page changes
// lists as soon as it appears or goes.
void TCrownBridgeWaxupWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // While the overpress follow-up exists the page shows its steps.
  auto* waxup = dynamic_cast<xCrownBridgeWaxupReconstruction*>(&reconstruction);
  if (waxup && waxup->OverpressWaxup)
    vl::cad::BuildOverpressStep(*waxup->OverpressWaxup, title, panel);
  else
    vl::cad::BuildCrownBridgeWaxupStep(reconstruction, title, panel);
}
