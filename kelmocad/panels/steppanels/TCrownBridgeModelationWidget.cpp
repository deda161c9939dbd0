#include "TCrownBridgeModelationWidget.h"

#include "StepPanelButtons.h"
#include "xCrownBridgeReconstruction.h"

#include <QPushButton>

// Complete for the inline accessors of the record's meshes.
#include <vtkPolyData.h>

TCrownBridgeModelationWidget::TCrownBridgeModelationWidget(xReconstruction* owner, bool freeformMode, QWidget* parent)
    : TSingleToolStepWidget({"CrownBridgeModelationWidget", 0, 827, false, "activeTool"}, {}, nullptr, parent),
      reconstruction(owner),
      freeform(freeformMode) {
  finishWork = vl::cad::MakeBranchButton(this, "btnFinishWork", Tr(QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Finish Work")), 2);
  connectors = vl::cad::MakeBranchButton(this, "btnProceedWithConnectors",
                                         Tr(QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Proceed With Connectors")), 1);
  overpress = vl::cad::MakeBranchButton(this, "btnProceedWithOverpress",
                                        Tr(QT_TRANSLATE_NOOP("CrownBridgeModelationWidget", "Proceed With Overpress")), 1);
  for (QPushButton* button : {finishWork, connectors, overpress}) AddControl(button);
}

void TCrownBridgeModelationWidget::showEvent(QShowEvent* event) {
  auto* crownBridge = dynamic_cast<xCrownBridgeReconstruction*>(reconstruction);
  finishWork->setVisible(reconstruction && !freeform && reconstruction->CanFinishWork());
  connectors->setVisible(reconstruction && reconstruction->CanProceedWithConnectors());
  overpress->setVisible(crownBridge && crownBridge->CanProceedWithOverpress());
  TSingleToolStepWidget::showEvent(event);
}
