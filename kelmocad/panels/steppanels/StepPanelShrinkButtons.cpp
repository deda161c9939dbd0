/*
 * Makes two tool buttons that share one parameter bag and switches their visibility together.
 * MakeAbutmentShrinkButtons ends by calling ShowAbutmentShrinkButtons, so the first state and
 * later refreshes follow the same rule.
 */
#include "StepPanelShrinkButtons.h"

#include "StepPanelToolButtons.h"
#include "xCustomAbutmentReconstruction.h"
#include "xReconstructionParam.h"
#include "xToolButton.h"
#include "xToolButtons.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace vl::cad {

namespace {

xCustomAbutmentReconstruction* CustomOf(xReconstruction* reconstruction) {
  return dynamic_cast<xCustomAbutmentReconstruction*>(reconstruction);
}

// The context must equal the one in the QT_TRANSLATE_NOOP marks, which merely tag the texts for
// extraction; the lookup happens here, at run time.
QString Tr(const char* text) { return QCoreApplication::translate("AbutmentShrinkButtons", text); }

}  // namespace

std::unique_ptr<xToolButtons> MakeAbutmentShrinkButtons(QWidget* panel, xReconstruction* reconstruction,
                                                        const std::function<void(QWidget*)>& add) {
  if (!CustomOf(reconstruction)) return nullptr;
  const TSingleToolStepWidget::Properties bag = {{"Reconstruction", AddressParam(reconstruction)}};
  std::unique_ptr<xToolButtons> buttons = MakeStepToolButtons(
      panel,
      {{"btnShrinkingAbutments", Tr(QT_TRANSLATE_NOOP("AbutmentShrinkButtons", "Shrinking Abutments")), 71, bag},
       {"btnMovementConstraints", Tr(QT_TRANSLATE_NOOP("AbutmentShrinkButtons", "Movement Constraints")), 73, bag}},
      add);
  ShowAbutmentShrinkButtons(buttons.get(), reconstruction);
  return buttons;
}

void ShowAbutmentShrinkButtons(const xToolButtons* buttons, xReconstruction* reconstruction) {
  if (!buttons) return;
  xCustomAbutmentReconstruction* custom = CustomOf(reconstruction);
  // A null reconstruction or one of another class casts to null and hides both buttons, as an
  // empty shrink list does; one shrink is enough to show them.
  const bool shrinks = custom && !custom->GetAbutmentShrinks().empty();
  for (int tool : {71, 73})
    if (QAbstractButton* button = FindToolButton(*buttons, tool)) button->setVisible(shrinks);
}

}  // namespace vl::cad
