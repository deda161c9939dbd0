/*
 * Connects the mockup workflow to the TCADWizard page through three overrides: one supplies the
 * record, one the error title, one the step's title and panel. The record is looked up in the
 * current document on every call, so no pointer to it is kept here.
 */
#include "TCrownBridgeMockupWizard.h"

#include "CrownBridgeStepLists.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xCrownBridgeMockupReconstruction.h"

#include <QCoreApplication>

TCrownBridgeMockupWizard::TCrownBridgeMockupWizard(QWidget* parent)
    : TCADWizard(parent, 45, "TCrownBridgeMockupWizard", QT_TRANSLATE_NOOP("TCrownBridgeMockupWizard", "Crown & Bridge Mockup"), false) {
  AddStepPanelFrame();
  AddTeethChart();
}

xCrownBridgeMockupReconstruction* TCrownBridgeMockupWizard::GetReconstruction() {
  // The document can be null; a record of another type also ends as null through the dynamic_cast.
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xCrownBridgeMockupReconstruction*>(document->GetActiveReconstructionOfKind(11)) : nullptr;
}

xReconstruction* TCrownBridgeMockupWizard::FindReconstruction() const { return GetReconstruction(); }

QString TCrownBridgeMockupWizard::ErrorTitle() const {
  return QCoreApplication::translate("TCrownBridgeMockupWizard", QT_TRANSLATE_NOOP("TCrownBridgeMockupWizard", "Crown & bridge mockup error"));
}

void TCrownBridgeMockupWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  vl::cad::BuildCrownBridgeMockupStep(reconstruction, title, panel);
}
