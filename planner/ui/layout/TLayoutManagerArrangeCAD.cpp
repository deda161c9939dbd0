// The window arrangement of the CAD wizard layouts (35 to 54): the wizard frame with the layout's
// CAD wizard widget in the side panel's column; the CAD view fills the central area behind it.
#include "TLayoutManager.h"

#include "TArrangePass.h"
#include "TCADWizard.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "xKelmoCAD.h"

#include <QLabel>
#include <QLayout>
#include <QSizePolicy>
#include <QWidget>

namespace vl::layout {

namespace {

// The wizard's design height leaves the side panel's room under it unused, and a step page
// taller than that (a tool's rows under the step's own controls) scrolls with its last button cut
// at the bottom.  The wizard reaches down to just above the undo row instead; it is never made
// shorter than the design's height.
void ReachDownToUndoRow(const TArrangePass& pass, QWidget* wizard) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  QWidget* host = wizard->parentWidget();
  if (!ui.undoRedoWidget || !ui.pnlVLWizardToolbar || !host || !host->isAncestorOf(ui.undoRedoWidget)) return;
  // The side panel was just placed: its rows are laid out anew before the undo row is read.
  if (QLayout* rows = ui.pnlVLWizardToolbar->layout()) rows->activate();
  const int bottom = ui.undoRedoWidget->mapTo(host, QPoint(0, 0)).y() - pass.screen.sy(10);
  QRect r = wizard->geometry();
  if (bottom <= r.bottom()) return;
  r.setBottom(bottom);
  wizard->setGeometry(r);
}

}  // namespace

void PlaceCADWizardPanel(TCADPlacementContext& context, QWidget* wizard) {
  TArrangePass& pass = context.pass;
  TLayoutManager& m = pass.manager;
  Ui_TfrmMainFormClass& ui = pass.ui;
  const TScreenScale& s = pass.screen;

  // 1. to 3. The fixed frame: strip and side panel keep their unscaled 10-pixel margins.
  // A page already up has named itself in the title when it was shown; a later arrangement (a
  // save, a new window size) leaves that name.
  const bool pageUp = wizard && wizard->isVisible();
  const QString pageTitle = pageUp && ui.vlInfoTitle ? ui.vlInfoTitle->text() : QString();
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
    ReachDownToUndoRow(pass, wizard);
    wizard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    wizard->show();
    // A step page shows its current step's title; any other page keeps the name it gave itself.
    if (auto* cad = dynamic_cast<TCADWizard*>(wizard); cad && pageUp)
      cad->ShowStepTitle();
    else if (pageUp && ui.vlInfoTitle && !pageTitle.isEmpty())
      ui.vlInfoTitle->setText(pageTitle);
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
