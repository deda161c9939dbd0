// The 2D view panels of the implant layouts: the panorama in the titled panel with its buttons and
// offset row, the slides in theirs with the switch-view and section buttons and the implant-layout
// row.  Each panel takes the place the view grid gave its window, and the window moves onto the
// panel's empty view frame.
#include "TLayoutManager.h"

#include "TArrangePass.h"
#include "TPresenterWindow.h"
#include "TVLSettingsSlider.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QBoxLayout>
#include <QWidget>

namespace vl::layout {

namespace {

// The slider row goes into the first (nested) row of the host.
void MoveRowInto(QWidget* row, QWidget* host) {
  if (!row || !host || row->parentWidget() == host || !host->layout()) return;
  QLayout* outer = host->layout();
  auto* inner = outer->count() > 0 ? qobject_cast<QBoxLayout*>(outer->itemAt(0)->layout()) : nullptr;
  // Leaving its old host takes it out of that host's layout.
  row->setParent(host);
  if (inner) inner->addWidget(row);
  else outer->addWidget(row);
  row->show();
}

}  // namespace

void Frame2DViewPanels(TArrangePass& pass) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  TLayoutManager& m = pass.manager;
  if (!ui.vl2DPnl || !ui.pnlVL2DSlides) return;
  const int type = m.currentLayoutType;
  const bool implantLayout = type == _LAYOUT_IMPLANT_SLIDES || type == _LAYOUT_IMPLANT_ORTHO;

  TPresenterWindow* slides = pass.Window(1);
  const bool fullSlides = slides && m.fullScreenWindow == slides;
  SetShown(ui.fullScreen2DSlidesPnl, fullSlides);
  SetShown(ui.pnlVL2DSlidesButtons, !fullSlides);
  SetShown(ui.sectionSettingsNormalPnl, true);
  // The handles show where the panels can still fold or unfold.
  SetShown(ui.hideCPRBtn, true);
  SetShown(ui.showCSBtn, !m.crossSectionPanelExpanded);
  SetShown(ui.hideCSBtn, m.crossSectionPanelShown);
  if (frmmainform)
    MoveRowInto(frmmainform->GetImplantLayoutSlider(),
                fullSlides ? ui.sectionSettingsFullPnl : ui.sectionSettingsNormalPnl);
  if (ui.lblCrossTop)
    ui.lblCrossTop->setText(type == _LAYOUT_IMPLANT_ORTHO ? TLayoutManager::tr("ORTHO VIEW")
                                                          : TLayoutManager::tr("2D VIEW SLIDES"));

  const struct {
    QWidget* panel;
    QWidget* frame;
    TPresenterWindow* window;
  } framed[] = {{ui.vl2DPnl, ui.vl2DPnlInner, pass.Window(4)}, {ui.pnlVL2DSlides, ui.pnlVL2DSlidesInner, slides}};
  for (const auto& f : framed) {
    if (!implantLayout || !f.window || f.window->isHidden()) {
      SetShown(f.panel, false);
      continue;
    }
    PlaceFree(pass, f.panel, f.window->geometry());
    ShowRaise(f.panel);
    PlaceOver(f.frame, f.window);
    ShowRaise(f.window);
  }
}

}  // namespace vl::layout
