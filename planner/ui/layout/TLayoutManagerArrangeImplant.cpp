// The window arrangement of the implant layouts (9 the cross-section strip, 10 the orthogonal
// views): the tool strip on top, the side panel with the implant preview, the change-measurement
// line and the implant or sleeve panel on the left, the cross-section column on the right, the 3D
// view over the rest with the panoramic strip at its foot, or the superposition view beside a
// narrower 3D view when the 3D option is off.  A maximised window takes the middle alone.
#include "TLayoutManager.h"

#include "TArrangePass.h"
#include "TImageType.h"
#include "TImplantLayoutGeometry.h"
#include "TImplantPreview.h"
#include "TextFit.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TVLSettingsSlider.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <initializer_list>

namespace vl::layout {

namespace {

QRect InCentral(const TArrangePass& pass, const QWidget* w) {
  if (!w || !pass.central) return QRect();
  if (w->parentWidget() == pass.central) return w->geometry();
  return QRect(w->mapTo(pass.central->window(), QPoint(0, 0)) - pass.central->mapTo(pass.central->window(), QPoint(0, 0)),
               w->size());
}

void RaiseAll(std::initializer_list<QWidget*> widgets) {
  for (QWidget* w : widgets)
    if (w) w->raise();
}

// The section settings row (the implant-layout tilt row) into the normal slides panel.
void SectionSettingsIntoNormalPanel(const TArrangePass& pass) {
  QWidget* host = pass.ui.sectionSettingsNormalPnl;
  TVLSettingsSlider* row = frmmainform ? frmmainform->GetImplantLayoutSlider() : nullptr;
  if (!host) return;
  if (row && row->parentWidget() != host && host->layout()) {
    row->setParent(host);
    QLayout* outer = host->layout();
    auto* inner = outer->count() > 0 ? qobject_cast<QBoxLayout*>(outer->itemAt(0)->layout()) : nullptr;
    if (inner) inner->addWidget(row);
    else outer->addWidget(row);
  }
  if (row) row->show();
  host->show();
}

// Window 1 shows the cross sections of type 9, the orthogonal views of type 10.
void UpdateSlidesWindow(TArrangePass& pass, int count) {
  TLayoutManager& m = pass.manager;
  if (m.currentLayoutType == _LAYOUT_IMPLANT_SLIDES) {
    if (auto* pane = dynamic_cast<TPresenterWindow2D*>(pass.Window(1))) {
      const bool maximised = m.fullScreenWindow == pane;
      m.ShowCrossSections(pane, maximised ? count : 1, maximised ? 1 : count);
    }
  } else if (m.currentLayoutType == _LAYOUT_IMPLANT_ORTHO) {
    m.ArrangeOrthoViews(true);
  }
}

// The selected implant's preview frame as the form makes it, and the least it gives way to.
constexpr int kPreviewFrameHeight = 300;
constexpr int kPreviewFrameFloor = 100;

// Step 8's column: the selected implant's panel in the settings host, then (step 10) the
// change-measurement line and the add/modify rows above the undo row.  The design's side panel
// is taller than the one left under the window's menus, so on a short side panel the preview
// frame gives way (down to kPreviewFrameFloor) until the add/modify rows (or, in the sleeve
// stage, the sleeve panel) keep their own heights;
// the abutment host takes room only while its row shows.
void FitImplantColumnRows(TArrangePass& pass) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  const TScreenScale& s = pass.screen;
  if (!ui.pnlSettings) return;
  ui.pnlSettings->setFixedHeight(s.sy(450));
  if (ui.implantPreviewPnl) ui.implantPreviewPnl->setFixedHeight(kPreviewFrameHeight);
  if (QWidget* host = ui.abutmentRotationWidget) {
    const auto* row = host->findChild<TVLSettingsSlider*>();
    host->setVisible(row && !row->isHidden());
  }
  // The labels above the frame take a line of their font; what they need beyond the design comes
  // off the frame, so the column keeps its height and the frame its border.
  if (ui.implantPreviewOuterPnl) {
    vl::kit::FitLabelHeights(ui.implantPreviewOuterPnl);
    LayOutNow(ui.pnlVLWizardToolbar);
    const int overflow =
        ui.implantPreviewOuterPnl->minimumSizeHint().height() - ui.pnlSettings->contentsRect().height();
    if (overflow > 0)
      ui.implantPreviewPnl->setFixedHeight(std::max(kPreviewFrameFloor, kPreviewFrameHeight - overflow));
  }
  LayOutNow(ui.pnlVLWizardToolbar);
  // The stage's panel: the add/modify rows under the change-measurement line, or the sleeve panel
  // (which shows only with an implant).
  TImplantPreview* preview = frmmainform ? frmmainform->implantPreview : nullptr;
  const bool sleeveStage = pass.manager.sleeveStage;
  QWidget* stagePanel = sleeveStage ? pass.manager.sleevePanel : ui.addModifyImplantPnl;
  if (!ui.implantPreviewPnl || !ui.undoRedoWidget || !stagePanel) return;
  if (sleeveStage && !(preview && preview->HasImplant())) return;
  // The placement hint under Add wraps: a wrapped label's own minimum assumes a wider line than
  // the column's, so it is given the height of its lines at the column's width (less the
  // column's left margin).  Where even the smallest preview leaves no room for it, it stays
  // hidden: the status line says the same while the placement runs.
  QLabel* hint = sleeveStage ? nullptr : ui.implantPlacementHintLbl;
  if (hint) {
    const int width = ImplantStagePanelRect(false, 0, 0, s).width() - 10;
    hint->setMinimumHeight(hint->heightForWidth(width));
    hint->show();
    stagePanel->layout()->invalidate();
  }
  const int available = InCentral(pass, ui.undoRedoWidget).top() - InCentral(pass, ui.pnlSettings).bottom();
  const int above = sleeveStage ? s.sy(100) : s.sy(70) + s.sy(75) + 1 + 5;
  const auto needed = [&] { return above + stagePanel->minimumSizeHint().height() + 10; };
  const int frame = ui.implantPreviewPnl->height();
  if (hint && needed() - available > frame - kPreviewFrameFloor) {
    hint->hide();
    stagePanel->layout()->invalidate();
  }
  const int shortfall = std::min(needed() - available, frame - kPreviewFrameFloor);
  if (shortfall <= 0) return;
  ui.implantPreviewPnl->setFixedHeight(frame - shortfall);
  ui.pnlSettings->setFixedHeight(s.sy(450) - shortfall);
  LayOutNow(ui.pnlVLWizardToolbar);
}

// The frame stands in the selected implant's panel under its texts; where the column leaves the
// panel less height than the frame and the texts take (a taller side column keeps the frame at
// its design height), the frame gives way, down to kPreviewFrameFloor, so it is not cut.
void KeepPreviewFrameInItsPanel(Ui_TfrmMainFormClass& ui) {
  if (!ui.implantPreviewPnl || !ui.pnlImplantInfo || !ui.implantPreviewPnl->isVisible()) return;
  const int bottom = ui.implantPreviewPnl->mapTo(ui.pnlImplantInfo, QPoint(0, ui.implantPreviewPnl->height())).y();
  const int over = bottom - ui.pnlImplantInfo->height();
  if (over <= 0) return;
  ui.implantPreviewPnl->setFixedHeight(std::max(kPreviewFrameFloor, ui.implantPreviewPnl->height() - over));
  LayOutNow(ui.pnlVLWizardToolbar);
}

void FitImplantColumn(TArrangePass& pass) {
  FitImplantColumnRows(pass);
  KeepPreviewFrameInItsPanel(pass.ui);
}

// Step 10: the side panel of the stage (sleeves or implants).
void ArrangeStage(TArrangePass& pass, double workHeight) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  TLayoutManager& m = pass.manager;
  const TScreenScale& s = pass.screen;
  const int settingsBottom = InCentral(pass, ui.pnlSettings).bottom();
  TImplantPreview* preview = frmmainform ? frmmainform->implantPreview : nullptr;
  if (m.sleeveStage) {
    ShowRaise(ui.wizardExplanationLbl);
    if (ui.selectedImplantLbl) ui.selectedImplantLbl->setText(TLayoutManager::tr("Selected sleeve"));
    SetShown(ui.measurementLbl, false);
    SetShown(ui.implantInfoLbl, false);
    SetShown(ui.addModifyImplantPnl, false);
    SetShown(ui.changeMeasurementPnl, false);
    m.measurementChangeEnabled = 0;
    if (frmmainform) frmmainform->ConnectChangeMeasurement(false);
    if (m.sleevePanel) {
      PlaceFree(pass, m.sleevePanel, ImplantStagePanelRect(true, settingsBottom, workHeight, s));
      // The panel ends above the undo row, as the implant panel does, so its last rows never
      // lie under the undo, Back and Next buttons.
      if (ui.undoRedoWidget) {
        QRect r = m.sleevePanel->geometry();
        const int bottom = InCentral(pass, ui.undoRedoWidget).top() - 10;
        if (bottom > r.top() && r.bottom() > bottom) {
          r.setBottom(bottom);
          m.sleevePanel->setGeometry(r);
        }
      }
      const bool shows = preview && preview->HasImplant();
      SetShown(m.sleevePanel, shows);
      if (shows) m.sleevePanel->raise();
    }
    return;
  }
  SetShown(m.sleevePanel, false);
  SetShown(ui.changeMeasurementPnl, true);
  m.measurementChangeEnabled = 1;
  if (frmmainform) frmmainform->ConnectChangeMeasurement(true);
  if (!ui.addModifyImplantPnl) return;
  PlaceFree(pass, ui.addModifyImplantPnl, ImplantStagePanelRect(false, settingsBottom, workHeight, s));
  ui.addModifyImplantPnl->show();
  if (ui.wizardExplanationLbl) {
    ui.wizardExplanationLbl->setText(TLayoutManager::tr("Mode: Add/Remove Implants"));
    ShowRaise(ui.wizardExplanationLbl);
  }
  if (ui.selectedImplantLbl) ui.selectedImplantLbl->setText(TLayoutManager::tr("Selected implant"));
  SetShown(ui.implantInfoLbl, true);
  ui.addModifyImplantPnl->raise();
  // The panel stretches from under the change-measurement line to above the undo row.
  if (ui.changeMeasurementPnl && ui.undoRedoWidget) {
    const int top = InCentral(pass, ui.changeMeasurementPnl).bottom() + 1 + 5;
    const int bottom = InCentral(pass, ui.undoRedoWidget).top() - 10;
    QRect r = ui.addModifyImplantPnl->geometry();
    r.setTop(top);
    if (bottom > top) r.setBottom(bottom);
    ui.addModifyImplantPnl->setGeometry(r);
  }
  if (preview && ui.companyTitle) {
    ui.companyTitle->setText(TLayoutManager::tr("Company:"));
    ui.implantTitle->setText(TLayoutManager::tr("Implant:"));
    ui.sizeTitle->setText(TLayoutManager::tr("Size:"));
    ui.companyLbl->setText(preview->CompanyText());
    ui.implantLbl->setText(preview->ImplantText());
    ui.measurementLbl->setText(preview->SizeText());
    ui.measurementLbl->show();
  }
}

