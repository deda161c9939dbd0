// The pane's toolbars and its overlay widget: hiding the toolbars, the floating finish toolbar of
// polygons and panoramic curves, and the 2D picture laid over a 3D view.
//
// The pane sits below the main window: what it needs of it (finishing and cancelling, the kind of
// item being drawn, the state of the current panoramic curve) it reaches through the view
// services, whose defaults (no main window) offer no finish toolbar.

#include "TPresenterWindow.h"

#include "TCubeIndicator.h"
#include "TFinishToolbar.h"
#include "TImageType.h"
#include "TPresenterWindow3D.h"
#include "TToolbar.h"
#include "TViewServices.h"
#include "TViewToolbar.h"
#include "TWidget2D.h"

#include <QToolButton>

namespace {

// The layout types the panoramic curve's finish toolbar depends on.
constexpr int kPanoramicLayout = 5;
constexpr int kCustomPanoramicLayout = 6;
// The finish toolbar stands this many pixels above the view's bottom edge.
constexpr int kFinishToolbarLift = 26;

// The view toolbars of the 2D and 3D panes refresh themselves in their own way.
void RefreshToolbar(QWidget* bar) {
  if (auto* toolbar = qobject_cast<TToolbar*>(bar))
    toolbar->SyncWithView();
  else if (auto* viewToolbar = qobject_cast<TViewToolbar*>(bar))
    viewToolbar->Refresh();
}

}  // namespace

void TPresenterWindow::UpdateToolbars() {
  RefreshToolbar(sideToolbar);
  RefreshToolbar(topToolbar);

  // The main window answers the kind of 2D item being drawn (4: a polygon) and the state of the
  // current panoramic curve (-1 none, 0 locked, 1 enabled for editing).
  ShowFinishToolbar(4, ViewServices().GetDrawingItemKind() == 4);
  const int curve = ViewServices().GetCurrentCurveState();
  const int imageType = GetImageType();
  if (curve < 0) {
    ShowFinishToolbar(9, false);
  } else if (imageType == CPR) {
    if (ViewServices().GetLayoutType() == kCustomPanoramicLayout) ShowFinishToolbar(9, curve == 1);
  } else if (imageType != IMAGE_3D) {
    if (curve == 0) {
      ShowFinishToolbar(9, false);
    } else if (imageType == AXIAL && ViewServices().GetLayoutType() == kPanoramicLayout) {
      ShowFinishToolbar(9, true);
    }
  }
  if (finishToolbar) finishToolbar->SyncWithView();
  // The view bar comes back over the views (a layout change hid it) unless a finish bar took
  // its place or the pane is hidden.
  if (topToolbar && !finishToolbar && isVisible() && ViewServices().ShowsPaneToolbars() &&
      !ViewServices().HidesPaneToolbars()) {
    topToolbar->show();
    topToolbar->raise();
  }
}

void TPresenterWindow::ShowOverlayWidget() {
  activeIndex = widgetCount + 1;
  auto* overlay = qobject_cast<TWidget2D*>(GetWidget(activeIndex));
  if (overlay && !overlay->isHidden()) return;
  if (!overlay) {
    overlay = new TWidget2D(this, Qt::WindowFlags(), nullptr);
    overlay->setObjectName("overlayWidget");
    overlay->SetFrameColour(Qt::red);
    widgets[size_t(activeIndex)] = overlay;
  }
  const int left = GetLeftMargin();
  const QRect area(left, 0, width() - left, height());
  // The 3D view goes off screen but stays shown, so that it goes on rendering for the picture.
  // It keeps the overlay's size: the picture then matches the render window pixel for pixel,
  // which is what the items drawn on it (the sculpting outline) rely on.
  constexpr int parked = TPresenterWindow3D::kParkedPosition;
  if (QWidget* view3D = widgets[k3DSlot]) view3D->setGeometry(parked, parked, area.width(), area.height());
  overlay->SetGeometry(area.x(), area.y(), area.width(), area.height());
  overlay->SetImageType(IMAGE_3D);
  overlay->setGeometry(area);
  overlay->show();
  overlay->raise();
  overlay->Draw(0);
  if (cubeIndicator) cubeIndicator->hide();
}

void TPresenterWindow::HideToolbars() {
  if (sideToolbar) {
    sideToolbar->hide();
    toolbarsHidden = 1;
  }
  if (topToolbar) topToolbar->hide();
  ResizePane(width(), height());
}

void TPresenterWindow::ShowFinishToolbar(int kind, bool show) {
  const auto removeToolbar = [this] {
    if (finishToolbar) {
      finishToolbar->hide();
      finishToolbar->deleteLater();
    }
    finishToolbar = nullptr;
    finishKind = 0;
  };
  if ((kind == finishKind && !show) || kind == 0) {
    removeToolbar();
    if (topToolbar && !ViewServices().HidesPaneToolbars()) topToolbar->show();
    if (GetImageType() == IMAGE_3D)
      if (auto* pane3D = qobject_cast<TPresenterWindow3D*>(this)) pane3D->ShowMeasurementToolbar(true);
    return;
  }
  if (!show || kind == finishKind) return;
  if (kind != 4 && kind != 9) return;  // no toolbar for other kinds

  // A toolbar of the other kind gives way (it would stay on screen, unreachable, otherwise).
  removeToolbar();
  if (topToolbar) topToolbar->hide();
  const bool polygon = kind == 4;
  if (polygon && GetImageType() == IMAGE_3D)
    if (auto* pane3D = qobject_cast<TPresenterWindow3D*>(this)) pane3D->ShowMeasurementToolbar(false);
  auto* toolbar = new TFinishToolbar(this);
  toolbar->SetTexts(polygon ? tr("Finish Polygon") : tr("Finish Curve"), tr("Cancel"));
  connect(toolbar, &TFinishToolbar::clicked, this, [kind] { ViewServices().FinishDrawing(kind); });
  connect(toolbar, &TFinishToolbar::cancelled, this, [kind] { ViewServices().CancelDrawing(kind); });

  // At the lower right of the view: the overlay picture while one covers the 3D view (which
  // then waits off screen), else the 3D view, else the first grid view, else the pane.
  QRect view = rect();
  if (QWidget* overlay = GetActiveWidget(); overlay && !overlay->isHidden())
    view = overlay->geometry();
  else if (widgets[k3DSlot])
    view = widgets[k3DSlot]->geometry();
  else if (widgets[0])
    view = widgets[0]->geometry();
  toolbar->adjustSize();
  toolbar->move(view.right() - toolbar->width() - 1, view.bottom() - kFinishToolbarLift);
  toolbar->show();
  toolbar->raise();
  finishToolbar = toolbar;
  finishKind = kind;
}
