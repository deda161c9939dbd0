/*
 * Ties the page steps of TCADWizard to the document's active reconstruction of kind 4, looked up
 * anew on each call. The step builder receives it as the base type, while the heading needs the
 * concrete class.
 */
#include "TScanAbutmentWizard.h"

#include "CustomAbutmentStepList.h"
#include "ScanAbutmentStepList.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xScanAbutmentReconstruction.h"

#include <QCoreApplication>

TScanAbutmentWizard::TScanAbutmentWizard(QWidget* parent)
    : TCADWizard(parent, 42, "TScanAbutmentWizard", QT_TRANSLATE_NOOP("TScanAbutmentWizard", "Scan Abutment"), false) {
  AddStepPanelFrame();
}

xScanAbutmentReconstruction* TScanAbutmentWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xScanAbutmentReconstruction*>(document->GetActiveReconstructionOfKind(4)) : nullptr;
}

xReconstruction* TScanAbutmentWizard::FindReconstruction() const { return GetReconstruction(); }

QString TScanAbutmentWizard::ErrorTitle() const {
  return QCoreApplication::translate("TScanAbutmentWizard", QT_TRANSLATE_NOOP("TScanAbutmentWizard", "Scan abutment error"));
}

void TScanAbutmentWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  vl::cad::BuildScanAbutmentStep(reconstruction, title, panel);
}

QString TScanAbutmentWizard::PageHeading(xReconstruction& reconstruction) const {
  // The static_cast is unchecked: it relies on the argument being the object FindReconstruction
  // supplied, whose class GetReconstruction has already tested with dynamic_cast. An empty child
  // heading means the wizard's own title is shown.
  const QString child = vl::cad::AbutmentCrownsChildHeading(static_cast<const xScanAbutmentReconstruction&>(reconstruction));
  return child.isEmpty() ? GetTitle() : child;
}
