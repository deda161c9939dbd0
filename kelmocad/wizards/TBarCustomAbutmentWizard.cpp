/*
 * Ties the page steps of TCADWizard to one reconstruction kind: the base asks FindReconstruction
 * for the record at Start, Next, Back and show, then hands it to BuildStep for the step's title
 * and panel. The wizard keeps no record of its own, so a change of the active reconstruction
 * counts from the next call.
 */
#include "TBarCustomAbutmentWizard.h"

#include "BarCustomAbutmentStepList.h"
#include "xBarCustomAbutmentReconstruction.h"
#include "xCADRuntime.h"
#include "xDocument.h"

#include <QCoreApplication>

TBarCustomAbutmentWizard::TBarCustomAbutmentWizard(QWidget* parent)
    : TCADWizard(parent, 49, "TBarCustomAbutmentWizard",
                 QT_TRANSLATE_NOOP("TBarCustomAbutmentWizard", "Bar Custom Abutment"), false) {
  AddStepPanelFrame();
}

xBarCustomAbutmentReconstruction* TBarCustomAbutmentWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xBarCustomAbutmentReconstruction*>(
                        document->GetActiveReconstructionOfKind(xBarCustomAbutmentReconstruction::kKind))
                  : nullptr;
}

xReconstruction* TBarCustomAbutmentWizard::FindReconstruction() const { return GetReconstruction(); }

QString TBarCustomAbutmentWizard::ErrorTitle() const {
  return QCoreApplication::translate("TBarCustomAbutmentWizard", QT_TRANSLATE_NOOP("TBarCustomAbutmentWizard", "Bar error"));
}

void TBarCustomAbutmentWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // The static_cast relies on TCADWizard passing in what FindReconstruction returned, which
  // GetReconstruction has already checked with dynamic_cast.
  vl::cad::BuildBarCustomAbutmentStep(static_cast<xBarCustomAbutmentReconstruction&>(reconstruction), title, panel);
}
