// The window arrangement of the viewing layouts: 3D, MPR, the panoramic and airway layouts, TMJ,
// cephalometry, the trimming wizard and the numbers without a layout of their own.
#include "TLayoutManager.h"

#include "TArrangePass.h"
#include "TImageType.h"
#include "TPresenterWindow.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace vl::layout {

namespace {

// Type 2 keeps its tool strip and side panel in the flow of the central area: the strip across
// the top at the viewer toolbar's height, the side panel on the left below it.  Panels that no
// layout manages get those places here.
TWorkRect ViewerFrame(TArrangePass& pass) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  TLayoutManager& m = pass.manager;
  const auto managedByLayout = [](QWidget* w) {
    QWidget* parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(w) >= 0;
  };
  if (ui.pnlVLToolbar && !managedByLayout(ui.pnlVLToolbar))
    ui.pnlVLToolbar->setGeometry(0, 0, pass.centralSize.width(), ui.pnlVLToolbar->height());
  SetShown(ui.pnlVLToolbar, true);
  m.PlaceViewerToolbarGroup();
  if (ui.pnlVLWizardToolbar) {
    // The panel's title is the generic heading here: a CAD page's own title (its step, "Project
    // Setup") stayed over the empty panel when the page was left for this layout.
    if (ui.vlInfoTitle) ui.vlInfoTitle->setText(TLayoutManager::tr("WIZARD"));
    ui.pnlVLWizardToolbar->setFixedHeight(pass.screen.sy(900));
    if (!managedByLayout(ui.pnlVLWizardToolbar) && ui.pnlVLToolbar)
      ui.pnlVLWizardToolbar->setGeometry(0, ui.pnlVLToolbar->geometry().bottom() + 1, pass.screen.sx(240),
                                         pass.screen.sy(900));
    ShowRaise(ui.pnlVLWizardToolbar);
  }
  if (!ui.pnlVLToolbar || !ui.pnlVLWizardToolbar) return pass.work;
  return CutViewerFrame(pass.work, ui.pnlVLToolbar->geometry(), ui.pnlVLWizardToolbar->geometry());
}

}  // namespace

void ArrangeViewingLayout(TArrangePass& pass) {
  TLayoutManager& m = pass.manager;
  const int type = m.currentLayoutType;
  if (type == _LAYOUT_NONE || type == _LAYOUT_REBUILD || type == 25) {
    m.PlaceViewerToolbarGroup();
    return;
  }
  if (type == _LAYOUT_3D) pass.work = ViewerFrame(pass);

  TViewGridOptions options;
  options.enlarged = m.enlargedArrangement;
  options.show3D = m.show3DForCPRLayouts != 0;
  options.quarterHeight = pass.quarterHeight;
  const TViewGrid grid = ArrangeViewGrid(type, pass.work, options);

  bool placesWindows = false;
  for (int position = 0; position < kArrangedWindows; ++position) {
    TPresenterWindow* window = pass.Window(position);
    const auto& rect = grid.rects[static_cast<size_t>(position)];
    if (!window || !rect) continue;
    placesWindows = true;
    window->setGeometry(*rect);
    if (grid.shown[static_cast<size_t>(position)]) window->show();
    if (TLayoutManager::WindowImageType(window) == IMAGE_3D) CentreView3DInOwnWindow(window);
  }
  // The CAD view step shows the 3D window for every layout outside the CAD module; a grid that
  // has no place for it must not leave it visible at its previous place over the other views.
  const bool gridShows3D = grid.shown[3] || type == _LAYOUT_3D;
  if (placesWindows && !gridShows3D) SetShown(pass.Window(3), false);
  Frame2DViewPanels(pass);
}

}  // namespace vl::layout
