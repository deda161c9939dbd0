/*
 * Connects the wizard base to the document's active reconstruction of kind 3 and chooses the pages
 * it shows. BuildStep and PageHeading both ask the bridge for its child on each call, so pages and
 * heading change together when the child appears or goes.
 */
#include "TWaxupBridgeWizard.h"

#include "CrownBridgeStepLists.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xWaxupBridgeReconstruction.h"

#include <QCoreApplication>

TWaxupBridgeWizard::TWaxupBridgeWizard(QWidget* parent)
    : TCADWizard(parent, 41, "TWaxupBridgeWizard", QT_TRANSLATE_NOOP("TWaxupBridgeWizard", "Waxup Bridge"), false) {
  AddStepPanelFrame();
}

xWaxupBridgeReconstruction* TWaxupBridgeWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  // Null without a document, without an active reconstruction of that kind, or when the object is
  // of another class.
  return document ? dynamic_cast<xWaxupBridgeReconstruction*>(document->GetActiveReconstructionOfKind(3)) : nullptr;
}

xReconstruction* TWaxupBridgeWizard::FindReconstruction() const { return GetReconstruction(); }

QString TWaxupBridgeWizard::ErrorTitle() const {
  return QCoreApplication::translate("TWaxupBridgeWizard", QT_TRANSLATE_NOOP("TWaxupBridgeWizard", "Waxup and bridge error"));
}

void TWaxupBridgeWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // The waxup-on-abutments child designs the crowns on its own pages.
  auto* bridge = dynamic_cast<xWaxupBridgeReconstruction*>(&reconstruction);
  // A reconstruction that is no waxup bridge also takes the second branch, which needs just the
  // base type.
  if (bridge && bridge->GetChild())
    vl::cad::BuildCrownBridgeWaxupAbutmentStep(*bridge->GetChild(), title, panel);
  else
    vl::cad::BuildWaxupBridgeStep(reconstruction, title, panel);
}

QString TWaxupBridgeWizard::PageHeading(xReconstruction& reconstruction) const {
  const auto* bridge = dynamic_cast<const xWaxupBridgeReconstruction*>(&reconstruction);
  return ChildHeading(bridge ? bridge->GetChild() : nullptr);
}
