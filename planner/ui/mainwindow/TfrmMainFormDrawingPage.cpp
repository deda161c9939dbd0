// The main window's side of the 3D pane's drawing page: the 2D item collection asks for the page
// when it starts drawing on the 3D pane, and the page's "Delete Measurements" removes what was
// drawn there and leaves it.

#include "TfrmMainForm.h"

#include "TItem2DCollection.h"
#include "TLayoutManager.h"
#include "TObject3D.h"
#include "TPresenterWindow.h"

#include <vector>

void TfrmMainForm::ShowMeasurementToolbar(TPresenterWindow* window, int flag) {
  if (tLayoutManager && window) tLayoutManager->Enter3DDrawingPage(window, flag);
}

void TfrmMainForm::CancelDrawingPageItems(QWidget* pane) {
  auto* window = qobject_cast<TPresenterWindow*>(pane);
  if (!window || !tItem2DCollection) return;
  // Only the items attached to the 3D pane go; those of the slice views stay.
  std::vector<TObject3D*> drawn;
  for (int i = 0; i < tItem2DCollection->GetCount(); ++i) {
    TObject3D* item = tItem2DCollection->GetItem(i);
    if (item && item->HasView(window)) drawn.push_back(item);
  }
  tItem2DCollection->ClearMode();
  for (TObject3D* item : drawn) tItem2DCollection->DeleteItemByPointer(item);
  if (tLayoutManager) tLayoutManager->Leave3DDrawingPage(window);
}
