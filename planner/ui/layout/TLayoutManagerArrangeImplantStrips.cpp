// The two strips over the lower part of the view area: the panoramic strip (vl2DPnl, the panorama)
// open or collapsed to its title row, and the cross-section strip (pnlVL2DSlides) collapsed, normal
// or enlarged, with the 3D view over the whole area behind them centred on what they leave free.
#include "ResourcePaths.h"
#include "TLayoutManager.h"

#include "DataFolder.h"
#include "TArrangePass.h"
#include "TImageType.h"
#include "TImplantLayoutGeometry.h"
#include "TPresenterWindow.h"
#include "TVLSettingsSlider.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QLabel>
#include <QLayout>
#include <QPixmap>

#include <initializer_list>

using namespace vl::layout;

namespace {

// Picks the down arrow for an open strip and the plain tree arrow for a collapsed one. The file
// name is appended without a separator, so ResourceVLFolder() has to end with one.
QPixmap StripArrow(bool open) {
  return QPixmap(ResourceVLFolder() +
                 (open ? QStringLiteral("treeview-arrow-down.png") : QStringLiteral("treeview-arrow.png")));
}

void SetArrow(QLabel* arrow, bool open) {
  if (arrow) arrow->setPixmap(StripArrow(open));
}

// The arrangement pass the strips use for their widget helpers.
TArrangePass StripPass(TLayoutManager& manager, Ui_TfrmMainFormClass& ui) {
  const QSize central = manager.parentWidget->geometry().size();
  return TArrangePass{manager, ui, manager.parentWidget, central, TScreenScale::Primary(), StartWorkRect(central),
                      QuarterHeight(central)};
}

// Gathers the rectangles the strip geometry is computed from. A toolbar that does not exist
// contributes a null QRect, with zero width and height, instead of stopping the arrangement.
TStripFrame StripFrameOf(const TLayoutManager& manager, const Ui_TfrmMainFormClass& ui) {
  return TStripFrame{manager.parentWidget->rect(), ui.pnlVLToolbar ? ui.pnlVLToolbar->geometry() : QRect(),
                     ui.pnlVLWizardToolbar ? ui.pnlVLWizardToolbar->geometry() : QRect()};
}

// Returns null for a position past the end of the list, so callers can ask for fixed positions (1
// coronal, 3 the 3D view, 4 the panorama) and must test the result before using it.
TPresenterWindow* WindowAt(const TLayoutManager& m, size_t position) {
  return position < m.presenterWindows.size() ? m.presenterWindows[position] : nullptr;
}

}  // namespace

void TLayoutManager::ArrangePanoramicPanel(bool shown) {
  // Stored before the checks below, so the state is kept even when the form or its panel does not
  // exist yet.
  panoramicStripShown = shown;
  if (!frmmainform || !frmmainform->ui || !parentWidget) return;
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  if (!ui.vl2DPnl) return;
  TArrangePass pass = StripPass(*this, ui);
  const TScreenScale& s = pass.screen;
  const TStripFrame frame = StripFrameOf(*this, ui);
  const int backNext = ui.backNextWidget ? ui.backNextWidget->height() : 0;
  PlaceFree(pass, ui.vl2DPnl, PanoramicStripRect(shown, frame, backNext, s));
  TPresenterWindow* panorama = WindowAt(*this, 4);
  if (shown) {
    ShowRaise(ui.vl2DPnlInner);
    ShowRaise(ui.vl2DPnlButtons);
    PlaceOver(ui.vl2DPnlInner, panorama);
    ShowRaise(panorama);
    // The two rules swap roles: the lower one shows while the strip is open, the upper one while
    // it is collapsed.
    SetShown(ui.upper2DViewLine, false);
    ShowRaise(ui.lower2DViewLine);
    if (ui.lblCPRTop) ui.lblCPRTop->setFixedHeight(32);
    SetShown(ui.label_26, true);
  } else {
    SetShown(ui.vl2DPnlInner, false);
    SetShown(ui.vl2DPnlButtons, false);
    SetShown(panorama, false);
    SetShown(ui.upper2DViewLine, true);
    SetShown(ui.lower2DViewLine, false);
    if (ui.lblCPRTop) ui.lblCPRTop->setFixedHeight(49);
  }
  TPresenterWindow* window3D = WindowAt(*this, 3);
  // Only the centring of the 3D view is skipped here; the strip itself is already arranged.
  if (!window3D || window3D->isHidden()) return;
  // Read back from the widget after it was placed, so the centring uses the rectangle the strip
  // really has.
  const QRect strip = ui.vl2DPnl->geometry();
  const int upperLineTop = ui.upper2DViewLine ? ui.upper2DViewLine->geometry().top() : 0;
  const int free = PanoramicFreeHeight(fullScreenWindow != nullptr, frame, upperLineTop, strip, s);
  // In this case the 3D window is fitted beside the panels, and that call also places the button
  // panel and centres the scene, so the free height computed above goes unused.
  if (IsImplantLayout(0) && !fullScreenWindow && show3DForCPRLayouts == 1) {
    FitImplantView3D(pass, true);
  } else {
    // With an unscaled sx and a parent 1920 wide, e is 1577 and the button panel is anchored at
    // 1567.
    const int e = frame.parent.width() - s.sx(343);
    Place3DButtonPanel(e - s.sx(10), free);
    CentreView3D(window3D, PanoramicStripCentre(frame, strip, s));
  }
  window3D->RefreshViews();
}

