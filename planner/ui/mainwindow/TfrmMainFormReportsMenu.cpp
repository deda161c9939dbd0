// TfrmMainForm: the menu bar's "Reports" menu, the main toolbar's report entries (the toolbar
// itself stays hidden in this window): the PDF implant report, clearing the report store and the
// report editor.
#include "TfrmMainForm.h"

#include "TMainToolbar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void TfrmMainForm::BuildReportsMenu() {
  QMenu* menu = menuBar()->addMenu(tr("Reports"));
  menu->setObjectName("reportsMenu");
  const struct {
    const char* text;
    void (TMainToolbar::*slot)(bool);
  } entries[] = {
      {QT_TR_NOOP("Implant Report"), &TMainToolbar::showImplantReport},
      {QT_TR_NOOP("Clear Items From the Report"), &TMainToolbar::clearReportEditor},
      {QT_TR_NOOP("Report Editor"), &TMainToolbar::showReportEditor},
  };
  for (const auto& entry : entries) {
    const auto slot = entry.slot;
    // The toolbar is made later than the menus: it is looked up when the entry is chosen.
    connect(menu->addAction(tr(entry.text)), &QAction::triggered, this, [this, slot](bool checked) {
      if (mainToolbar) (mainToolbar->*slot)(checked);
    });
  }
}