// Step 12: a maximised window takes the middle.
void ArrangeMaximised(TArrangePass& pass, const TWorkRect& work, int g) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  TLayoutManager& m = pass.manager;
  const TScreenScale& s = pass.screen;
  TPresenterWindow* maximised = m.fullScreenWindow;
  const int imageType = TLayoutManager::WindowImageType(maximised);
  const QRect middle = TruncRect(g + s.sx(20), work.top, work.width, work.height);
  if (imageType == IMAGE_3D) {
    PlaceFree(pass, ui.vl3DPnl, middle);
    SetShown(ui.vl3DPnl, true);
    SetShown(ui.pnlVL2DSlidesButtons, true);
    SetShown(ui.fullScreen2DSlidesPnl, false);
    SectionSettingsIntoNormalPanel(pass);
    PlaceOver(ui.vl3DPnlInner, pass.Window(3));
    ShowRaise(pass.Window(3));
    ShowRaise(pass.Window(1));
    // The maximised 3D view keeps three cross sections beside it, whatever the count says.
    if (auto* pane = dynamic_cast<TPresenterWindow2D*>(pass.Window(1))) m.ShowCrossSections(pane, 1, 3);
    SetShown(ui.showHideVolume3DWidget, false);
  } else if (imageType == CORONAL) {
    SetShown(ui.hideCSBtn, true);
    SetShown(ui.showCSBtn, true);
    const int mode = m.crossSectionPanelShown && m.crossSectionPanelExpanded ? 2 : m.crossSectionPanelShown ? 1 : 0;
    m.ArrangeCrossSectionPanel(mode);
  } else {
    QRect panel = middle;
    if (ui.pnlVL2DSlides) panel.setRight(ui.pnlVL2DSlides->geometry().left() - s.sx(5));
    PlaceFree(pass, ui.vl2DPnl, panel);
    SetShown(ui.vl2DPnl, true);
    SetShown(ui.vl2DPnlInner, true);
    SetShown(ui.pnlVL2DSlidesButtons, true);
    SetShown(ui.fullScreen2DSlidesPnl, false);
    ShowRaise(pass.Window(1));
    PlaceOver(ui.vl2DPnlInner, maximised);
    ShowRaise(maximised);
    if (!m.sleeveStage)
      RaiseAll({ui.addModifyImplantPnl, ui.implantPreviewOuterPnl, ui.changeMeasurementPnl, ui.redoBtn, ui.undoBtn});
    if (m.currentLayoutType == _LAYOUT_IMPLANT_ORTHO) m.ArrangeOrthoViews(true);
  }
}

