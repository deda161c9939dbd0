/*
 * Connects the digital waxup workflow to the TCADWizard page, with a step panel frame and a teeth
 * chart. The overrides look the record up in the current document and hand it to the digital waxup
 * step list for title and panel.
 */
#include "TDigitalWaxupWizard.h"

#include "CrownBridgeStepLists.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDigitalWaxupReconstruction.h"

#include <QCoreApplication>

TDigitalWaxupWizard::TDigitalWaxupWizard(QWidget* parent)
    : TCADWizard(parent, 48, "TDigitalWaxupWizard", QT_TRANSLATE_NOOP("TDigitalWaxupWizard", "Digital Waxup"), false) {
  AddStepPanelFrame();
  AddTeethChart();
}

xDigitalWaxupReconstruction* TDigitalWaxupWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  // Null stands for both a missing document and a record that fails the cast, so callers need one
  // test.
  return document ? dynamic_cast<xDigitalWaxupReconstruction*>(document->GetActiveReconstructionOfKind(15)) : nullptr;
}

xReconstruction* TDigitalWaxupWizard::FindReconstruction() const { return GetReconstruction(); }

QString TDigitalWaxupWizard::ErrorTitle() const {
  return QCoreApplication::translate("TDigitalWaxupWizard", QT_TRANSLATE_NOOP("TDigitalWaxupWizard", "Digital waxup error"));
}

void TDigitalWaxupWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  vl::cad::BuildDigitalWaxupStep(reconstruction, title, panel);
}
