#include "TCustomAbutmentWizard.h"

#include "CrownBridgeAbutmentStepList.h"
#include "CrownBridgeStepLists.h"
#include "TCrownBridgeModelationWidget.h"
#include "xCADRuntime.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xCustomAbutmentReconstruction.h"
#include "xDocument.h"
#include "xOverpressReconstruction.h"

#include <QCoreApplication>

#include <iterator>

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

QString TCustomAbutmentWizard::StepTitle(int step) {
  static const char* const titles[] = {
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Margin Lines"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Insert Directions"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Crown Bottoms"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Teeth Placement"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Detect Emergency Profile"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Edit Emergency Profile"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Modelation"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Screw Access"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Connectors"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Shrinking"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Shrinking Connectors"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Insert Directions"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Abutments"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Abutment Notch"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Abutment Freeform"),
      "",
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Freeform"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Milling Subtraction"),
      "",
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Insert Directions"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Milling Direction"),
      QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Freeform"),
  };
  if (step < 0 || step >= static_cast<int>(std::size(titles)) || !*titles[step]) return {};
  return QCoreApplication::translate("TCustomAbutmentWizard", titles[step]);
}

void TCustomAbutmentWizard::BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) {
  auto& custom = static_cast<xCustomAbutmentReconstruction&>(reconstruction);
  if (xCrownBridgeAbutmentReconstruction* child = custom.GetDelegate()) {
    if (child->Overpress)
      vl::cad::BuildOverpressStep(*child->Overpress, title, panel);
    else
      vl::cad::BuildCrownBridgeAbutmentStep(*child, title, panel);
    return;
  }
  const int step = custom.GetWizardStep();
  title = StepTitle(step);
  // Only the abutments' freeform is built so far: the freeform tools on the abutments.
  if (step == xCustomAbutmentReconstruction::kAbutmentFreeformStep) {
    QWidget* old = panel;
    panel = new TCrownBridgeModelationWidget(&custom, true);
    delete old;
  }
}
