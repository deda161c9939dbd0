#include "TTelescopicStepWidget.h"

#include "StepPanelButtons.h"
#include "xReconstruction.h"

#include <QCoreApplication>
#include <QPushButton>

TTelescopicStepWidget::TTelescopicStepWidget(const Form& form, Properties properties, xReconstruction* owner,
                                             QWidget* parent)
    : TSingleToolStepWidget(form, std::move(properties), owner, parent), reconstruction(owner) {
  // The text is translated under the form's own name, as each panel's form names it.
  telescopic = vl::cad::MakeBranchButton(this, "btnProceedWithTelescopicAbutment",
                                         Tr(QT_TRANSLATE_NOOP("CrownBridgeCrownBottomWidget", "Proceed With Telescopic Abutment")), 1);
  AddControl(telescopic);
}

void TTelescopicStepWidget::showEvent(QShowEvent* event) {
  telescopic->setVisible(reconstruction && reconstruction->CanProceedWithTelescopicAbutment());
  TSingleToolStepWidget::showEvent(event);
}
