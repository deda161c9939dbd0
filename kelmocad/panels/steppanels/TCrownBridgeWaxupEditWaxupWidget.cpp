/*
 * Looks the waxup up once, binds three cut buttons to it and disables them with an explaining
 * tooltip when there is none. The two getters search the button set by tool id, so they work only
 * after the constructor has built it.
 */
#include "TCrownBridgeWaxupEditWaxupWidget.h"

#include "StepPanelToolButtons.h"
#include "xMeshLabel.h"
#include "xReconstructionRecord.h"
#include "xToolButtons.h"

#include <QAbstractButton>

namespace {

constexpr int kWaxupKind = 12;

// Returns null for a reconstruction that is null or no record, which the constructor treats like
// one without a waxup.
xMeshLabel* FindWaxup(xReconstruction* reconstruction) {
  auto* record = dynamic_cast<xReconstructionRecord*>(reconstruction);
  return record ? record->FindObjectByType(kWaxupKind, -1) : nullptr;
}

}  // namespace

TCrownBridgeWaxupEditWaxupWidget::TCrownBridgeWaxupEditWaxupWidget(xReconstruction* reconstruction, QWidget* parent)
    : TSingleToolStepWidget({"CrownBridgeWaxupEditWaxupWidget", 0, 827, false, "activeTool"}, {}, nullptr, parent),
      waxup(FindWaxup(reconstruction)) {
  // As an object, as the mesh edit panel hands its label: the cut tools read it so.
  const QVariant address = QVariant::fromValue<QObject*>(waxup);
  // Without a waxup the bags hold a null object pointer, so the buttons must be disabled below
  // before a click can start a tool with it.
  toolButtons = vl::cad::MakeStepToolButtons(
      this,
      {{"btnCutByArea", Tr(QT_TRANSLATE_NOOP("CrownBridgeWaxupEditWaxupWidget", "Cut By Area")), 15, {{"VisualObject", address}}},
       {"btnCutByBrush", Tr(QT_TRANSLATE_NOOP("CrownBridgeWaxupEditWaxupWidget", "Cut By Brush")), 16, {{"MeshLabel", address}}},
       {"btnCutBySpline", Tr(QT_TRANSLATE_NOOP("CrownBridgeWaxupEditWaxupWidget", "Cut By Spline")), 17,
        {{"MeshLabel", address}}}},
      [this](QWidget* button) { AddControl(button); });
  if (waxup) return;
  const QString why = Tr(QT_TRANSLATE_NOOP("CrownBridgeWaxupEditWaxupWidget", "The reconstruction has no waxup to cut."));
  for (int tool : {15, 16, 17}) {
    // These ids have to be among those bound above, because the result is used without a null
    // test.
    QAbstractButton* button = GetToolButton(tool);
    button->setEnabled(false);
    button->setToolTip(why);
  }
}

// The set goes before the buttons it binds.
TCrownBridgeWaxupEditWaxupWidget::~TCrownBridgeWaxupEditWaxupWidget() { toolButtons.reset(); }

QAbstractButton* TCrownBridgeWaxupEditWaxupWidget::GetToolButton(int toolId) const {
  return vl::cad::FindToolButton(*toolButtons, toolId);
}

const xObject* TCrownBridgeWaxupEditWaxupWidget::GetToolBag(int toolId) const {
  return vl::cad::FindToolBag(*toolButtons, toolId);
}
