/*
 * Offers a row of sculpting tool buttons, optional shrink buttons and "Finish Work" for one
 * reconstruction. The constructor creates all buttons once, and each show only decides again which
 * of them are visible. The two button sets are kept apart, and lookups by tool id search the
 * sculpting set first, then the shrink set if there is one.
 */
#include "TCrownBridgeFreeformWidget.h"

#include "StepPanelKit.h"
#include "StepPanelShrinkButtons.h"
#include "StepPanelToolButtons.h"
#include "TVLButton.h"
#include "xKelmoCAD.h"
#include "xReconstruction.h"
#include "xToolButtons.h"

namespace {

constexpr int kProjectSetupLayout = 35;

}  // namespace

// The base gets tool 0, an empty bag and a null reconstruction, so the panel keeps its own pointer
// for the show event.
TCrownBridgeFreeformWidget::TCrownBridgeFreeformWidget(xReconstruction* owner, QWidget* parent)
    : TSingleToolStepWidget({"CrownBridgeFreeformWidget", 0, 827, false, "activeTool"}, {}, nullptr, parent),
      reconstruction(owner) {
  TVLButton* finish =
      vl::cad::MakeKitButton(this, "btnFinishWork", Tr(QT_TRANSLATE_NOOP("CrownBridgeFreeformWidget", "Finish Work")), false);
  // Connected once, with the panel as context: one click switches the layout once, however often
  // the panel was shown.
  connect(finish, &QAbstractButton::clicked, this, [] { xKelmoCAD::Instance().SetLayoutType(kProjectSetupLayout); });
  AddControl(finish);
  finishWork = finish;

  xFreeformVisualObjects::RegisterMetaType();
  // The explicit type matters: a QVariant remembers the exact pointer type, and one made from an
  // xReconstruction* would not be read back as an xFreeformVisualObjects*. All five tools get the
  // same bag.
  const Properties bag = {{"FreeformVisualObjects", QVariant::fromValue<xFreeformVisualObjects*>(owner)}};
  toolButtons = vl::cad::MakeStepToolButtons(
      this,
      {{"btnSmooth", Tr(QT_TRANSLATE_NOOP("CrownBridgeFreeformWidget", "Smooth")), 8, bag},
       {"btnFill", Tr(QT_TRANSLATE_NOOP("CrownBridgeFreeformWidget", "Fill")), 10, bag},
       {"btnAdd", Tr(QT_TRANSLATE_NOOP("CrownBridgeFreeformWidget", "Add Material")), 11, bag},
       {"btnRemove", Tr(QT_TRANSLATE_NOOP("CrownBridgeFreeformWidget", "Remove Material")), 12, bag},
       {"btnLocalGeometryTransform", Tr(QT_TRANSLATE_NOOP("CrownBridgeFreeformWidget", "Local Geometry Transform")), 13,
        bag}},
      [this](QWidget* button) { AddControl(button); });
  // The result may be null, which is why both lookups test it before use.
  shrinkButtons = vl::cad::MakeAbutmentShrinkButtons(this, owner, [this](QWidget* button) { AddControl(button); });
}

// The set goes before the buttons it binds.
TCrownBridgeFreeformWidget::~TCrownBridgeFreeformWidget() {
  shrinkButtons.reset();
  toolButtons.reset();
}

// Id 71, for example, is not among 8, 10, 11, 12 and 13, so it falls through to the shrink set.
// toolButtons needs no test, as the constructor fills it.
QAbstractButton* TCrownBridgeFreeformWidget::GetToolButton(int toolId) const {
  if (QAbstractButton* button = vl::cad::FindToolButton(*toolButtons, toolId)) return button;
  return shrinkButtons ? vl::cad::FindToolButton(*shrinkButtons, toolId) : nullptr;
}

const xObject* TCrownBridgeFreeformWidget::GetToolBag(int toolId) const {
  if (const xObject* bag = vl::cad::FindToolBag(*toolButtons, toolId)) return bag;
  return shrinkButtons ? vl::cad::FindToolBag(*shrinkButtons, toolId) : nullptr;
}

void TCrownBridgeFreeformWidget::showEvent(QShowEvent* event) {
  // Asked on each show, since the answer depends on the step the reconstruction is at; a null
  // reconstruction hides the button.
  finishWork->setVisible(reconstruction && reconstruction->CanFinishWork());
  vl::cad::ShowAbutmentShrinkButtons(shrinkButtons.get(), reconstruction);
  TSingleToolStepWidget::showEvent(event);
}
