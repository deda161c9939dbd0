#include "FormPanelsStart.h"

#include "Ui_TfrmMainFormClass.h"

#include <QBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

namespace vl::form {

void FloatFormPanels(Ui_TfrmMainFormClass& ui) {
  if (!ui.pnlParent) return;
  // The view host takes all the height the window's other rows leave.
  if (ui.verticalLayout) ui.verticalLayout->setStretchFactor(ui.pnlParent, 1);
  auto* settingsColumn = ui.pnlSettings ? qobject_cast<QBoxLayout*>(ui.pnlSettings->layout()) : nullptr;
  // The wizard steps' pages go into the settings column, in the form's order, hidden: each step's
  // arrangement shows its own pages.  The change-measurement row waits hidden for the implant
  // layout, which shows it below the selected implant.
  const QList<QWidget*> stepPanels = {
      ui.settings3DLabel,    ui.selectPanoLbl,          ui.pnlWizardDrawCPR,       ui.pnlWizardDrawNervesOuter,
      ui.generateSrfcPnl,    ui.freeModellationPnl,     ui.specialModePnl,         ui.finishPnl,
      ui.additionalSculptingPnl, ui.implantPreviewOuterPnl, ui.addModifyImplantPnl};
  for (QWidget* panel : ui.FormPanels()) {
    if (!panel) continue;
    if (QLayout* column = panel->parentWidget() ? panel->parentWidget()->layout() : nullptr)
      column->removeWidget(panel);
    if (settingsColumn && stepPanels.contains(panel)) {
      panel->setParent(ui.pnlSettings);
      settingsColumn->addWidget(panel);
      panel->hide();
    } else {
      panel->hide();
    }
  }
}

}  // namespace vl::form