// Step 13: the 3D view with the panoramic strip, or the superposition arrangement.
void ArrangeNormal(TArrangePass& pass, const TWorkRect& work, int slidesWidth) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  TLayoutManager& m = pass.manager;
  const TScreenScale& s = pass.screen;
  for (QWidget* w : std::initializer_list<QWidget*>{ui.hideCPRBtn, ui.switchViewLowerBtn, ui.switchView2LowerBtn,
                                                    ui.switchView3LowerBtn})
    SetShown(w, true);
  SectionSettingsIntoNormalPanel(pass);
  SetShown(ui.fullScreen2DSlidesPnl, false);
  for (QWidget* w : std::initializer_list<QWidget*>{ui.pnlVL2DSlidesButtons, ui.vl3DPnl, ui.vl2DPnl})
    SetShown(w, true);
  if (ui.vl2DPnl) ui.vl2DPnl->raise();
  if (ui.pnlVL2DSlides) {
    QRect r = ui.pnlVL2DSlides->geometry();
    r.setWidth(slidesWidth);
    ui.pnlVL2DSlides->setGeometry(r);
  }
  TPresenterWindow* slides = pass.Window(1);
  TPresenterWindow* panorama = pass.Window(4);
  TPresenterWindow* window3D = pass.Window(3);
  PlaceOver(ui.pnlVL2DSlidesInner, slides);
  PlaceOver(ui.vl2DPnlInner, panorama);
  SetShown(panorama, false);
  if (panorama) panorama->raise();

  if (m.show3DForCPRLayouts == 1) {
    PlaceOver(ui.vl3DPnlInner, window3D);
    ShowRaise(window3D);
    RaiseAll({ui.pnlVLToolbar, ui.pnlVLWizardToolbar, ui.addModifyImplantPnl, m.sleevePanel, ui.implantPreviewOuterPnl,
              ui.changeMeasurementPnl, ui.pnlVL2DSlides, ui.vl2DPnl, ui.pnlVL2DSlidesInner, ui.pnlVL2DSlidesButtons,
              ui.redoBtn, ui.undoBtn, slides, panorama});
  } else if (ui.vl3DPnl && ui.superpositionControlViewPnl) {
    const TSuperpositionSplit split = SplitForSuperposition(ui.vl3DPnl->geometry());
    ui.vl3DPnl->setGeometry(split.panel3D);
    if (frmmainform) frmmainform->connectlblSuperpositionTop(false);
    PlaceFree(pass, ui.superpositionControlViewPnl, split.superposition);
    if (ui.lblSuperpositionTop) ui.lblSuperpositionTop->setText(TLayoutManager::tr("AXIAL VIEW"));
    ui.superpositionControlViewPnl->show();
    PlaceOver(ui.vl3DPnlInner, window3D);
    TPresenterWindow* axial = pass.Window(0);
    PlaceOver(ui.superpositionControlViewPnlInner, axial);
    if (axial && window3D) {
      QRect r = axial->geometry();
      r.setHeight(window3D->height());
      axial->setGeometry(r);
    }
    SetShown(axial, true);
    SetShown(window3D, true);
    SetShown(ui.superPosButtonsInner, false);
    if (ui.spBottomLine) {
      ShowRaise(ui.spBottomLine);
      ui.spBottomLine->repaint();
    }
    SetShown(ui.superPosButtons, true);
  }

  SetShown(slides, true);
  if (m.panoramicStripShown && panorama) {
    panorama->show();
    panorama->HideOverlayWidget();
  }
  UpdateSlidesWindow(pass, m.crossSectionCount);

  if (m.show3DForCPRLayouts == 1) {
    FitImplantView3D(pass, false);
  } else if (window3D && !window3D->isHidden() && ui.vl2DPnl) {
    m.Place3DButtonPanel(pass.centralSize.width() - slidesWidth - s.sy(5), ui.vl2DPnl->geometry().top() - s.sy(10));
    CentreView3D(window3D, ImplantViewCentre(work, ui.vl2DPnl->size(), s));
  }
}

}  // namespace

