// The window arrangement of two wizard steps with views of their own: the registration of a scan
// (19: the matching widget and the superposition control view with three slice windows) and the
// surface generation (22: the 3D panel over two views split by a divider).
#include "TLayoutManager.h"
#include "T3DToolbar.h"
#include "TPresenterWindow3D.h"

#include "TArrangePass.h"
#include "TClickLabel.h"
#include "TPresenterWindow.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_matchingWizardFrm.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vl::layout {

namespace {

// The matching-wizard form's best-fit and point buttons are as wide as its last-matching one.
void AlignMatchingButtons(QWidget* matchingPanel) {
  if (!matchingPanel) return;
  auto* reference = matchingPanel->findChild<QWidget*>(QStringLiteral("btnUseLastMatching"));
  if (!reference) return;
  for (const char* name : {"bestFitBtn", "btnRegisterPoints"})
    if (auto* button = matchingPanel->findChild<QWidget*>(QString::fromLatin1(name)))
      button->setFixedWidth(reference->width());
}

// The panel's rectangle, ending above the wizard column's undo, redo, back and next buttons, which
// a short window brings up into its reach; the page scrolls what no longer fits.
QRect AboveWizardButtons(const TArrangePass& pass, const QRect& panel) {
  constexpr int kGap = 10;
  int bottom = panel.bottom();
  for (QWidget* button : {static_cast<QWidget*>(pass.ui.undoBtn), static_cast<QWidget*>(pass.ui.redoBtn),
                          static_cast<QWidget*>(pass.ui.backVLBtn), static_cast<QWidget*>(pass.ui.nextVLBtn)}) {
    if (!button || !pass.central || button->isHidden()) continue;
    // The column was just given its new place: its nested layouts follow from the top down.
    std::vector<QWidget*> chain;
    for (QWidget* w = button->parentWidget(); w && w != pass.central; w = w->parentWidget()) chain.push_back(w);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) LayOutNow(*it);
    const int top = pass.central->mapFromGlobal(button->mapToGlobal(QPoint(0, 0))).y();
    if (top > panel.top()) bottom = std::min(bottom, top - kGap);
  }
  if (pass.central) bottom = std::min(bottom, pass.central->height() - kGap);
  QRect fitted = panel;
  fitted.setBottom(std::max(bottom, panel.top() + 1));
  return fitted;
}

}  // namespace

void ArrangeRegistrationLayout(TArrangePass& pass) {
  TLayoutManager& m = pass.manager;
  Ui_TfrmMainFormClass& ui = pass.ui;
  m.SizeViewButtons();
  if (ui.vlInfoTitle) ui.vlInfoTitle->setText(TLayoutManager::tr("WIZARD"));
  if (ui.wizardExplanationLbl) {
    ui.wizardExplanationLbl->setText(TLayoutManager::tr("Mode: Matching"));
    ui.wizardExplanationLbl->show();
  }
  const TWizardFrame frame = ArrangeWizardFrame(pass.work, pass.screen, FrameStyle(pass, _WIZARD_STL_REGISTRATION));
  PlaceFree(pass, ui.pnlVLToolbar, frame.strip);
  PlaceFree(pass, ui.pnlVLWizardToolbar, frame.sidePanel);
  pass.work = frame.work;

  // 1. The matching panel in the side panel's column.
  const bool referenceShown = m.matchingPanelShown;
  const TRegistrationGeometry g =
      ArrangeRegistration(pass.work, pass.screen, frame.sidePanel.width(), m.matchingPanelState, referenceShown);
  QWidget* matching = TArrangedWidgets::MatchingPanel(frmmainform);
  PlaceFree(pass, matching, AboveWizardButtons(pass, g.matchingPanel));
  ShowRaise(matching);
  AlignMatchingButtons(matching);

  // 2. and 3. The superposition control view below.
  QWidget* superposition = ui.superpositionControlViewPnl;
  if (ui.superpositionControlViewPnlInner)
    ui.superpositionControlViewPnlInner->setStyleSheet(referenceShown ? "QWidget { background-color: white;} "
                                                                      : "QWidget { background-color: rgb(19, 19, 19);} ");
  SetShown(ui.superpositionControlViewLineUpper, !referenceShown);
  SetShown(ui.superpositionControlViewLineLower, referenceShown);
  // The strip's arrows offer only a state it can go to.
  SetShown(ui.hideMatchingUpBtn, !(referenceShown && m.matchingPanelState));
  SetShown(ui.hideMatchingDownBtn, referenceShown);
  PlaceFree(pass, superposition, g.superposition);
  if (frmmainform) frmmainform->connectlblSuperpositionTop(true);
  SetShown(ui.showHideVolume3DWidget, false);
  SetShown(ui.spBottomLine, false);
  SetShown(ui.superPosButtons, false);

  // 4. The 3D window behind everything, the strip and the side panel over it.
  if (TPresenterWindow* window3D = pass.Window(3)) {
    window3D->setGeometry(QRect(QPoint(0, 0), pass.centralSize));
    ShowRaise(window3D);
  }
  SetShown(ui.pnlVLToolbar, true);
  SetShown(ui.pnlVLWizardToolbar, true);
  SetShown(ui.refAndMatchingScan3DPnl, false);
  ShowRaise(superposition);
  if (ui.pnlVLToolbar) ui.pnlVLToolbar->raise();
  if (ui.pnlVLWizardToolbar) ui.pnlVLWizardToolbar->raise();

  // 5. The reference scan's place stays hidden; the slice windows show red frames.
  PlaceFree(pass, ui.refAndMatchingScan3DPnl, g.referenceScan);
  for (int p = 1; p <= 3; ++p) SetWindowColour(pass.Window(p), Qt::red);

  // 6. The matching view in the upper left.
  if (QWidget* matchingView = m.matchingView) {
    matchingView->setGeometry(g.matchingWidget);
    ShowRaise(matchingView);
  }

  // 7. Coronal, axial and sagittal side by side over the superposition view's frame.
  if (QWidget* inner = ui.superpositionControlViewPnlInner) {
    LayOutNow(superposition);
    const QRect frameRect(superposition->mapToParent(inner->geometry().topLeft()), inner->size());
    const std::array<QRect, 3> slices = RegistrationSliceWindows(frameRect, pass.work);
    const int order[3] = {1, 0, 2};
    for (int i = 0; i < 3; ++i)
      if (TPresenterWindow* window = pass.Window(order[i])) {
        window->setGeometry(slices[static_cast<size_t>(i)]);
        ShowRaise(window);
      }
  }
  SetShown(ui.sculptingBtn, false);

  // 8. The 3D view's scene in the middle of the reference scan's place.
  CentreView3D(pass.Window(3), g.centre);
  // The 3D pane spans the whole area under the matching view and the panels, so its view bar
  // would stand at the window's corner behind the top bar; the matching views have none.
  if (auto* pane3D = qobject_cast<TPresenterWindow3D*>(pass.Window(3)))
    if (QWidget* bar = pane3D->Get3DToolbar()) bar->hide();

  // 9. Without the reference the slice windows go again.
  if (!referenceShown)
    for (int p = 0; p < 3; ++p) SetShown(pass.Window(p), false);
  m.PlaceViewerToolbarGroup();
  if (matching) matching->raise();
  for (int p = 0; p < 3; ++p)
    if (TPresenterWindow* window = pass.Window(p)) window->CenterOnCurrentPoint(true);
}

