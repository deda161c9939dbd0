// The window arrangement of the wizard layouts 14 to 17 and 26 to 34: the wizard frame (tool strip
// on top, side panel on the left with the step's controls), the step panels and the views in the
// rest of the work rectangle.  The registration and surface steps (19, 22) are in
// TLayoutManagerArrangeSteps.cpp, the CAD wizards in TLayoutManagerArrangeCAD.cpp.
#include "TLayoutManager.h"

#include "DisconnectSignals.h"
#include "ScaleToScreen.h"
#include "TArrangePass.h"
#include "TCreateModelWidget.h"
#include "TCreateTrayWidget.h"
#include "TFreeModellation.h"
#include "TImageType.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TSimpleLogger.h"
#include "TCPRCurve.h"
#include "TItem3DCollection.h"
#include "TVLMaxillaMandible.h"
#include "TVLButton.h"
#include "TVLSelectToothWidget.h"
#include "TVLSettingsSlider.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "xKelmoCAD.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace vl::layout {

namespace {

// The step texts of the wizard layouts; null where a step shows none.
const char* StepText(const TLayoutManager& m, int type) {
  switch (type) {
    case _WIZARD_DENTAL_VOLUME:
    case _WIZARD_CUT_SCAN:
      return "Mode: Cut data";
    case _WIZARD_DENTAL_PANORAMIC:
      return "Mode: Pano Layer";
    case _WIZARD_DENTAL_EDIT_CPR:
      return "Mode: Panoramic curve";
    case _WIZARD_DENTAL_NERVE:
      return "Mode: Mark nerves";
    case _WIZARD_STL_REGISTRATION:
      return "Mode: Matching";
    case _WIZARD_FINISH:
      return "Mode: Project manager";
    case _WIZARD_CREATE_UNDERCUT:
      return m.trayMode ? "Mode: Tray design/block out" : "Mode: Surgical guide/block out";
    case _WIZARD_CREATE_GUIDE:
      return "Mode: Surgical guide/Freeform";
    case _WIZARD_DESIGN_TRAY:
      return "Mode: Create tray";
    case _WIZARD_CREATE_TRAY:
      return "Mode: Freeform tray";
    default:
      return nullptr;
  }
}

// The windows of the step views that stay alive off every screen (their views keep working).
void ParkOffScreen(TPresenterWindow* window) {
  if (!window) return;
  window->setGeometry(13000, 13000, 100, 100);
  window->show();
}

void CommonShows(TArrangePass& pass) {
  const int type = pass.manager.currentLayoutType;
  const bool keepsTitleConnection = type == _WIZARD_DENTAL_PANORAMIC || type == _WIZARD_DENTAL_EDIT_CPR ||
                                    type == _WIZARD_DENTAL_NERVE || type == _WIZARD_STL_REGISTRATION ||
                                    type == _WIZARD_GENERATE_SURFACE;
  if (!keepsTitleConnection && frmmainform) frmmainform->disconnectlbl3DTop();
  SetShown(pass.ui.pnlSettings, true);
  SetShown(pass.ui.pnlVLToolbar, true);
  pass.manager.PlaceViewerToolbarGroup();
  SetShown(pass.ui.pnlVLWizardToolbar, true);
}

// The cut-data step's explanation at the top of the side panel's settings host; returns its lower
// edge in the central area's coordinates (-1 without the explanation).
int PlaceCutDataExplanation(TArrangePass& pass) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  QWidget* explanation = ui.settings3DLabel;
  if (!explanation || !ui.pnlSettings || !pass.central) return -1;
  SetShown(explanation, true);
  AddToSettings(pass, explanation);
  if (QLayout* layout = ui.pnlSettings->layout()) layout->setAlignment(explanation, Qt::AlignTop);
  LayOutNow(ui.pnlVLWizardToolbar);
  LayOutNow(ui.pnlSettings);
  const QPoint bottom = explanation->mapTo(ui.pnlVLWizardToolbar, QPoint(0, explanation->height()));
  return ui.pnlVLWizardToolbar->geometry().top() + bottom.y();
}

