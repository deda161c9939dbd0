/*
 * Supplies the hooks through which TCADWizard runs its page steps on the active reconstruction of
 * one kind, looked up afresh at each call.
 */
#include "TBarScanAbutmentWizard.h"

#include "ScanAbutmentStepList.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xBarScanAbutmentReconstruction.h"

#include <QCoreApplication>

TBarScanAbutmentWizard::TBarScanAbutmentWizard(QWidget* parent)
    : TCADWizard(parent, 50, "TBarScanAbutmentWizard", QT_TRANSLATE_NOOP("TBarScanAbutmentWizard", "Bar Scan Abutment"), false) {
  // Without this frame the base has no itemsLayout, and ShowStepPanel would stop at the page title
  // without calling BuildStep.
  AddStepPanelFrame();
}

xBarScanAbutmentReconstruction* TBarScanAbutmentWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  // Null also when the record found is of another class; Start, Next and Back then return false.
  return document ? dynamic_cast<xBarScanAbutmentReconstruction*>(document->GetActiveReconstructionOfKind(17)) : nullptr;
}

xReconstruction* TBarScanAbutmentWizard::FindReconstruction() const { return GetReconstruction(); }

QString TBarScanAbutmentWizard::ErrorTitle() const {
  return QCoreApplication::translate("TBarScanAbutmentWizard", QT_TRANSLATE_NOOP("TBarScanAbutmentWizard", "Bar error"));
}

void TBarScanAbutmentWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  vl::cad::BuildBarScanAbutmentStep(reconstruction, title, panel);
}
