/*
 * Connects the denture workflow to the TCADWizard page, which gets a teeth chart besides the step
 * panel frame. The overrides look the record up afresh and leave title and panel to the denture
 * step list.
 */
#include "TDentureWizard.h"

#include "CrownBridgeStepLists.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDentureReconstruction.h"

#include <QCoreApplication>

TDentureWizard::TDentureWizard(QWidget* parent)
    : TCADWizard(parent, 47, "TDentureWizard", QT_TRANSLATE_NOOP("TDentureWizard", "Denture"), false) {
  AddStepPanelFrame();
  AddTeethChart();
}

xDentureReconstruction* TDentureWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  // Kind and type must both match: a record that is not a denture one becomes null in the
  // dynamic_cast.
  return document ? dynamic_cast<xDentureReconstruction*>(document->GetActiveReconstructionOfKind(14)) : nullptr;
}

xReconstruction* TDentureWizard::FindReconstruction() const { return GetReconstruction(); }

QString TDentureWizard::ErrorTitle() const {
  return QCoreApplication::translate("TDentureWizard", QT_TRANSLATE_NOOP("TDentureWizard", "Denture error"));
}

void TDentureWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  vl::cad::BuildDentureStep(reconstruction, title, panel);
}