// The sculpting panel floats over the side panel below the step line.  Where the step explains
// itself at the top of the side panel, the panel starts below that text (keeping its lower edge),
// so the explanation and the panel's first rows never cover each other.
void SculptingStep(TArrangePass& pass, const TWizardFrame& frame, int clearBelow = -1) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  const TScreenScale& s = pass.screen;
  QWidget* host = ui.additionalSculptingPnl;
  if (QWidget* sculpting = TArrangedWidgets::SculptingWidget(frmmainform); sculpting && host) {
    if (sculpting->parentWidget() != host) sculpting->setParent(host);
    if (auto* box = qobject_cast<QBoxLayout*>(host->layout()))
      if (box->indexOf(sculpting) < 0) box->addWidget(sculpting);
    sculpting->show();
  }
  int bottom = pass.work.top + s.sy(60) + s.sy(750);
  // The panel ends above the undo row, so the undo and redo buttons never lie under it.
  LayOutNow(ui.pnlVLWizardToolbar);
  if (QWidget* undo = ui.undoRedoWidget; undo && pass.central && !undo->isHidden())
    bottom = std::min(bottom, undo->mapTo(pass.central, QPoint(0, 0)).y() - s.sy(10));
  int top = pass.work.top + s.sy(60);
  if (clearBelow >= 0) top = std::max(top, clearBelow + s.sy(8));
  PlaceFree(pass, host, TruncRect(s.sx(10), top, frame.sidePanel.width(), std::max(0, bottom - top)));
  ShowRaise(host);
}

// Step 3D panel of the layouts that only show the 3D view beside the side panel, repainted and
// put under the side panel.
void Lowered3DPanel(TArrangePass& pass) {
  ShowWizard3DPanel(pass, true);
  if (QWidget* panel = pass.ui.vl3DPnl) {
    panel->repaint();
    panel->lower();
  }
}

// Types 15 to 17: the step's views lie over the frames of the view-title panels.
void PlaceTitledView(QWidget* panel, const QRect& rect, TPresenterWindow* window) {
  if (!panel) return;
  panel->setGeometry(rect);
  ShowRaise(panel);
  if (!window) return;
  PlaceOver(TArrangedWidgets::ViewTitleFrame(panel), window);
  ShowRaise(window);
}

void DentalPanoramicStep(TArrangePass& pass) {
  TLayoutManager& m = pass.manager;
  Ui_TfrmMainFormClass& ui = pass.ui;
  ParkOffScreen(pass.Window(3));
  SetShown(ui.selectPanoBrightnessPnl, true);
  SetShown(ui.selectPanoContrastPnl, true);
  // The sliders show the slice views' contrast as the axial view has it (also while hidden);
  // taken without signals, so nothing goes back to the views.
  if (auto* axial = qobject_cast<TPresenterWindow2D*>(m.GetPresenterWindow(AXIAL, true)); axial && frmmainform) {
    double width = 0.0, level = 0.0;
    axial->GetWindowLevel(width, level);
    if (TVLSettingsSlider* first = frmmainform->GetPanoramicLayerSlider(0)) first->setValueSilently(qRound(width));
    if (TVLSettingsSlider* second = frmmainform->GetPanoramicLayerSlider(1)) second->setValueSilently(qRound(level));
  }
  SetShown(ui.pnlSettings, true);
  SetShown(ui.pnlVLToolbar, true);
  m.PlaceViewerToolbarGroup();
  SetShown(ui.pnlVLWizardToolbar, true);
  for (int p = 0; p < 3; ++p) SetWindowColour(pass.Window(p), Qt::transparent);
  const std::vector<QWidget*> panels = TArrangedWidgets::ViewTitlePanels(pass.central);
  const auto panel = [&panels](size_t number) { return number <= panels.size() ? panels[number - 1] : nullptr; };
  if (m.fullScreenWindow) {
    // Only the panel of the maximised window's image type: axial 3, coronal 1, sagittal 2.
    const int imageType = TLayoutManager::WindowImageType(m.fullScreenWindow);
    const size_t number = imageType == 0 ? 3 : imageType == 1 ? 1 : imageType == 2 ? 2 : 0;
    if (number) PlaceTitledView(panel(number), DentalPanoramicMaximisedPanel(pass.work), m.fullScreenWindow);
  } else {
    const std::array<QRect, 3> rects = DentalPanoramicPanels(pass.work);
    PlaceTitledView(panel(1), rects[0], pass.Window(1));
    PlaceTitledView(panel(2), rects[1], pass.Window(2));
    PlaceTitledView(panel(3), rects[2], pass.Window(0));
  }
  SetShown(ui.selectPanoLbl, true);
  AddToSettings(pass, ui.selectPanoLbl);
  ShowRaise(ui.wizardExplanationLbl);
}

