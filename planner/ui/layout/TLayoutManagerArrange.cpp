// The window arrangement of the layout manager: the frame of the pass (the work rectangle, the
// screen, the resets every layout shares, the CAD view, the tail) and the refresh after a resize.
// The branches of the layout types are in the other TLayoutManagerArrange*.cpp files.
#include "TLayoutManager.h"

#include "TextFit.h"

#include "GlobalSettings.h"
#include "TArrangePass.h"
#include "TCreateModelWidget.h"
#include "TCreateTrayWidget.h"
#include "TFreeModellation.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow3D.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "xKelmoCAD.h"

#include <QBoxLayout>
#include <QLayout>
#include <QMenuBar>
#include <QWidget>

namespace vl::layout {

TPresenterWindow* TArrangePass::Window(int position) const {
  const auto& windows = manager.presenterWindows;
  return position >= 0 && position < static_cast<int>(windows.size()) ? windows[static_cast<size_t>(position)]
                                                                       : nullptr;
}

TWizardFrameStyle FrameStyle(const TArrangePass& pass, int layoutType) {
  TWizardFrameStyle style = WizardFrameStyleFor(layoutType, pass.screen);
  if (pass.ui.pnlVLToolbar) style.stripMaxHeight = pass.ui.pnlVLToolbar->maximumHeight();
  return style;
}

void FreeIntoCentral(const TArrangePass& pass, QWidget* widget) {
  if (!widget || !pass.central) return;
  if (QWidget* parent = widget->parentWidget()) {
    if (QLayout* layout = parent->layout()) layout->removeWidget(widget);
    if (parent != pass.central) {
      // Panels of the main window itself sit beside the central area, not inside it.
      const QPoint topLeft = pass.central->isAncestorOf(parent)
                                 ? parent->mapTo(pass.central, widget->pos())
                                 : pass.central->mapFromGlobal(parent->mapToGlobal(widget->pos()));
      const QRect inCentral(topLeft, widget->size());
      const bool shown = !widget->isHidden();
      widget->setParent(pass.central);
      widget->setGeometry(inCentral);
      widget->setVisible(shown);
    }
  }
}

void PlaceFree(const TArrangePass& pass, QWidget* widget, const QRect& rect) {
  if (!widget) return;
  FreeIntoCentral(pass, widget);
  widget->setGeometry(rect);
}

void ShowRaise(QWidget* widget) {
  if (!widget) return;
  widget->show();
  widget->raise();
}

void SetShown(QWidget* widget, bool shown) {
  if (widget) widget->setVisible(shown);
}

void LayOutNow(QWidget* widget) {
  if (!widget) return;
  if (QLayout* layout = widget->layout()) {
    layout->activate();
    layout->setGeometry(widget->rect());
  }
}

void PlaceOver(QWidget* container, QWidget* window) {
  if (!container || !window) return;
  LayOutNow(container->parentWidget());
  TLayoutManager::PlaceWindowOverContainer(container, window);
}

void SetWindowColour(TPresenterWindow* window, const QColor& colour) {
  if (window) window->SetPaneColour(colour);
}

void AddToSettings(const TArrangePass& pass, QWidget* widget) {
  QWidget* settings = pass.ui.pnlSettings;
  if (!widget || !settings) return;
  if (widget->parentWidget() != settings) {
    if (QWidget* parent = widget->parentWidget())
      if (QLayout* layout = parent->layout()) layout->removeWidget(widget);
    // A panel may come from pnlParent's column; moving it keeps what the step made of it.
    const bool shown = !widget->isHidden();
    widget->setParent(settings);
    widget->setVisible(shown);
  }
  if (auto* box = qobject_cast<QBoxLayout*>(settings->layout()))
    if (box->indexOf(widget) < 0) box->addWidget(widget);
}

}  // namespace vl::layout

using namespace vl::layout;

