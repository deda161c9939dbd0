/*
 * Builds the pillar step's panel once, in its constructor: the proceed buttons, then the teeth
 * list, then the apply button. The base class runs the tool and carries the list; only the proceed
 * buttons are made here, from a table whose rows take their visibility and branch from the
 * reconstruction. That state is read while the panel is built and is not read again here.
 */
#include "TILProvisionalPillarSetupWidget.h"

#include "StepPanelButtons.h"
#include "xReconstruction.h"

#include <QPushButton>

TILProvisionalPillarSetupWidget::TILProvisionalPillarSetupWidget(xReconstruction* reconstruction, QWidget* parent)
    : TPillarSpacerStepWidget("ILProvisionalPillarSetupWidget", kToolId, reconstruction, parent) {
  // AddProceedButtons asks the reconstruction for its kind at once, so a null one gets no proceed
  // buttons.
  if (reconstruction) AddProceedButtons(reconstruction);
  // Pillars stand under crowns only.
  AddTeethList(reconstruction, true);
  AddApplyButton(QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Apply To All Pillars"));
}

TILProvisionalPillarSetupWidget::~TILProvisionalPillarSetupWidget() = default;

void TILProvisionalPillarSetupWidget::AddProceedButtons(xReconstruction* reconstruction) {
  const int kind = reconstruction->GetType();
  const bool waxupKind = kind == 3 || kind == 7;
  struct Proceed {
    const char* objectName;
    const char* text;
    bool shown;
    int branch;  // -1: none
  };
  const Proceed buttons[] = {
      {"btnFinishWork", QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Finish Work"),
       reconstruction->CanFinishWork(), 2},
      {"btnProceedWithConnectors", QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Proceed With Connectors"),
       reconstruction->CanProceedWithConnectors(), 1},
      {"btnProceedWithAbutments", QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Proceed With Abutments"),
       reconstruction->CanProceedWithAbutments(), waxupKind ? 1 : 3},
      {"btnProceedWithTelescopicAbutments",
       QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Proceed With Telescopic Abutments"),
       reconstruction->CanProceedWithTelescopicAbutment(), waxupKind ? 2 : 4},
      {"btnProceedWithShrink", QT_TRANSLATE_NOOP("ILProvisionalPillarSetupWidget", "Proceed With Shrink"),
       reconstruction->CanProceedWithShrink(), waxupKind ? 3 : -1},
  };
  for (const Proceed& proceed : buttons) {
    // Branch -1 gives a plain button with no branch behind it: for Shrink the number is 3 with
    // kind 3 but -1 with kind 1.
    QPushButton* button = proceed.branch >= 0
                              ? vl::cad::MakeBranchButton(this, proceed.objectName, Tr(proceed.text), proceed.branch)
                              : new QPushButton(Tr(proceed.text), this);
    button->setObjectName(QString::fromLatin1(proceed.objectName));
    button->setVisible(proceed.shown);
    AddControl(button);
  }
}