void DentalSplitStep(TArrangePass& pass, const TWizardFrame& frame) {
  TLayoutManager& m = pass.manager;
  Ui_TfrmMainFormClass& ui = pass.ui;
  const bool curve = m.currentLayoutType == _WIZARD_DENTAL_EDIT_CPR;
  if (curve) ParkOffScreen(pass.Window(3));
  m.SizeViewButtons();
  QWidget* pagePanel = curve ? ui.pnlWizardDrawCPR : ui.pnlWizardDrawNervesOuter;
  if (curve) {
    SetWindowColour(pass.Window(0), Qt::transparent);
    SetWindowColour(pass.Window(4), Qt::transparent);
  } else {
    SetWindowColour(pass.Window(1), Qt::transparent);
    SetWindowColour(pass.Window(4), Qt::transparent);
    SetShown(ui.btnRightReset, false);
  }
  AddToSettings(pass, pagePanel);
  SetShown(ui.pnlSettings, true);
  ShowRaise(pagePanel);
  SetShown(ui.pnlVLToolbar, true);
  m.PlaceViewerToolbarGroup();
  SetShown(ui.pnlVLWizardToolbar, true);
  ShowRaise(ui.wizardExplanationLbl);

  const std::vector<QWidget*> panels = TArrangedWidgets::ViewTitlePanels(pass.central);
  const size_t upper = curve ? 4 : 6;
  const TSplitPanels rects = DentalSplitPanels(pass.work, m.fullScreenWindow != nullptr, frame.sidePanel.bottom());
  QWidget* upperPanel = upper <= panels.size() ? panels[upper - 1] : nullptr;
  QWidget* lowerPanel = upper + 1 <= panels.size() ? panels[upper] : nullptr;
  PlaceTitledView(upperPanel, rects.upper, pass.Window(curve ? 0 : 1));
  PlaceTitledView(lowerPanel, rects.lower, pass.Window(4));
  if (curve) {
    SetShown(pass.Window(1), false);
    SetShown(pass.Window(2), false);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui.btnMaxilla), static_cast<QAbstractButton*>(ui.btnMandible),
                               static_cast<QAbstractButton*>(ui.btnDrawManual), static_cast<QAbstractButton*>(ui.btnDrawAuto)})
      if (b) b->setCheckable(true);
  }
}

void UndercutStep(TArrangePass& pass, const TWizardFrame& frame) {
  TLayoutManager& m = pass.manager;
  Ui_TfrmMainFormClass& ui = pass.ui;
  GlobalLog("Mode: Surgical guide/Block out");
  SetShown(ui.wizardExplanationLbl, false);
  if (frmmainform) frmmainform->disconnectlbl3DTop();
  SetShown(ui.pnlSettings, true);
  SetShown(ui.pnlVLToolbar, true);
  ShowRaise(ui.pnlVLWizardToolbar);
  FreeIntoCentral(pass, ui.freeModellationPnl);
  const TUndercutPanels rects =
      UndercutStepPanels(pass.work, frame.sidePanel.left(), frame.sidePanel.width(), pass.screen);
  QWidget* undercut = TArrangedWidgets::UndercutPanel(frmmainform);
  PlaceFree(pass, undercut, rects.undercut);
  SetShown(undercut, true);
  // The block-out panel has grown rows of its own below its buttons: the free-modelling panel
  // and the distance panel under it move down so they start below them rather than over them.
  QRect tools = rects.toolPanel, distance = rects.freeModellation;
  if (undercut && undercut->layout()) {
    undercut->layout()->activate();
    int lowest = 0;
    for (const QAbstractButton* button : undercut->findChildren<QAbstractButton*>())
      if (button->isVisibleTo(undercut)) lowest = std::max(lowest, button->mapTo(undercut, QPoint(0, button->height())).y());
    const int contentBottom = rects.undercut.top() + lowest;
    const int shift = contentBottom + pass.screen.sy(5) - tools.top();
    if (shift > 0) {
      tools.translate(0, shift);
      distance.translate(0, shift);
    }
  }
  PlaceFree(pass, m.freeModellation, tools);
  SetShown(m.freeModellation, true);
  SetShown(ui.wizardExplanationLbl, true);
  PlaceFree(pass, ui.freeModellationPnl, distance);
  SetShown(ui.freeModellationPnl, true);
  // The CAD view, which the step started, shows instead of the 3D window, which is only laid in
  // place.
  ShowWizard3DPanel(pass, !xKelmoCAD::Instance().RunsGuideTools());
  SetShown(ui.sculptingBtn, false);
  SetShown(ui.showHideVolume3DWidget, false);
  SetShown(ui.showHideVolume3D, false);
  if (ui.vl3DPnlButtons) ui.vl3DPnlButtons->repaint();
  // The wizard bar's dark cover was raised over the side column above: every panel of the step
  // goes over it, or its rows show dimmed as if disabled although they work.
  if (undercut) undercut->raise();
  if (m.freeModellation) m.freeModellation->raise();
  if (ui.freeModellationPnl) ui.freeModellationPnl->raise();
  SetShown(ui.showOffsetDistanceLegend, true);
  m.PlaceViewerToolbarGroup();
}

