/*
 * Ties the page steps of TCADWizard to the document's active reconstruction of the scan abutment
 * waxup kind. No pointer to it is kept: FindReconstruction looks it up through the document on
 * each call. BuildStep and PageHeading both ask the reconstruction for its child, so the panel and
 * the heading change over to the child's together.
 */
#include "TScanAbutmentWaxupWizard.h"

#include "CrownBridgeStepLists.h"
#include "ScanAbutmentStepList.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xScanAbutmentWaxupReconstruction.h"

#include <QCoreApplication>

TScanAbutmentWaxupWizard::TScanAbutmentWaxupWizard(QWidget* parent)
    : TCADWizard(parent, 44, "TScanAbutmentWaxupWizard",
                 QT_TRANSLATE_NOOP("TScanAbutmentWaxupWizard", "Scan Abutment Waxup"), false) {
  AddStepPanelFrame();
}

xScanAbutmentWaxupReconstruction* TScanAbutmentWaxupWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  // Null has three sources here: no document, no active reconstruction of this kind, or one of
  // another class, since dynamic_cast turns both a null and a mismatch into null.
  return document ? dynamic_cast<xScanAbutmentWaxupReconstruction*>(
                        document->GetActiveReconstructionOfKind(xScanAbutmentWaxupReconstruction::kKind))
                  : nullptr;
}

xReconstruction* TScanAbutmentWaxupWizard::FindReconstruction() const { return GetReconstruction(); }

QString TScanAbutmentWaxupWizard::ErrorTitle() const {
  return QCoreApplication::translate("TScanAbutmentWaxupWizard",
                                     QT_TRANSLATE_NOOP("TScanAbutmentWaxupWizard", "Scan abutment waxup error"));
}

void TScanAbutmentWaxupWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // The waxup-on-abutments child designs the crowns on its own pages.
  auto* waxup = dynamic_cast<xScanAbutmentWaxupReconstruction*>(&reconstruction);
  // A reconstruction of another class also takes the else branch, which needs only the base
  // reference.
  if (waxup && waxup->GetChild())
    vl::cad::BuildCrownBridgeWaxupAbutmentStep(*waxup->GetChild(), title, panel);
  else
    vl::cad::BuildScanAbutmentWaxupStep(reconstruction, title, panel);
}

QString TScanAbutmentWaxupWizard::PageHeading(xReconstruction& reconstruction) const {
  const auto* bridge = dynamic_cast<const xScanAbutmentWaxupReconstruction*>(&reconstruction);
  return ChildHeading(bridge ? bridge->GetChild() : nullptr);
}
