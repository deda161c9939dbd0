// TfrmMainForm: the 2D views' mouse among the window's item collections and view controls.
//
// The window decides the order itself instead of leaving it to the order the clients were
// registered in: the 3D items (implants, nerves, curves) see a press before the 2D measurements
// drawn over them, and a release reaches both item collections unless a control that is
// dragging takes it.  Every collection handler may close the view (a layout change), so each
// step checks that the view is still alive; a view that went counts as taken.

#include "TfrmMainForm.h"

#include "T2DProvider.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TImageType.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TItem3DViewClient.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "mainwindow/Ui_TfrmMainFormClass.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>

namespace {

bool HasClient(const TWidget2D* view, const TWidget2DClient* client) {
  const auto& clients = view->Clients();
  return client && std::find(clients.begin(), clients.end(), client) != clients.end();
}

}  // namespace

// ---- press --------------------------------------------------------------------------------------

int TfrmMainForm::ViewMousePress2D(QMouseEvent* event, TWidget2D* view) {
  // The window dispatches for the views that carry all of its collections; a view with fewer
  // (a tool's own picture) keeps its own client order.
  if (!event || !view || !tItem3DCollection || !tItem2DCollection || !tControl3DCollection ||
      !HasClient(view, item3DClient_.get()) || !HasClient(view, tItem2DCollection.get()))
    return -1;
  const QPointer<TWidget2D> alive(view);
  const int layout = GetLayoutType();

  // The nerve step traces both canals on one panorama: a press on the other half than the nerve
  // being traced hands the tracing to that half's nerve (the patient's left shows on the right).
  if (layout == _WIZARD_DENTAL_NERVE && view->GetImageType() == CPR && IsAutoMoveToNextNerve() && ui) {
    TPresenter2D* presenter = view->GetPresenter();
    T2DProvider* provider = view->GetProvider();
    if (presenter && provider) {
      const double middle[2] = {provider->GetWidth() / 2.0, 0.0};
      double screen[2];
      presenter->ImageToScreen(middle, screen);
      const double x = event->localPos().x();
      if (x > screen[0] && ui->btnRightNerve && ui->btnRightNerve->isChecked()) {
        ChooseNerveSide(false);
      } else if (x < screen[0] && ui->btnLeftNerve && ui->btnLeftNerve->isChecked()) {
        ChooseNerveSide(true);
      }
      if (!alive) return 1;
    }
  }

  if (tItem3DCollection->ItemMousePress(event, view, 0) || !alive) {
    if (alive) ShowPlacementHint();
    return 1;
  }
  if (tItem2DCollection->ItemMousePress(event, view, 0) || !alive) return 1;
  if (tControl3DCollection->ItemMousePress(event, view, 0) || !alive) return 1;
  // The orthogonal implant layout and the scan registration leave an untaken left press to the
  // view itself (their 3D-style selection), not to the controls.
  if ((event->buttons() & Qt::LeftButton) &&
      (layout == _LAYOUT_IMPLANT_ORTHO || layout == _WIZARD_STL_REGISTRATION))
    return 0;
  const bool taken = tControl3DCollection->DefaultMousePress(event, view) != nullptr;
  return taken || !alive ? 1 : 0;
}

// ---- move ---------------------------------------------------------------------------------------

int TfrmMainForm::ViewMouseMove2D(QMouseEvent* event, TWidget2D* view) {
  if (!event || !view || !tItem3DCollection || !tItem2DCollection || !tControl3DCollection ||
      !HasClient(view, item3DClient_.get()) || !HasClient(view, tItem2DCollection.get()))
    return -1;
  // The views are being rebuilt or placed: nothing under the mouse is where it seems.
  if (arrangingWindows || (tLayoutManager && tLayoutManager->switchingLayout)) return 0;
  const QPointer<TWidget2D> alive(view);
  SetMouseHandled(0);
  ShowPlacementHint();
  if (tItem3DCollection->ItemMouseMove(event, view)) {
    // An item dragged in the view moves what the coordinate system shows.
    if (alive)
      if (TCoordinateSystem* system = tControl3DCollection->GetCoordinateSystem(view)) system->UpdateViewWidgets();
    return 1;
  }
  if (!alive) return 1;
  if (tControl3DCollection->ItemMouseMove(event, view) || !alive) return 1;
  if (tItem2DCollection->ItemMouseMove(event, view) || !alive) return 1;
  if (tControl3DCollection->DefaultMouseMove(event, view) || !alive) return 1;
  // Nobody set a cursor of its own: the arrow, unless Alt (the pan key) is held.
  if (GetMouseHandled() == 0 && !(event->modifiers() & Qt::AltModifier)) view->setCursor(Qt::ArrowCursor);
  return 0;
}

// ---- release ------------------------------------------------------------------------------------

int TfrmMainForm::ViewMouseRelease2D(QMouseEvent* event, TWidget2D* view) {
  if (!event || !view || !tItem3DCollection || !tItem2DCollection || !tControl3DCollection ||
      !HasClient(view, item3DClient_.get()) || !HasClient(view, tItem2DCollection.get()))
    return -1;
  const QPointer<TWidget2D> alive(view);
  // The control that took the press ends its drag; the items do not see that release.
  if (tControl3DCollection->ItemMouseUp(event, view, 0) || !alive) return 1;
  const bool items3D = tItem3DCollection->ItemMouseUp(event, view, 0) != nullptr;
  if (!alive) return 1;
  const bool items2D = tItem2DCollection->ItemMouseUp(event, view, 0) != nullptr;
  return items3D || items2D || !alive ? 1 : 0;
}

// ---- wheel and enter ----------------------------------------------------------------------------

int TfrmMainForm::ViewWheel2D(QWheelEvent* event, TWidget2D* view) {
  if (tControl3DCollection && event) tControl3DCollection->MouseWheel(event, view);
  return 1;
}

void TfrmMainForm::ViewEnter2D(TWidget2D* view) {
  if (arrangingWindows) return;
  if (tLayoutManager) {
    for (int type : {AXIAL, CORONAL, SAGITTAL}) {
      TPresenterWindow* pane = tLayoutManager->GetPresenterWindow(type, true);
      if (!pane) continue;
      for (int i = 0; i < pane->GetWidget2DCount(); ++i)
        if (TWidget2D* w = pane->GetWidget2DAt(i)) w->SetHot(false);
    }
  }
  if (GetLayoutType() != _WIZARD_STL_REGISTRATION || !view) return;
  view->SetHot(true);
  RedrawAllViews();
}