void GuideStep(TArrangePass& pass, const TWizardFrame& frame) {
  TLayoutManager& m = pass.manager;
  Ui_TfrmMainFormClass& ui = pass.ui;
  CommonShows(pass);
  if (ui.pnlVLWizardToolbar) ui.pnlVLWizardToolbar->raise();
  const TGuidePanels rects = GuideStepPanels(pass.work, frame.sidePanel.left(), frame.sidePanel.width(), pass.screen);
  QWidget* guide = TArrangedWidgets::GuidePanel(frmmainform);
  PlaceFree(pass, guide, rects.guide);
  SetShown(guide, true);
  PlaceFree(pass, m.freeModellation, rects.toolPanel);
  SetShown(m.freeModellation, true);
  SetShown(ui.wizardExplanationLbl, true);
  // The CAD view, which the step started, shows instead of the 3D window.
  ShowWizard3DPanel(pass, !xKelmoCAD::Instance().RunsGuideTools());
  SetShown(ui.showHideVolume3DWidget, false);
  if (xKelmoCAD::Instance().RunsGuideTools()) SetShown(pass.Window(3), false);
  SetShown(ui.sculptingBtn, false);
  // Both over the wizard bar's cover, raised above, so neither shows dimmed under it.
  if (guide) guide->raise();
  if (m.freeModellation) m.freeModellation->raise();
  m.PlaceViewerToolbarGroup();
}

void ToothNumbersStep(TArrangePass& pass) {
  TLayoutManager& m = pass.manager;
  Ui_TfrmMainFormClass& ui = pass.ui;
  if (frmmainform) frmmainform->disconnectlbl3DTop();
  SetShown(ui.pnlVLToolbar, true);
  SetShown(ui.pnlVLWizardToolbar, true);
  ShowWizard3DPanel(pass, true);
  SetShown(ui.showHideVolume3DWidget, false);
  SetShown(ui.sculptingBtn, false);
  SetShown(ui.implantPreviewOuterPnl, false);
  // The tooth numbers enable Next again once every implant has one.
  if (ui.nextVLBtn) ui.nextVLBtn->setEnabled(false);
  m.sleeveStage = false;
  SetShown(m.sleevePanel, false);

  // The chart offers the teeth of the jaw the panoramic curve was drawn on.
  TVLMaxillaMandible* chart = m.maxillaMandible.get();
  const TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  const TCPRCurve* curve = items ? items->GetCurrentCPR() : nullptr;
  if (chart) {
    chart->SetJaw(ToothChartJaw(curve != nullptr, curve ? curve->GetJaw() : 0));
    // Refreshed with an empty tooth list: no tooth marked yet.
    chart->ResetChart();
    chart->MarkTeethOccupied(QStringList());
  }
  TVLSelectToothWidget* chooser = m.selectToothWidget;
  if (chooser && chart) {
    QAbstractButton* remove = chooser->Form().deleteToothBtn;
    vl::kit::DisconnectOwnSignals(remove);
    QObject::connect(remove, &QAbstractButton::clicked, chart, &TVLMaxillaMandible::removeToothNameFromImplant);
  }
  if (chooser) {
    // The chooser keeps its design size on every screen.
    PlaceFree(pass, chooser, QRect(10, 150, 240, 530));
    chooser->setFixedHeight(530);
    if (chart) chart->UpdateToothButtons();
  }
  if (m.selectToothInner) m.selectToothInner->setMinimumHeight(405);
  if (chooser && chooser->layout()) {
    // Taller than its design height where the chart, the wrapped instruction, the current
    // implant's line and the hint under the chart need it, so none of them covers another.
    // (The wrapped lines' minimum heights are their heights at the panel's width.)
    chooser->FitTextHeights();
    QLayout* layout = chooser->layout();
    layout->activate();
    chooser->setFixedHeight(std::max(530, layout->totalMinimumSize().height()));
  }
  ShowRaise(chooser);
  ShowRaise(m.selectToothInner);
  if (chart) chart->UpdateToothButtons();
  if (chooser) {
    // The hint under the chart stays: with the line naming the current implant it tells how the
    // step goes.
    chooser->Form().selectImplantLbl->show();
    m.ShowNamingState();
  }
  m.PlaceViewerToolbarGroup();
}

