// The 3D view's panels: the collapsible "3D VIEW" panel with the preset and scout buttons and the
// head orientation buttons beside it, at the lower right of what the layout leaves free of the 3D
// view.
#include "TLayoutManager.h"

#include "ScaleToScreen.h"
#include "TOrientationWidget.h"
#include "TThreeDWidget.h"
#include "TVLButton.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QSizePolicy>
#include <QWidget>

void TLayoutManager::Place3DButtonPanel(double width, double height) {
  if (!threeDWidget || !frmmainform) return;
  // The sizes are the view area's; both panels float in the main window, so the anchor is moved
  // by where the view area lies in it (below the menu and the toolbar).
  const QPoint origin =
      parentWidget && threeDWidget->parentWidget() ? parentWidget->mapTo(threeDWidget->parentWidget(), QPoint(0, 0))
                                                   : QPoint(0, 0);
  PlaceViewPanels(origin.x() + width, origin.y() + height);
}

void TLayoutManager::PlaceViewPanels(double x, double y) {
  if (!threeDWidget || !orientationWidget || !frmmainform || !frmmainform->ui) return;
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  const auto W = [](int v) { return ScaleToScreen(v, QStringLiteral("W")); };
  const auto H = [](int v) { return ScaleToScreen(v, QStringLiteral("H")); };

  threeDWidget->PlaceAt(x, y);
  orientationWidget->setGeometry(static_cast<int>(x - W(250)), static_cast<int>(y - H(40)), W(240), H(40));

  for (QWidget* button : {ui.xRayBtn, ui.bonesBtn, ui.softTissueBtn, ui.teethBtn, ui.scout3DBtnPlane, ui.scout3DBtn})
    if (button && button->parentWidget() != threeDWidget->GetButtonRow()) threeDWidget->AddButton(button);
  for (QWidget* button : {ui.headFrontBtn, ui.headBackBtn, ui.headLeftBtn, ui.headRightBtn, ui.headTopBtn,
                          ui.headBottomBtn})
    if (button && button->parentWidget() != orientationWidget) orientationWidget->AddButton(button);

  for (QWidget* panel : {threeDWidget->GetContrastPanel(), static_cast<QWidget*>(ui.contrastSettingsPnl),
                         static_cast<QWidget*>(ui.exampleSettingsPnl)}) {
    if (!panel) continue;
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    panel->setMaximumWidth(1600);
    panel->setStyleSheet("QWidget { background-color: transparent; }");
  }
  if (ui.exampleSettingsPnl) ui.exampleSettingsPnl->hide();

  orientationWidget->show();
  orientationWidget->raise();
  threeDWidget->show();
  threeDWidget->raise();
  PlaceGroupWidgetAtThreeDWidget();
}
