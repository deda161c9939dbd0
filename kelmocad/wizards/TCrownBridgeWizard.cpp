/*
 * Connects the crown-and-bridge workflow to the TCADWizard page. The overrides find the record in
 * the current document, name the error title and choose between the overpress list and the
 * record's own list.
 */
#include "TCrownBridgeWizard.h"

#include "CrownBridgeStepLists.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xOverpressReconstruction.h"

#include <QCoreApplication>

// Complete for the inline accessors of the record's meshes.
#include <vtkPolyData.h>

namespace {

// Translates at run time in the wizard's context. QT_TRANSLATE_NOOP at the caller just marks the
// literal for extraction, so the text arrives here untranslated.
QString Tr(const char* text) { return QCoreApplication::translate("TCrownBridgeWizard", text); }

}  // namespace

TCrownBridgeWizard::TCrownBridgeWizard(QWidget* parent)
    : TCADWizard(parent, 38, "TCrownBridgeWizard", QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Crown & Bridge"), false) {
  AddStepPanelFrame();
}

xCrownBridgeReconstruction* TCrownBridgeWizard::GetReconstruction() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xCrownBridgeReconstruction*>(document->GetActiveReconstructionOfKind(0)) : nullptr;
}

xReconstruction* TCrownBridgeWizard::FindReconstruction() const { return GetReconstruction(); }

QString TCrownBridgeWizard::ErrorTitle() const { return Tr(QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Crown & bridge error")); }

void TCrownBridgeWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  // The cast is unchecked: it relies on being handed the record from FindReconstruction, whose
  // type GetReconstruction has already tested.
  auto& crownBridge = static_cast<xCrownBridgeReconstruction&>(reconstruction);
  if (crownBridge.Overpress)
    vl::cad::BuildOverpressStep(*crownBridge.Overpress, title, panel);
  else
    vl::cad::BuildCrownBridgeStep(crownBridge, title, panel);
}