namespace {

// Step 3: what every layout resets before its branch.
void SharedResets(TArrangePass& pass) {
  Ui_TfrmMainFormClass& ui = pass.ui;
  SetShown(ui.showHideVolume3DWidget, false);
  if (ui.showHideVolume3D && pass.manager.show3DForCPRLayouts != 0) {
    ui.showHideVolume3D->setCheckable(true);
    ui.showHideVolume3D->setChecked(true);
  }
  if (frmmainform) frmmainform->connectlbl3DTop();
  for (QWidget* panel : {ui.contrastSettingsPnl, ui.exampleSettingsPnl})
    if (panel) panel->setMaximumWidth(200);
  SetShown(ui.lbl3DTop, false);
  for (QWidget* w : std::initializer_list<QWidget*>{ui.label_26, ui.lower2DViewLine})
    if (w) w->raise();
  SetShown(ui.line_2, false);
  for (QWidget* w : std::initializer_list<QWidget*>{ui.label_33, ui.spBottomLine, ui.label_36})
    if (w) w->raise();
  SetShown(ui.label_22, false);
  SetShown(ui.upperLine2DViewSlides, false);
  if (ui.pnlVLToolbar) ui.pnlVLToolbar->setFixedHeight(88);
  if (QWidget* toolbar = TArrangedWidgets::ViewerToolbar(frmmainform)) toolbar->setFixedHeight(88);
  if (ui.pnlVLWizardToolbar && ui.pnlVLWizardToolbar->parentWidget())
    ui.pnlVLWizardToolbar->parentWidget()->setStyleSheet("QWidget { background-color: transparent;}");
  if (ui.pnlSettings) {
    ui.pnlSettings->setMinimumHeight(0);
    ui.pnlSettings->setMaximumHeight(16777215);
  }
}

// Step 7: the CAD layouts show the CAD view over the whole central area instead of the 3D window.
void ArrangeCADView(TArrangePass& pass) {
  TPresenterWindow* window3D = pass.Window(3);
  if (xKelmoCAD::GetModeForLayout(pass.manager.currentLayoutType) != 0) {
    SetShown(window3D, false);
    xKelmoCAD& cad = xKelmoCAD::Instance();
    // The CAD view shows once the step has started the module.
    if (cad.RunsGuideTools()) {
      if (xViewLayout* views = cad.GetViewLayout()) {
        views->ShowLayoutViews();
        views->SetViewport(0, 0, pass.centralSize.width(), pass.centralSize.height());
      }
      cad.LayoutPanels();
    }
  } else {
    SetShown(window3D, true);
  }
}

// The visible window of an image type, as the look-up of the manager restricted to visible ones.
TPresenterWindow* VisibleWindowOfType(const TLayoutManager& manager, int imageType) {
  return manager.GetPresenterWindow(imageType, false);
}

// Step 9: the docked implant table above its host, and the 3D window's orientation cube.
void Tail(TArrangePass& pass, int tableHeight) {
  TLayoutManager& m = pass.manager;
  QWidget* table = pass.ui.pnlObjectToolbar;
  if (m.implantTableDocked) {
    QWidget* host = m.fullScreenWindow;
    if (!host) host = VisibleWindowOfType(m, 3);
    if (!host) host = VisibleWindowOfType(m, 0);
    if (!host) {
      SetShown(table, false);
      return;
    }
    const TDockedTable docked = DockImplantTable(host->geometry(), tableHeight);
    host->setGeometry(docked.host);
    PlaceFree(pass, table, docked.table);
    SetShown(table, true);
  }
  if (auto* window3D = qobject_cast<TPresenterWindow3D*>(pass.Window(3)))
    if (!window3D->isHidden() && !window3D->GetCubeIndicator()) window3D->CreateCubeIndicator();
  // The side column's panels were drawn for a lower, narrower face than the system's: their
  // labels get a line of their font, and with the buttons' widths known a caption too long for
  // one line takes two.
  const std::initializer_list<QWidget*> sidePanels = {
      pass.ui.pnlVLWizardToolbar, pass.ui.addModifyImplantPnl, pass.ui.additionalSculptingPnl,
      pass.ui.changeMeasurementPnl, m.sleevePanel, m.createTrayWidget, m.freeModellation, m.createModelWidget,
      frmmainform ? frmmainform->matchingHost : nullptr};
  for (QWidget* panel : sidePanels) {
    if (!panel || panel->isHidden()) continue;
    vl::kit::FitLabelHeights(panel);
    LayOutNow(panel);
    vl::kit::FitButtonCaptions(panel);
    LayOutNow(panel);
  }
}

}  // namespace

namespace {

// The viewing layouts other than 3D give their views the whole central area, over the top bar and
// the menus in it: the window's own menu bar then shows above the views with the same menus, so
// the Layout menu still leads back.  Every other arrangement keeps the top bar in sight.
bool ViewsCoverTopBar(int type) {
  return type != _LAYOUT_3D && type != _LAYOUT_NONE && type != _LAYOUT_REBUILD && type != 25;
}

}  // namespace

