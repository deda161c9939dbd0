// The window arrangement of the CAD wizard layouts (35 to 54): the wizard frame with the layout's
// CAD wizard widget in the side panel's column; the CAD view fills the central area behind it.
#include "TLayoutManager.h"

#include "TArrangePass.h"
#include "TCADWizard.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "xKelmoCAD.h"

#include <QLabel>
#include <QSizePolicy>
#include <QWidget>

namespace vl::layout {

void PlaceCADWizardPanel(TCADPlacementContext& context, QWidget* wizard) {
  TArrangePass& pass = context.pass;
  TLayoutManager& m = pass.manager;
  Ui_TfrmMainFormClass& ui = pass.ui;
  const TScreenScale& s = pass.screen;

  // 1. to 3. The fixed frame: strip and side panel keep their unscaled 10-pixel margins.
  if (ui.vlInfoTitle) ui.vlInfoTitle->setText(TLayoutManager::tr("WIZARD"));
  const TWizardFrame frame = ArrangeWizardFrame(context.work, s, FrameStyle(pass, m.currentLayoutType));
  PlaceFree(pass, ui.pnlVLToolbar, frame.strip);
  PlaceFree(pass, ui.pnlVLWizardToolbar, frame.sidePanel);
  context.work = frame.work;

  // 4.
  if (frmmainform) frmmainform->disconnectlbl3DTop();
  SetShown(ui.pnlSettings, true);
  SetShown(ui.pnlVLToolbar, true);
  SetShown(ui.pnlVLWizardToolbar, true);
  if (ui.pnlVLWizardToolbar) ui.pnlVLWizardToolbar->raise();

  // 5. and 6.
  if (wizard) {
    PlaceFree(pass, wizard, CADWizardPanelRect(frame.sidePanel, context.work.top, s));
    wizard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const bool shown = wizard->isVisible();
    wizard->show();
    // A page already up keeps its step's title over the heading set above (a save re-arranges).
    if (auto* cad = dynamic_cast<TCADWizard*>(wizard); cad && shown) cad->ShowStepTitle();
  }
  const TViewCentre centre = WizardViewCentre(context.work, s);
  xKelmoCAD::Instance().SetViewWindowCenter(centre.x, centre.y, static_cast<int>(context.work.left),
                                          static_cast<int>(context.work.top), static_cast<int>(context.work.width),
                                          static_cast<int>(context.work.height));
  if (wizard) wizard->raise();

  // 7.
  m.PlaceViewerToolbarGroup();
}

}  // namespace vl::layout
