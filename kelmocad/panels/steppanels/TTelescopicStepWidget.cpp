/*
 * Adds one branch button to the single-tool panel and decides at each show whether it is visible,
 * before the base class starts the tool.
 */
#include "TTelescopicStepWidget.h"

#include "StepPanelButtons.h"
#include "StepPanelKit.h"
#include "TVLButton.h"
#include "xReconstruction.h"

#include <QCoreApplication>

TTelescopicStepWidget::TTelescopicStepWidget(const Form& form, Properties properties, xReconstruction* owner,
                                             QWidget* parent)
    : TSingleToolStepWidget(form, std::move(properties), owner, parent), reconstruction(owner) {
  // One text, translated under each panel's own form name.
  static const char* const kText[] = {
      QT_TRANSLATE_NOOP("CrownBridgeCrownBottomWidget", "Proceed With Telescopic Abutment"),
      QT_TRANSLATE_NOOP("CrownBridgeTeethPlacementWidget", "Proceed With Telescopic Abutment"),
  };
  // Tr looks the text up under the form's own name at run time, so one entry serves both panels;
  // the second entry only marks the text for translation in the other context.
  telescopic = vl::cad::MakeKitButton(this, "btnProceedWithTelescopicAbutment", Tr(kText[0]), false);
  vl::cad::ConnectBranchButton(this, telescopic, 1);
  AddControl(telescopic);
}

QAbstractButton* TTelescopicStepWidget::GetTelescopicButton() const { return telescopic; }

void TTelescopicStepWidget::showEvent(QShowEvent* event) {
  // A null reconstruction hides the button.
  telescopic->setVisible(reconstruction && reconstruction->CanProceedWithTelescopicAbutment());
  TSingleToolStepWidget::showEvent(event);
}
