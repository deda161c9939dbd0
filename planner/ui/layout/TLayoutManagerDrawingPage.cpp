// The 3D pane's drawing page: entering it when the 2D item collection starts drawing annotations,
// distances or polygons, and leaving it when the page's items are deleted.

#include "TLayoutManager.h"

#include "PlannerGlobals.h"
#include "TItem2DCollection.h"
#include "TPresenter2D.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow3D.h"
#include "TWidget2D.h"
#include "TfrmMainForm.h"

void TLayoutManager::Enter3DDrawingPage(TPresenterWindow* pane, int kind) {
  auto* pane3D = qobject_cast<TPresenterWindow3D*>(pane);
  if (!pane3D || !pane3D->GetView3D()) return;
  pane3D->ShowOverlayWidget();
  TWidget2D* page = pane3D->GetOverlayWidget();
  if (!page) return;
  // The page is a 2D view of its own: the 2D items take its mouse and draw on it.
  if (frmmainform && frmmainform->GetItem2DCollection()) page->AddClient(frmmainform->GetItem2DCollection());
  pane3D->SetMeasurementMode(kind);
  page->Draw(0);
}

void TLayoutManager::Leave3DDrawingPage(TPresenterWindow* pane) {
  auto* pane3D = qobject_cast<TPresenterWindow3D*>(pane);
  TWidget2D* page = pane3D ? pane3D->GetOverlayWidget() : nullptr;
  if (!page) return;
  page->Draw(0);
  pane3D->ShowMeasurementToolbar(false);
  pane3D->HideOverlayWidget();
  // The pane's view bar, which the page's bar stood in for, comes back.
  pane3D->UpdateToolbars();
  if (TPresenter3D* presenter = pane3D->GetPresenter3D()) presenter->RequestRender(1);
  // The other panes' slices may have been drawn over while the page was up.
  for (TPresenterWindow* window : presenterWindows) {
    if (window == pane || !window->isVisible()) continue;
    for (int i = 0; i < window->GetWidget2DCount(); ++i) {
      TWidget2D* view = window->GetWidget2DAt(i);
      if (TPresenter2D* presenter = view ? view->GetPresenter() : nullptr) presenter->UpdateProvider();
    }
  }
  Draw();
}
