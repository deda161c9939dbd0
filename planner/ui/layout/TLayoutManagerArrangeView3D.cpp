// The 3D view beside the panels of the wizard and implant layouts: the 3D window takes only the
// part of the central area that no panel covers (right of the side panel, below the tool strip,
// left of the cross-section column, above the panorama), and the 3D view's floating panels (the
// "3D VIEW" panel and the head orientation row) stand at its lower right in a place of their own,
// at the right end of the panorama where there is one.  So no panel lies over the view, the
// view's own button row and orientation head show whole, and the scene is centred in the window.
#include "TLayoutManager.h"

#include "TArrangePass.h"
#include "TOrientationWidget.h"
#include "TPresenterWindow.h"
#include "TThreeDWidget.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QWidget>

#include <algorithm>

namespace vl::layout {

namespace {

QRect InCentral(const TArrangePass& pass, const QWidget* w) {
  if (!w || !pass.central) return QRect();
  if (w->parentWidget() == pass.central) return w->geometry();
  return QRect(pass.central->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->size());
}

bool Shown(const QWidget* w) { return w && !w->isHidden(); }

// Places the 3D view's floating panels with their lower right corner at (right, bottom) of the
// central area and returns the rectangle they take there.
QRect PlaceViewPanelsAt(TArrangePass& pass, int right, int bottom) {
  TLayoutManager& m = pass.manager;
  // The panels stand left of their anchor by 10 pixels (scaled) and end at its row.
  m.Place3DButtonPanel(right + 1 + pass.screen.sx(10), bottom + 1);
  QRect taken;
  for (const QWidget* panel : {static_cast<const QWidget*>(m.threeDWidget), static_cast<const QWidget*>(m.orientationWidget)})
    if (Shown(panel)) taken |= InCentral(pass, panel);
  return taken;
}

}  // namespace

void Fit3DViewBesidePanels(TArrangePass& pass, const QRect& free, QWidget* footPanel, TPresenterWindow* footWindow) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  const TScreenScale& s = pass.screen;
  TPresenterWindow* window3D = pass.Window(3);
  if (!window3D || free.width() <= 0 || free.height() <= 0) return;
  QRect view = free;
  QRect panels;
  if (Shown(footPanel)) {
    // The panels at the panorama's right end; the panorama gives way.
    QRect foot = footPanel->geometry();
    panels = PlaceViewPanelsAt(pass, free.right(), foot.bottom());
    if (!panels.isEmpty() && foot.right() >= panels.left() - s.sx(10)) {
      foot.setRight(panels.left() - 1 - s.sx(10));
      footPanel->setGeometry(foot);
      if (footWindow && ui.vl2DPnlInner && footPanel == ui.vl2DPnl) PlaceOver(ui.vl2DPnlInner, footWindow);
    }
  } else {
    panels = PlaceViewPanelsAt(pass, free.right(), free.bottom());
  }
  if (!panels.isEmpty() && panels.intersects(view)) view.setRight(panels.left() - 1 - s.sx(10));
  // The frame's empty button bar would leave a black band under the view; without it the frame
  // is grown by what its title row and rules take, so its inner frame is the view's rectangle.
  SetShown(ui.view3DButtonsPnl, false);
  PlaceFree(pass, ui.vl3DPnl, view);
  LayOutNow(ui.vl3DPnl);
  if (ui.vl3DPnl && ui.vl3DPnlInner) {
    const QRect inner = InCentral(pass, ui.vl3DPnlInner);
    ui.vl3DPnl->setGeometry(
        view.adjusted(0, view.top() - inner.top(), 0, view.bottom() - inner.bottom()));
    LayOutNow(ui.vl3DPnl);
  }
  PlaceOver(ui.vl3DPnlInner, window3D);
  CentreView3DInOwnWindow(window3D);
  if (pass.manager.threeDWidget) pass.manager.threeDWidget->raise();
  if (pass.manager.orientationWidget) pass.manager.orientationWidget->raise();
}

void FitImplantView3D(TArrangePass& pass, bool belowDockedTable) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  TLayoutManager& m = pass.manager;
  const TScreenScale& s = pass.screen;
  TPresenterWindow* window3D = pass.Window(3);
  if (!window3D || window3D->isHidden() || m.fullScreenWindow || m.show3DForCPRLayouts != 1) return;
  if (!ui.pnlVLToolbar || !ui.pnlVLWizardToolbar) return;
  const QRect strip = ui.pnlVLToolbar->geometry();
  const QRect side = ui.pnlVLWizardToolbar->geometry();
  QRect free(QPoint(side.right() + 1 + s.sx(10), strip.bottom() + 1 + s.sy(10)), QPoint(pass.centralSize.width() - 1 - s.sx(10), side.bottom()));
  if (Shown(ui.pnlVL2DSlides)) free.setRight(ui.pnlVL2DSlides->geometry().left() - 1 - s.sx(10));
  if (Shown(ui.vl2DPnl)) free.setBottom(ui.vl2DPnl->geometry().top() - 1 - s.sy(5));
  if (belowDockedTable && m.implantTableDocked && Shown(ui.pnlObjectToolbar))
    free.setTop(std::max(free.top(), ui.pnlObjectToolbar->geometry().bottom() + 1));
  Fit3DViewBesidePanels(pass, free, ui.vl2DPnl, pass.Window(4));
  // The docked table keeps the 3D view's width.
  if (belowDockedTable && m.implantTableDocked && Shown(ui.pnlObjectToolbar)) {
    QRect table = ui.pnlObjectToolbar->geometry();
    table.setLeft(window3D->geometry().left());
    table.setRight(window3D->geometry().right());
    ui.pnlObjectToolbar->setGeometry(table);
  }
}

}  // namespace vl::layout
