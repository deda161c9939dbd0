// The strips and small buttons of the window arrangement: the viewer toolbar's button group in the
// tool strip's place, the fixed sizes of the view buttons and the cross-section switch buttons.
#include "ResourcePaths.h"
#include "TLayoutManager.h"

#include "DataFolder.h"
#include "DisconnectSignals.h"
#include "TArrangePass.h"
#include "TVLButton.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QIcon>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

using namespace vl::layout;

void TLayoutManager::SizeViewButtons() {
  if (!frmmainform || !frmmainform->ui) return;
  const Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  const TViewButtonSizes sizes = ViewButtonSizes(TScreenScale::Primary());
  for (QWidget* button : {static_cast<QWidget*>(ui.csMPRBtn), static_cast<QWidget*>(ui.csSpacingBtn),
                          static_cast<QWidget*>(ui.csThickBtn), static_cast<QWidget*>(ui.csMPRBtnFullScreen),
                          static_cast<QWidget*>(ui.csSpacingBtnFullScreen),
                          static_cast<QWidget*>(ui.csThickBtnFullScreen), static_cast<QWidget*>(ui.bonesBtn),
                          static_cast<QWidget*>(ui.xRayBtn), static_cast<QWidget*>(ui.softTissueBtn),
                          static_cast<QWidget*>(ui.teethBtn), static_cast<QWidget*>(ui.showHideVolume3D),
                          static_cast<QWidget*>(ui.scout3DBtnPlane), static_cast<QWidget*>(ui.scout3DBtn),
                          static_cast<QWidget*>(ui.cprPlusBtn), static_cast<QWidget*>(ui.cprMinusBtn),
                          static_cast<QWidget*>(ui.cprMPRBtn), static_cast<QWidget*>(ui.cprThickBtn),
                          static_cast<QWidget*>(ui.sculptingBtn)})
    if (button) button->setFixedSize(sizes.paneButton);
  for (QWidget* button : {ui.headTopBtn, ui.headBottomBtn, ui.headLeftBtn, ui.headRightBtn, ui.headFrontBtn,
                          ui.headBackBtn})
    if (button) button->setFixedSize(sizes.headButton);
  for (QWidget* button : {ui.nextVLBtn, ui.backVLBtn})
    if (button) button->setFixedHeight(sizes.navigationHeight);
}

void TLayoutManager::PlaceViewerToolbarGroup() {
  if (!frmmainform || !frmmainform->ui) return;
  QWidget* strip = frmmainform->ui->pnlVLToolbar;
  if (!strip) return;
  // The strip only reserves the place; the viewer toolbar's buttons show in it.
  strip->lower();
  strip->hide();
  QWidget* container = TArrangedWidgets::ToolbarGroupContainer(frmmainform);
  QWidget* first = TArrangedWidgets::ToolbarGroupFirst(frmmainform);
  QWidget* second = TArrangedWidgets::ToolbarGroupSecond(frmmainform);
  // The group lives in the viewer toolbar; the strip's rectangle is in the central area.
  QWidget* central = strip->parentWidget();
  const auto place = [central](QWidget* w, const QRect& rect) {
    QWidget* parent = w->parentWidget();
    QPoint topLeft = rect.topLeft();
    if (parent && central && parent != central) {
      topLeft = parent->window() == central->window()
                    ? parent->mapFrom(parent->window(), central->mapTo(central->window(), topLeft))
                    : parent->mapFromGlobal(central->mapToGlobal(topLeft));
    }
    w->setGeometry(QRect(topLeft, rect.size()));
  };
  if (!container || !first || !second) {
    // A viewer toolbar without the group's three parts takes the strip's place whole, above the
    // views' host that otherwise covers it and takes its clicks; the next arrangement lowers it.
    if (QWidget* toolbar = TArrangedWidgets::ViewerToolbar(frmmainform)) {
      place(toolbar, strip->geometry());
      ShowRaise(toolbar);
    }
    return;
  }
  const TToolbarGroup group =
      ViewerToolbarGroup(strip->geometry(), first->width(), second->width(), TScreenScale::Primary());
  place(container, group.container);
  place(first, group.first);
  place(second, group.second);
  ShowRaise(container);
  ShowRaise(first);
  ShowRaise(second);
}

namespace vl::layout {

void SetupCrossSectionSwitchButtons(const TArrangePass& pass) {
  const Ui_TfrmMainFormClass& ui = pass.ui;
  const QString kit = ResourceVLFolder();
  const QIcon five(kit + "fivesliderview18px.png");
  const QIcon ortho(kit + "18px/orthoview-18px.png");
  const QIcon three(kit + "threesliderview18px.png");
  struct Button {
    TVLButton* button;
    const char* tip;
    const QIcon& icon;
  } const buttons[] = {
      {ui.switchViewBtn, "5x1 View", five},        {ui.switchViewLowerBtn, "5x1 View Lower", five},
      {ui.switchView2Btn, "Ortho View", ortho},    {ui.switchView2LowerBtn, "Ortho View Lower", ortho},
      {ui.switchView3Btn, "3x1 View", three},      {ui.switchView3LowerBtn, "3x1 View Lower", three},
  };
  for (const Button& b : buttons) {
    if (!b.button) continue;
    b.button->setToolTip(TLayoutManager::tr(b.tip));
    b.button->setIcon(b.icon);
    // Every pass rebuilds the one connection, so a button never calls the slot twice.
    vl::kit::DisconnectOwnSignals(b.button);
    // The slot tells the buttons apart by their sender.
    if (frmmainform) QObject::connect(b.button, &QAbstractButton::clicked, frmmainform, &TfrmMainForm::switchViewClicked);
  }
}

}  // namespace vl::layout
