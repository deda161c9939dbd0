// The main window's side of the panoramic curve shape panel and the guide-marker navigation
// panel: both are made here as children of the window, on the window's collections.

#include "CPRPanels.h"

#include "TCPRToolBox.h"
#include "TLayoutManager.h"
#include "TSorbNavi.h"
#include "TfrmMainForm.h"

#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>

namespace {
const char* const kGuideMarkerDock = "guideMarkerPanelDock";
}

void AttachCPRPanels(TfrmMainForm& window) {
  if (FindCPRToolBox(window) && FindGuideMarkerPanel(window)) return;
  if (!FindCPRToolBox(window)) {
    auto* toolBox = new TCPRToolBox(window.GetItem3DCollection(), window.GetItem2DCollection(),
                                    window.GetControl3DCollection(), &window);
    toolBox->setWindowTitle(QObject::tr("Panoramic curve"));
    toolBox->hide();
  }
  if (!FindGuideMarkerPanel(window)) {
    auto* dock = new QDockWidget(QObject::tr("Guide marker"), &window);
    dock->setObjectName(kGuideMarkerDock);
    auto* panel = new TSorbNavi(dock);
    // Whoever binds the panel to an implant (the pins step, a table row), its steps rebuild that
    // implant's guide-marker parts.
    panel->SetPartsRebuilder([&window](TImplant* item, const TGuideMarkerState& state) {
      if (window.tLayoutManager) window.tLayoutManager->BuildSorbelixParts(item, state);
    });
    dock->setWidget(panel);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->hide();
  }
  // The panels open from the window's "Panorama" menu (made with the window).
  for (QAction* entry : window.menuBar()->actions()) {
    QMenu* menu = entry->menu();
    if (!menu || entry->text() != QObject::tr("Panorama")) continue;
    menu->addSeparator();
    if (TCPRToolBox* toolBox = FindCPRToolBox(window)) menu->addAction(toolBox->toggleViewAction());
    if (auto* dock = window.findChild<QDockWidget*>(kGuideMarkerDock)) menu->addAction(dock->toggleViewAction());
    break;
  }
}

TCPRToolBox* FindCPRToolBox(const TfrmMainForm& window) {
  return window.findChild<TCPRToolBox*>(QString(), Qt::FindDirectChildrenOnly);
}

TSorbNavi* FindGuideMarkerPanel(const TfrmMainForm& window) {
  return window.findChild<TSorbNavi*>();
}