void ArrangeSurfaceLayout(TArrangePass& pass) {
  TLayoutManager& m = pass.manager;
  Ui_TfrmMainFormClass& ui = pass.ui;
  m.SizeViewButtons();
  if (ui.vlInfoTitle) ui.vlInfoTitle->setText(TLayoutManager::tr("WIZARD"));
  const TWizardFrame frame = ArrangeWizardFrame(pass.work, pass.screen, FrameStyle(pass, _WIZARD_GENERATE_SURFACE));
  PlaceFree(pass, ui.pnlVLToolbar, frame.strip);
  PlaceFree(pass, ui.pnlVLWizardToolbar, frame.sidePanel);
  pass.work = frame.work;

  // 1. The 3D panel over the two views; the step panel in the side panel's column.
  const TSurfaceGeometry g = ArrangeSurface(pass.work, pass.screen, frame.sidePanel.width());
  PlaceFree(pass, ui.vl3DPnl, g.panel3D);
  PlaceFree(pass, ui.specialModePnl, g.specialMode);
  SetShown(ui.specialModeButtonsPnl, false);
  PlaceFree(pass, ui.generateSrfcPnl, g.generatePanel);
  ShowRaise(ui.generateSrfcPnl);
  SetShown(ui.pnlVLToolbar, true);
  SetShown(ui.pnlVLWizardToolbar, true);
  SetShown(ui.label_18, false);
  m.PlaceViewerToolbarGroup();

  TPresenterWindow* window3D = pass.Window(3);
  if (m.fullScreenWindow) {
    // 2. The 3D view alone over the whole work rectangle.
    if (ui.vl3DPnl) {
      ui.vl3DPnl->setGeometry(TruncRect(pass.work.left, pass.work.top, pass.work.width, pass.work.height));
      ui.vl3DPnl->show();
    }
    PlaceOver(ui.vl3DPnlInner, window3D);
    ShowRaise(window3D);
    return;
  }
  // 3. The 3D view above, the two views below with the divider between them.
  SetShown(ui.vl3DPnl, true);
  SetShown(ui.specialModePnl, true);
  PlaceOver(ui.vl3DPnlInner, window3D);
  ShowRaise(window3D);
  if (QWidget* divider = TArrangedWidgets::SurfaceDivider(pass.central)) {
    divider->setGeometry(g.divider);
    divider->setStyleSheet("QWidget { background: white; }");
    divider->show();
  }
  SetShown(ui.specialModeLeft, true);
  SetShown(ui.specialModeRight, true);
  SetWindowColour(pass.Window(0), Qt::red);
  SetWindowColour(window3D, Qt::red);
  for (const auto& [container, position] : {std::pair<QWidget*, int>{ui.specialModeLeft, 0}, {ui.specialModeRight, 1}})
    if (TPresenterWindow* window = pass.Window(position); window && container) {
      LayOutNow(ui.specialModePnl);
      // The view buttons sit two levels below the panel: map their frame into the central area.
      const QRect frameRect(container->mapTo(pass.central, QPoint(0, 0)), container->size());
      window->setGeometry(frameRect);
      ShowRaise(window);
    }
  ShowRaise(ui.vl3DPnl);
  ShowRaise(ui.vl3DPnlInner);
  ShowRaise(window3D);
  if (ui.vl3DPnl) CentreView3D(window3D, SurfaceViewCentre(ui.vl3DPnl->size(), pass.screen));
}

}  // namespace vl::layout
