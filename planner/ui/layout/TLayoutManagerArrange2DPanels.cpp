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
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <array>
#include <initializer_list>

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

bool SharesColumn(const QRect& a, const QRect& b) { return a.left() == b.left() && a.width() == b.width(); }

// The height of the panel with its body hidden: the rules and the title row.
int TitleHeight(QWidget* panel, std::initializer_list<QWidget*> body) {
  for (QWidget* part : body) SetShown(part, false);
  panel->layout()->activate();
  return std::max(panel->layout()->minimumSize().height(), 1);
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

  TPresenterWindow* panorama = pass.Window(4);
  const bool panoramaUp = implantLayout && panorama && !panorama->isHidden();
  const bool slidesUp = implantLayout && slides && !slides->isHidden();
  QRect panoramaRect = panoramaUp ? panorama->geometry() : QRect();
  QRect slidesRect = slidesUp ? slides->geometry() : QRect();
  // Folded to its title, a panel leaves its height to the other one in the same column.
  const bool column = panoramaUp && slidesUp && SharesColumn(panoramaRect, slidesRect);
  const bool panoramaFolded = column && (!m.panoramicPanelShown || m.crossSectionPanelExpanded);
  const bool slidesFolded = column && !m.crossSectionPanelShown && !panoramaFolded;
  if (column) {
    const QRect both = panoramaRect.united(slidesRect);
    const bool slidesOnTop = slidesRect.top() < panoramaRect.top();
    if (panoramaFolded || slidesFolded) {
      const int folded = panoramaFolded ? TitleHeight(ui.vl2DPnl, {ui.vl2DPnlInner, ui.vl2DPnlButtons})
                                        : TitleHeight(ui.pnlVL2DSlides, {ui.pnlVL2DSlidesInner, ui.widget_6});
      QRect& small = panoramaFolded ? panoramaRect : slidesRect;
      QRect& large = panoramaFolded ? slidesRect : panoramaRect;
      const bool smallOnTop = panoramaFolded ? !slidesOnTop : slidesOnTop;
      if (smallOnTop) {
        small = QRect(both.left(), both.top(), both.width(), folded);
        large = QRect(both.left(), both.top() + folded, both.width(), both.height() - folded);
      } else {
        small = QRect(both.left(), both.bottom() + 1 - folded, both.width(), folded);
        large = QRect(both.left(), both.top(), both.width(), both.height() - folded);
      }
    }
  }

  const struct {
    QWidget* panel;
    QWidget* frame;
    std::array<QWidget*, 2> body;
    TPresenterWindow* window;
    bool up;
    bool folded;
    QRect rect;
  } framed[] = {
      {ui.vl2DPnl, ui.vl2DPnlInner, {{ui.vl2DPnlInner, ui.vl2DPnlButtons}}, panorama, panoramaUp, panoramaFolded,
       panoramaRect},
      {ui.pnlVL2DSlides, ui.pnlVL2DSlidesInner, {{ui.pnlVL2DSlidesInner, ui.widget_6}}, slides, slidesUp, slidesFolded,
       slidesRect},
  };
  for (const auto& f : framed) {
    for (QWidget* part : f.body) SetShown(part, !f.folded);
    if (!f.up) {
      SetShown(f.panel, false);
      continue;
    }
    PlaceFree(pass, f.panel, f.rect);
    ShowRaise(f.panel);
    if (f.folded) {
      SetShown(f.window, false);
      continue;
    }
    PlaceOver(f.frame, f.window);
    ShowRaise(f.window);
  }
}

}  // namespace vl::layout
