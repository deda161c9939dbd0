// The pane's toolbars and its overlay widget: hiding the toolbars, the floating finish toolbar of
// polygons and panoramic curves, and the 2D picture laid over a 3D view.

#include "TPresenterWindow.h"

void TPresenterWindow::UpdateToolbars() {}

void TPresenterWindow::ShowOverlayWidget() {}

void TPresenterWindow::HideToolbars() {
  if (sideToolbar) {
    sideToolbar->hide();
    toolbarsHidden = 1;
  }
  if (topToolbar) topToolbar->hide();
  ResizePane(width(), height());
}

void TPresenterWindow::ShowFinishToolbar(int, bool) {}