void TLayoutManager::ArrangeWindows() {
  if (!frmmainform || !frmmainform->ui || !parentWidget || presenterWindows.size() < 5) return;
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;

  // 1. and 2. The screen, the implant table's height and the work rectangle.
  const int tableHeight = ReadSettingInt("GUISettings", "ImplantTableHeight", 236);
  const QSize central = parentWidget->geometry().size();
  TArrangePass pass{*this, ui, parentWidget, central, TScreenScale::Primary(), StartWorkRect(central),
                    QuarterHeight(central)};
  measurementChangeEnabled = 1;
  DockImplantTableForLayout();

  // 3. to 5.
  SharedResets(pass);
  SetupCrossSectionSwitchButtons(pass);
  if (ui.lblSuperpositionTop)
    ui.lblSuperpositionTop->setText(TLayoutManager::tr("SUPERPOSITION CONTROL VIEW"));
  if (QWidget* toolbar = TArrangedWidgets::ViewerToolbar(frmmainform)) toolbar->lower();
  if (ui.pnlVLToolbar) ui.pnlVLToolbar->lower();
  if (QWidget* group = TArrangedWidgets::ToolbarGroupContainer(frmmainform)) group->raise();

  // 6. and 7.
  GlobalLog("KelmoCAD " + QString::number(currentLayoutType));
  ArrangeCADView(pass);

  // 8. The branch of the layout type.  The divider between the surface step's two views belongs
  // to that step alone.
  const int type = currentLayoutType;
  if (type != _WIZARD_GENERATE_SURFACE)
    if (QWidget* divider = parentWidget->findChild<QWidget*>(kSurfaceDividerName, Qt::FindDirectChildrenOnly))
      divider->hide();
  // The view-title panels belong to the dental wizard's view steps; left standing, they would lie
  // under the next layout's views and panels.
  if (type < _WIZARD_DENTAL_PANORAMIC || type > _WIZARD_DENTAL_NERVE)
    for (QWidget* panel : TArrangedWidgets::ViewTitlePanels(parentWidget)) panel->hide();
  // So does the sleeve panel of the implant layouts' sleeve stage.
  if (type != _LAYOUT_IMPLANT_SLIDES && type != _LAYOUT_IMPLANT_ORTHO) SetShown(sleevePanel, false);
  bool coversTopBar = false;
  if (vl::layout::IsCADWizardLayout(type)) {
    TCADPlacementContext context{pass, pass.work};
    PlaceCADWizardPanel(context, TArrangedWidgets::CADWizard(parentWidget, type));
  } else if (type == _LAYOUT_IMPLANT_SLIDES || type == _LAYOUT_IMPLANT_ORTHO) {
    ArrangeImplantLayout(pass);
  } else if (type == _WIZARD_STL_REGISTRATION) {
    ArrangeRegistrationLayout(pass);
  } else if (type == _WIZARD_GENERATE_SURFACE) {
    ArrangeSurfaceLayout(pass);
  } else if ((type >= _WIZARD_DENTAL_VOLUME && type <= _WIZARD_DENTAL_NERVE) ||
             (type >= _WIZARD_FINISH && type <= _WIZARD_CREATE_TRAY)) {
    ArrangeWizardLayout(pass);
  } else {
    ArrangeViewingLayout(pass);
    coversTopBar = ViewsCoverTopBar(type);
  }

  // 9.
  frmmainform->ArrangeImplantPanels();
  Tail(pass, tableHeight);
  FitDockedImplantTable();
  frmmainform->menuBar()->setVisible(coversTopBar);
}

void TLayoutManager::OnMainWindowResized(const QRect& /*geometry*/) {
  // The sizes come from the widgets themselves; the flag keeps refreshes out while the windows
  // move, and is cleared again whatever the caller set before.
  if (frmmainform) frmmainform->arrangingWindows = true;
  ArrangeWindows();
  for (TPresenterWindow* window : presenterWindows) {
    if (!window || window->isHidden() || WindowImageType(window) == 3) continue;
    for (int i = 0; i < window->GetWidget2DCount(); ++i)
      if (TWidget2D* view = window->GetWidget2DAt(i)) view->UpdatePresenter();
  }
  if (frmmainform) frmmainform->arrangingWindows = false;
  Draw();
}

void TLayoutManager::PlaceWindowOverContainer(QWidget* container, QWidget* window) {
  if (!container || !window) return;
  // The container's geometry is in its parent's coordinates; one step further up is the
  // grandparent, where the windows live.
  const QWidget* parent = container->parentWidget();
  const QRect frame = container->geometry();
  const QPoint topLeft = parent ? parent->mapToParent(frame.topLeft()) : frame.topLeft();
  const QPoint bottomRight = parent ? parent->mapToParent(frame.bottomRight()) : frame.bottomRight();
  window->setGeometry(QRect(topLeft, bottomRight));
}