void ModelOrTrayStep(TArrangePass& pass, const TWizardFrame& frame) {
  TLayoutManager& m = pass.manager;
  Ui_TfrmMainFormClass& ui = pass.ui;
  const int type = m.currentLayoutType;
  const TScreenScale& s = pass.screen;
  if (type == _WIZARD_CREATE_MODEL) {
    CommonShows(pass);
  } else {
    SetShown(ui.pnlSettings, true);
    SetShown(ui.pnlVLToolbar, true);
    SetShown(ui.pnlVLWizardToolbar, true);
    ShowRaise(ui.wizardExplanationLbl);
  }
  // In the tray steps the CAD view shows instead of the 3D window where the module's tools work.
  const bool cadView = type != _WIZARD_CREATE_MODEL && xKelmoCAD::Instance().RunsGuideTools();
  ShowWizard3DPanel(pass, !cadView);
  if (cadView) SetShown(pass.Window(3), false);
  SetShown(ui.showHideVolume3DWidget, false);
  if (type == _WIZARD_CREATE_MODEL) {
    if (ui.showHideVolume3DWidget) ui.showHideVolume3DWidget->repaint();
    if (ui.vl3DPnlButtons) ui.vl3DPnlButtons->repaint();
  }
  SetShown(pass.Window(0), false);
  SetShown(pass.Window(1), false);
  if (type == _WIZARD_CREATE_MODEL) SetShown(pass.Window(2), false);
  SetShown(ui.finishPnl, false);
  SetShown(ui.implantPreviewOuterPnl, false);
  const int x = frame.sidePanel.left() + s.sx(10);
  const int w = frame.sidePanel.width() - s.sx(20);
  const double top = pass.work.top + s.sy(65);
  if (type == _WIZARD_CREATE_MODEL) {
    SetShown(ui.sculptingBtn, false);
    AddToSettings(pass, m.createModelWidget);
    SetShown(m.createModelWidget, true);
  } else if (type == _WIZARD_DESIGN_TRAY) {
    PlaceFree(pass, m.createTrayWidget, TruncRect(x, top, w, s.sy(615)));
    ShowRaise(m.createTrayWidget);
    // The outline page has the tray panel alone; the free-modelling panel of the steps around it
    // would show through below it.
    SetShown(m.freeModellation, false);
  } else {
    // Raised over the settings panel, which lies over the side column.
    PlaceFree(pass, m.freeModellation, TruncRect(x, top, w, s.sy(500)));
    ShowRaise(m.freeModellation);
  }
  if (ui.pnlVLWizardToolbar) ui.pnlVLWizardToolbar->raise();
  // The wizard bar's settings panel spans the side column with its dark cover: the step's own
  // panel stays above it, or its rows and buttons show dimmed under the cover.
  QWidget* stepPanel = type == _WIZARD_DESIGN_TRAY ? static_cast<QWidget*>(m.createTrayWidget)
                      : type == _WIZARD_CREATE_MODEL ? nullptr
                                                     : static_cast<QWidget*>(m.freeModellation);
  if (stepPanel) stepPanel->raise();
  m.PlaceViewerToolbarGroup();
}

}  // namespace

void ShowWizard3DPanel(TArrangePass& pass, bool showWindow) {
  // The CAD module's camera looks at the middle of what the side panel leaves free (and the
  // module is made for it).
  const TViewCentre centre = WizardViewCentre(pass.work, pass.screen);
  xKelmoCAD::Instance().SetViewWindowCenter(centre.x, centre.y, static_cast<int>(centre.rect.x()),
                                          static_cast<int>(centre.rect.y()), static_cast<int>(centre.rect.width()),
                                          static_cast<int>(centre.rect.height()));
  TPresenterWindow* window3D = pass.Window(3);
  SetWindowColour(window3D, Qt::transparent);
  SetShown(pass.ui.vl3DPnl, true);
  // The 3D view takes what the side panel and the strip leave free, beside its own panels, so
  // neither its button row nor its orientation head lies under them.
  Fit3DViewBesidePanels(pass, TruncRect(pass.work.left, pass.work.top, pass.work.width, pass.work.height), nullptr,
                        nullptr);
  if (showWindow) SetShown(window3D, true);
  // Centred once the window has its place, so the render window measures its new size.
  CentreView3DInOwnWindow(window3D);
  if (window3D && pass.ui.pnlVLWizardToolbar) window3D->stackUnder(pass.ui.pnlVLWizardToolbar);
}

