// The 3D view's button panel: the volume-template and scout buttons in the floating 3D-settings
// row and the head orientation buttons beside it, at the lower right of what the layout leaves
// free of the 3D view (sizes in the view area's coordinates).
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
  if (!threeDWidget || !orientationWidget || !frmmainform || !frmmainform->ui) return;
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);

  // 1. and 3. The rows get their buttons first, so the 3D-settings row can size itself to them.
  for (QWidget* button : {ui.xRayBtn, ui.bonesBtn, ui.softTissueBtn, ui.teethBtn})
    if (button && button->parentWidget() != threeDWidget->GetButtonRow()) threeDWidget->AddButton(button);
  for (QWidget* button : {ui.headFrontBtn, ui.headBackBtn, ui.headLeftBtn, ui.headRightBtn, ui.headTopBtn,
                          ui.headBottomBtn})
    if (button && button->parentWidget() != orientationWidget) orientationWidget->AddButton(button);
  for (QWidget* button : {ui.scout3DBtnPlane, ui.scout3DBtn})
    if (button && button->parentWidget() != threeDWidget->GetButtonRow()) threeDWidget->AddButton(button);
  // The sizes are the view area's; both rows float in the main window, so they are moved by where
  // the view area lies in it (below the menu and the toolbar).
  const QPoint origin =
      parentWidget && threeDWidget->parentWidget() ? parentWidget->mapTo(threeDWidget->parentWidget(), QPoint(0, 0))
                                                   : QPoint(0, 0);
  threeDWidget->PlaceFor(width, height);
  threeDWidget->move(threeDWidget->pos() + origin);

  // 2.
  const int left = w - ScaleToScreen(250, "W");
  const int top = h - ScaleToScreen(40, "H");
  orientationWidget->setGeometry(QRect(QPoint(left, top), QPoint(left + ScaleToScreen(240, "W") - 1,
                                                                top + ScaleToScreen(40, "H") - 1))
                                     .translated(origin));

  // 4.
  for (QWidget* panel : {threeDWidget->GetButtonRow(), static_cast<QWidget*>(ui.contrastSettingsPnl),
                         static_cast<QWidget*>(ui.exampleSettingsPnl)}) {
    if (!panel) continue;
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    panel->setMaximumWidth(1600);
    panel->setStyleSheet("QWidget { background-color: transparent; }");
  }
  if (ui.exampleSettingsPnl) ui.exampleSettingsPnl->hide();

  // 5.
  orientationWidget->show();
  orientationWidget->raise();
  threeDWidget->show();
  threeDWidget->raise();
}