// Mode 0 collapses the strip, 1 opens it normally and 2 enlarges it. Any other value leaves the
// switch buttons and arrows as step 1 set them and hides the view windows at the end.
void TLayoutManager::ArrangeCrossSectionPanel(int mode) {
  if (!frmmainform || !frmmainform->ui || !parentWidget) return;
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  if (!ui.pnlVL2DSlides) return;
  TArrangePass pass = StripPass(*this, ui);
  const TScreenScale& s = pass.screen;
  const TStripFrame frame = StripFrameOf(*this, ui);

  // 1.
  SetShown(WindowAt(*this, 4), false);
  SetShown(ui.pnlVL2DSlidesButtons, false);
  // Shown for every mode at first; the collapsed branch hides it again, so this has to run before
  // the branches.
  SetShown(ui.fullScreen2DSlidesPnl, true);
  for (QWidget* w : std::initializer_list<QWidget*>{ui.switchViewLowerBtn, ui.switchView2LowerBtn, ui.switchView3LowerBtn})
    SetShown(w, false);

  // 2. to 5.
  if (const std::optional<QRect> rect = CrossSectionStripRect(mode, frame, s)) PlaceFree(pass, ui.pnlVL2DSlides, *rect);
  if (mode == 1 || mode == 2) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui.switchViewBtn, ui.switchView2Btn, ui.switchView3Btn})
      SetShown(w, true);
    // The collapse button is offered in the normal size only; the enlarged strip hides it.
    SetShown(ui.hideCSBtn, mode == 1);
    SetShown(ui.upperLine2DViewSlides, false);
    SetShown(ui.lowerLine2DViewSlides, true);
    SetShown(ui.label_26, true);
    if (mode == 1) {
      SetArrow(ui.hideCSBtn, true);
      SetArrow(ui.showCSBtn, false);
    } else {
      SetArrow(ui.showCSBtn, true);
    }
  } else if (mode == 0) {
    SetShown(ui.hideCSBtn, true);
    SetShown(ui.showCSBtn, false);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.switchViewBtn, ui.switchView2Btn, ui.switchView3Btn,
                                                      ui.switchViewLowerBtn, ui.switchView2LowerBtn,
                                                      ui.switchView3LowerBtn, ui.fullScreen2DSlidesPnl})
      SetShown(w, false);
    SetShown(ui.upperLine2DViewSlides, true);
    SetShown(ui.lowerLine2DViewSlides, false);
    SetShown(ui.label_26, false);
    SetArrow(ui.hideCSBtn, false);
  }

  // 6.
  ui.pnlVL2DSlides->show();
  // The maximised window takes the strip's inner frame, so this follows the placing and showing of
  // the strip. In the slides layout the coronal window gets the same rectangle while the strip is
  // open.
  if (fullScreenWindow) {
    PlaceOver(ui.pnlVL2DSlidesInner, fullScreenWindow);
    TPresenterWindow* coronal = WindowAt(*this, 1);
    if (currentLayoutType == _LAYOUT_IMPLANT_SLIDES && (mode == 1 || mode == 2) && coronal)
      coronal->setGeometry(fullScreenWindow->geometry());
  }
  if (ui.sectionSettingsFullPnl && ui.sectionSettingsFullPnl->layout())
    if (TVLSettingsSlider* row = frmmainform->GetImplantLayoutSlider())
      if (row->parentWidget() != ui.sectionSettingsFullPnl) {
        row->setParent(ui.sectionSettingsFullPnl);
        ui.sectionSettingsFullPnl->layout()->addWidget(row);
        // Qt hides a widget when its parent changes, so the row has to be shown again.
        row->show();
      }
  // Paints at once instead of queuing an update, before the 3D panel is spread over the whole
  // area.
  frmmainform->repaint();
  const QRect whole(0, 0, frame.parent.width(), frame.parent.height());
  PlaceFree(pass, ui.vl3DPnl, whole);
  if (ui.vl3DPnlInner) ui.vl3DPnlInner->setGeometry(whole);
  SetShown(ui.vl3DPnl, true);
  TPresenterWindow* window3D = WindowAt(*this, 3);
  PlaceOver(ui.vl3DPnlInner, window3D);
  // This lifts the 3D window over its siblings, which is why the strip and the maximised window
  // are raised again at the end.
  ShowRaise(window3D);

  // 7. and 8.
  const QRect strip = ui.pnlVL2DSlides->geometry();
  if (IsImplantLayout(0) && !fullScreenWindow && show3DForCPRLayouts == 1) {
    FitImplantView3D(pass, true);
  } else if (window3D && !window3D->isHidden() && ui.vl3DPnl) {
    CentreView3D(window3D, CrossSectionStripCentre(frame, strip, s));
    int width = ui.vl3DPnl->width();
    // A visible superposition view takes its width plus 11 pixels off the right: a 1200 wide panel
    // beside a 300 wide view leaves 889, and the buttons are anchored at 890.
    if (ui.superpositionControlViewPnl && ui.superpositionControlViewPnl->isVisible())
      width -= ui.superpositionControlViewPnl->width() + 11;
    Place3DButtonPanel(width + 1, strip.top() - s.sy(10) + 2);
  }
  // 9. The view windows follow the strip: shown while it is open, hidden while collapsed.
  ShowImplantViewWindows(mode == 1 || mode == 2);
  // The strip lies over the views; the maximised window stays above the 3D view.
  ui.pnlVL2DSlides->raise();
  // When the 3D view is itself the maximised window it is not raised, so the strip stays above it.
  if (fullScreenWindow && fullScreenWindow != window3D) fullScreenWindow->raise();
}

// These three setters only store a flag and move no widget. This flag is separate from
// panoramicStripShown, which ArrangePanoramicPanel sets.
void TLayoutManager::SetPanoramicPanelShown(bool shown) { panoramicPanelShown = shown; }
void TLayoutManager::SetCrossSectionPanelShown(bool shown) { crossSectionPanelShown = shown; }
void TLayoutManager::SetCrossSectionPanelExpanded(bool expanded) { crossSectionPanelExpanded = expanded; }
