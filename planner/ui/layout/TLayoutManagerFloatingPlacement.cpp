// TLayoutManager: where the floating group tree stands beside the 3D settings widget, and the
// bookmark list as the toolbar's menus read it.
#include "TLayoutManager.h"

#include "TGroupWidget.h"
#include "TOrientationWidget.h"
#include "TThreeDWidget.h"
#include "ScaleToScreen.h"
#include "TfrmMainForm.h"

QRect TLayoutManager::GetThreeDWidgetGeometry() const { return threeDWidget ? threeDWidget->geometry() : QRect(); }

void TLayoutManager::PlaceGroupWidgetAtThreeDWidget() {
  if (!threeDWidget) return;
  int x = threeDWidget->x();
  int y = threeDWidget->y();
  TGroupWidget* group = frmmainform ? frmmainform->GetGroupWidget() : nullptr;
  if (group && group->isVisible()) {
    int w = 0, h = 0;
    group->GetFrameSize(w, h);
    // The gap above the settings is scaled along the width, as the placement always did.
    y = y - h - ScaleToScreen(10, QStringLiteral("W"));
    if (y <= ScaleToScreen(110, QStringLiteral("H")) && orientationWidget) {
      x = orientationWidget->x() - w - ScaleToScreen(20, QStringLiteral("W"));
      y = orientationWidget->y() - h + ScaleToScreen(40, QStringLiteral("H"));
    }
    group->SetFrameGeometry(-1, -1, x, y);
  }
  if (frmmainform) frmmainform->PlaceSectionalViewWidget();
}

int TLayoutManager::GetBookmarkCount() const { return bookmarks.size(); }

QString TLayoutManager::GetBookmarkName(int index) const {
  return index >= 0 && index < bookmarks.size() ? bookmarks.at(index).stateId : QString();
}
