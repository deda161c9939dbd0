/*
 * Connects the custom-abutment workflow to the TCADWizard page. Panel and heading both give way to
 * the crowns child: each asks a child helper first and falls back to the abutment's own version
 * when that has nothing to offer.
 */
#include "TCustomAbutmentWizard.h"

#include "CustomAbutmentStepList.h"
#include "xCADRuntime.h"
#include "xCustomAbutmentReconstruction.h"
#include "xDocument.h"

#include <QCoreApplication>


TCustomAbutmentWizard::TCustomAbutmentWizard(QWidget* parent)
    : TCADWizard(parent, 40, "TCustomAbutmentWizard", QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Custom Abutment"), false) {
  AddStepPanelFrame();
}

xCustomAbutmentReconstruction* TCustomAbutmentWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xCustomAbutmentReconstruction*>(document->GetActiveReconstructionOfKind(2)) : nullptr;
}

xReconstruction* TCustomAbutmentWizard::FindReconstruction() const { return GetReconstruction(); }

QString TCustomAbutmentWizard::ErrorTitle() const {
  return QCoreApplication::translate("TCustomAbutmentWizard", QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Custom abutment error"));
}

void TCustomAbutmentWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  auto& custom = static_cast<xCustomAbutmentReconstruction&>(reconstruction);
  // The child builder reports through its result whether it handled the step; on false the
  // abutment's own list fills title and panel.
  if (!vl::cad::BuildAbutmentCrownsChildStep(custom, title, panel)) vl::cad::BuildCustomAbutmentStep(custom, title, panel);
}

QString TCustomAbutmentWizard::PageHeading(xReconstruction& reconstruction) const {
  // An empty heading is the sign that no child runs the steps, so the wizard's title is used.
  const QString child = vl::cad::AbutmentCrownsChildHeading(static_cast<const xCustomAbutmentReconstruction&>(reconstruction));
  return child.isEmpty() ? GetTitle() : child;
}