void ArrangeImplantLayout(TArrangePass& pass) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  TLayoutManager& m = pass.manager;
  const TScreenScale& s = pass.screen;
  const int type = m.currentLayoutType;
  const int g = ImplantSidePanelWidth(s);

  // Layout 9 shows three or five cross sections; reached from the orthogonal views (count 0) by a
  // command that names no count, it shows three.
  if (type == _LAYOUT_IMPLANT_SLIDES && m.crossSectionCount != 3 && m.crossSectionCount != 5) m.crossSectionCount = 3;

  // 1. and 2.
  m.SizeViewButtons();
  if (ui.vlInfoTitle) ui.vlInfoTitle->setText(TLayoutManager::tr("WIZARD"));
  if (ui.wizardExplanationLbl) ui.wizardExplanationLbl->setText(TLayoutManager::tr("Mode: select sleeve"));
  if (ui.lblCrossTop)
    ui.lblCrossTop->setText(CrossSectionStripTitle(type, m.crossSectionCount, ui.lblCrossTop->text()));

  // 3. The frame.
  const TWizardFrame frame =
      ImplantLayoutFrame(pass.work, s, ui.pnlVLToolbar ? ui.pnlVLToolbar->maximumHeight() : 16777215);
  PlaceFree(pass, ui.pnlVLToolbar, frame.strip);
  PlaceFree(pass, ui.pnlVLWizardToolbar, frame.sidePanel);
  if (ui.pnlVLWizardToolbar) ui.pnlVLWizardToolbar->setFixedHeight(frame.sidePanel.height());
  pass.work = frame.work;

  // 4. The cross-section column right of the work rectangle.
  FreeIntoCentral(pass, ui.pnlVL2DSlides);
  m.ArrangePanoramicPanel(m.panoramicStripShown);
  const QWidget* first = TArrangedWidgets::ToolbarGroupFirst(frmmainform);
  const QWidget* second = TArrangedWidgets::ToolbarGroupSecond(frmmainform);
  // The column is as wide as the toolbar's two button widgets, and never narrower than the
  // reserve the frame keeps for it (the side panel's width): a toolbar laid out narrower would
  // leave the cross sections a sliver.
  const int f = std::max(SlidesColumnWidth(first ? first->width() : 0, second ? second->width() : 0, s), g);
  if (ui.pnlVL2DSlides)
    ui.pnlVL2DSlides->setGeometry(SlidesColumn(pass.centralSize.width(), f, frame.sidePanel, s));

  // 5. and 6.
  for (int position : {1, 3, 4}) SetWindowColour(pass.Window(position), Qt::transparent);
  PlaceFree(pass, ui.vl3DPnl, QRect(0, 0, pass.centralSize.width(), pass.centralSize.height()));

  // 7.
  SetShown(ui.pnlVLToolbar, true);
  m.PlaceViewerToolbarGroup();
  if (ui.pnlVLToolbar) ui.pnlVLToolbar->raise();
  ShowRaise(ui.pnlVLWizardToolbar);
  SetShown(ui.pnlVL2DSlides, true);
  SectionSettingsIntoNormalPanel(pass);

  // 8. The implant preview column and the change-measurement line.
  if (ui.implantPreviewOuterPnl) {
    AddToSettings(pass, ui.implantPreviewOuterPnl);
    ui.implantPreviewOuterPnl->show();
    FitImplantColumn(pass);
    ShowRaise(ui.pnlSettings);
    if (frmmainform && frmmainform->implantPreview) frmmainform->implantPreview->HideInfo();
    ui.implantPreviewOuterPnl->raise();
    ui.implantPreviewOuterPnl->repaint();
  }
  LayOutNow(ui.pnlVLWizardToolbar);
  if (ui.changeMeasurementPnl)
    PlaceFree(pass, ui.changeMeasurementPnl, ChangeMeasurementRect(InCentral(pass, ui.pnlSettings).bottom(), s));

  // 9. and 10.
  PlaceOver(ui.pnlVL2DSlidesInner, pass.Window(1));
  ArrangeStage(pass, pass.work.height);

  // 11.
  for (QWidget* w : std::initializer_list<QWidget*>{ui.switchViewBtn, ui.switchView2Btn, ui.switchView3Btn})
    SetShown(w, true);

  // 12. and 13.
  if (m.fullScreenWindow) ArrangeMaximised(pass, pass.work, g);
  else ArrangeNormal(pass, pass.work, f);

  // 14.
  if (ui.implantPreviewOuterPnl) {
    ui.implantPreviewOuterPnl->show();
    ui.implantPreviewOuterPnl->repaint();
    ui.implantPreviewOuterPnl->updateGeometry();
  }
  if (frmmainform && frmmainform->implantPreview) {
    frmmainform->implantPreview->show();
    frmmainform->implantPreview->repaint();
    frmmainform->implantPreview->RefreshInfo();
  }
}

}  // namespace vl::layout
