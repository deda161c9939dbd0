// TfrmMainForm: the menu bar's "Layout" menu, the viewing layouts of the main toolbar's View Mode
// menu (which stays hidden in this window): the 3D layout, the MPR layout with the cursor cross
// in its three slices, and the cephalometry layout.  The entry of the layout in use is checked.
#include "TfrmMainForm.h"

#include "TLayoutManager.h"
#include "TLayoutType.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

void TfrmMainForm::BuildLayoutMenu() {
  QMenu* menu = menuBar()->addMenu(tr("Layout"));
  menu->setObjectName("layoutMenu");
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  const struct {
    const char* text;
    const char* name;
    int type;
    void (TfrmMainForm::*slot)();
  } entries[] = {
      {QT_TR_NOOP("3D"), "layout3DAction", _LAYOUT_3D, &TfrmMainForm::set3DLayout},
      {QT_TR_NOOP("MPR"), "layoutMPRAction", _LAYOUT_MPR, &TfrmMainForm::setMPRLayout},
      {QT_TR_NOOP("Cephalometry"), "layoutCephalometryAction", _LAYOUT_CEPHALOMETRY,
       &TfrmMainForm::setCephalometryLayout},
  };
  for (const auto& entry : entries) {
    QAction* action = menu->addAction(tr(entry.text));
    action->setObjectName(entry.name);
    action->setCheckable(true);
    action->setData(entry.type);
    group->addAction(action);
    connect(action, &QAction::triggered, this, entry.slot);
  }
  connect(menu, &QMenu::aboutToShow, this, [this, group] {
    const int type = tLayoutManager ? tLayoutManager->GetLayoutType() : 0;
    for (QAction* action : group->actions()) action->setChecked(action->data().toInt() == type);
  });
}