void ArrangeWizardLayout(TArrangePass& pass) {
  TLayoutManager& m = pass.manager;
  Ui_TfrmMainFormClass& ui = pass.ui;
  const int type = m.currentLayoutType;

  // 1. to 5. The frame.
  if (ui.vlInfoTitle) ui.vlInfoTitle->setText(TLayoutManager::tr("WIZARD"));
  if (const char* text = StepText(m, type); text && ui.wizardExplanationLbl)
    ui.wizardExplanationLbl->setText(TLayoutManager::tr(text));
  const TWizardFrame frame = ArrangeWizardFrame(pass.work, pass.screen, FrameStyle(pass, type));
  PlaceFree(pass, ui.pnlVLToolbar, frame.strip);
  PlaceFree(pass, ui.pnlVLWizardToolbar, frame.sidePanel);
  pass.work = frame.work;

  switch (type) {
    case _WIZARD_DENTAL_VOLUME:
    case _WIZARD_CUT_SCAN:
      if (type == _WIZARD_CUT_SCAN) SetShown(ui.settings3DLabel, false);
      SculptingStep(pass, frame, type == _WIZARD_DENTAL_VOLUME ? PlaceCutDataExplanation(pass) : -1);
      CommonShows(pass);
      if (type == _WIZARD_DENTAL_VOLUME) ShowRaise(ui.wizardExplanationLbl);
      Lowered3DPanel(pass);
      if (type == _WIZARD_CUT_SCAN) SetShown(pass.Window(1), false);
      SetShown(ui.sculptingBtn, false);
      break;
    case _WIZARD_DENTAL_PANORAMIC:
      DentalPanoramicStep(pass);
      break;
    case _WIZARD_DENTAL_EDIT_CPR:
    case _WIZARD_DENTAL_NERVE:
      DentalSplitStep(pass, frame);
      break;
    case _WIZARD_FINISH:
      CommonShows(pass);
      ShowWizard3DPanel(pass, true);
      SetShown(ui.showHideVolume3DWidget, false);
      if (ui.showHideVolume3DWidget) ui.showHideVolume3DWidget->repaint();
      if (ui.vl3DPnlButtons) ui.vl3DPnlButtons->repaint();
      SetShown(pass.Window(0), false);
      SetShown(pass.Window(1), false);
      SetShown(ui.finishPnl, true);
      AddToSettings(pass, ui.finishPnl);
      // The guide steps' free-modelling panel goes with them: left shown, it lay dimmed under
      // the finish panel's buttons.
      SetShown(m.freeModellation, false);
      ShowRaise(ui.wizardExplanationLbl);
      SetShown(ui.implantPreviewOuterPnl, false);
      if (ui.pnlVLWizardToolbar) ui.pnlVLWizardToolbar->raise();
      break;
    case _WIZARD_CREATE_UNDERCUT:
      UndercutStep(pass, frame);
      break;
    case _WIZARD_CREATE_GUIDE:
      GuideStep(pass, frame);
      break;
    case _WIZARD_TOOTH_NUMBERS:
      ToothNumbersStep(pass);
      break;
    case _WIZARD_TEETH_LIBRARY: {
      SetShown(ui.settings3DLabel, false);
      SetShown(ui.wizardExplanationLbl, false);
      const TScreenScale& s = pass.screen;
      PlaceFree(pass, m.teethLibraryHost,
                TruncRect(frame.sidePanel.left() + s.sx(10), pass.work.top + s.sy(40),
                          frame.sidePanel.width() - s.sx(20), vl::kit::RoundHalfAway(s.sy(700) * 4.0 / 5.0)));
      SetShown(m.teethLibraryHost, true);
      CommonShows(pass);
      SetShown(ui.pnlVLWizardToolbar, true);
      if (m.teethLibraryHost) m.teethLibraryHost->raise();
      Lowered3DPanel(pass);
      break;
    }
    case _WIZARD_CREATE_MODEL:
    case _WIZARD_DESIGN_TRAY:
    case _WIZARD_CREATE_TRAY:
      ModelOrTrayStep(pass, frame);
      break;
    default:
      m.PlaceViewerToolbarGroup();
      break;
  }
}

}  // namespace vl::layout
