/*
 * Runs the pane around one 3D view, which sits in a fixed slot and is reached through GetView3D
 * and GetPresenter3D; both give null until InitPresenterWindow has filled that slot. Camera steps
 * change the presenter and then render through RenderStep. A 2D overlay picture may cover the
 * view, and GetOverlayWidget decides whether it does; layout, rendering, measuring and report
 * images all depend on its answer. While the overlay shows, LayoutWidgets parks the 3D view off
 * screen at the same size, and HideOverlayWidget brings it back.
 */
#include "TPresenterWindow3D.h"

#include "T2DMeasurementToolbar.h"
#include "T3DToolbar.h"
#include "T3DZapperToolbar.h"
#include "TCubeIndicator.h"
#include "TPresenter3D.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "VectorFunctions.h"

#include <QImage>

#include <algorithm>
#include <vector>

TPresenterWindow3D::TPresenterWindow3D(QWidget* parent, Qt::WindowFlags flags)
    : TPresenterWindow(parent, flags) {}

// Only the pointer is dropped; the toolbar, which was made on the overlay, is not deleted here.
TPresenterWindow3D::~TPresenterWindow3D() { measurementToolbar = nullptr; }

// ---- set-up -------------------------------------------------------------------------------------

bool TPresenterWindow3D::InitPane(int imageType, TRawData*) {
  InitPresenterWindow(imageType);
  SetPaneColour(Qt::yellow);
  return true;
}

int TPresenterWindow3D::InitPresenterWindow(int imageType) {
  GlobalLog("InitPresenterWindow()->Start");
  // The filled slot marks the pane as set up, so a second call creates no second view or toolbar.
  if (!widgets[k3DSlot]) {
    auto* view = new TWidget3D(this, Qt::WindowFlags(), imageType);
    view->setObjectName("view3D");
    // The slot is filled before the toolbars are made, because CreateZapperToolbar does nothing
    // while it is empty.
    widgets[k3DSlot] = view;
    GlobalLog("InitPresenterWindow()->Show");
    if (TPresenter3D* presenter = view->GetPresenter()) presenter->SetFrontalView(1, false);
    view->show();
    // The indicator itself comes later (CreateCubeIndicator), once the pane has its place.
    GlobalLog("InitPresenterWindow()->CreateCubeIndicator()");
    GlobalLog("InitPresenterWindow()->ToolbarCreate");
    auto* toolbar = new T3DToolbar(this);
    topToolbar = toolbar;
    toolbar->move(0, view->geometry().top() + 2);
    GlobalLog("InitPresenterWindow()->ZapperToolbar()");
    CreateZapperToolbar();
    toolbar->hide();
    toolbar->raise();
    LayoutWidgets();
  }
  GlobalLog("InitPresenterWindow()->End");
  return 1;
}

void TPresenterWindow3D::CreateCubeIndicator() {
  TWidget3D* view = GetView3D();
  // Needs the view from InitPresenterWindow; a call before that does nothing and may be repeated
  // later.
  if (cubeIndicator || !view) return;
  cubeIndicator = new TCubeIndicator(view);
  cubeIndicator->setObjectName("cubeIndicator");
  cubeIndicator->show();
  LayoutWidgets();
  if (TPresenter3D* presenter = view->GetPresenter()) presenter->SetCubeIndicator(cubeIndicator);
}

// ---- overlay picture ----------------------------------------------------------------------------

TWidget2D* TPresenterWindow3D::GetOverlayWidget() const {
  // An index of -1 stands for no overlay. The test below uses isHidden rather than isVisible, so
  // an overlay still counts while only a parent of it is hidden.
  if (activeIndex == -1) return nullptr;
  auto* overlay = qobject_cast<TWidget2D*>(GetWidget(activeIndex));
  return overlay && !overlay->isHidden() ? overlay : nullptr;
}


void TPresenterWindow3D::HideOverlayWidget() {
  TWidget2D* overlay = GetOverlayWidget();
  if (!overlay) return;
  overlay->hide();
  // From here GetOverlayWidget returns null, which makes the layout below put the 3D view into its
  // cell instead of parking it again.
  activeIndex = -1;
  // Back from its parking place into its cell.
  LayoutWidgets();
  if (TWidget3D* view = GetView3D()) view->show();
  if (cubeIndicator) cubeIndicator->show();
  if (TPresenter3D* presenter = GetPresenter3D()) presenter->RequestRender(1);
}

void TPresenterWindow3D::SetMeasurementMode(int mode) {
  TWidget2D* overlay = GetOverlayWidget();
  if (!overlay) return;
  if (measurementToolbar) measurementToolbar->hide();
  // An unknown mode hides the measurement toolbar but leaves the other toolbars alone.
  if (mode != 0 && mode != 1) return;
  HideToolbars();
  if (mode == 0) return;
  // Made on first use and kept for later calls. It is synced before it is placed, since placing
  // measures its size.
  if (!measurementToolbar) measurementToolbar = new T2DMeasurementToolbar(overlay);
  measurementToolbar->SyncWithView();
  PlaceMeasurementToolbar();
  measurementToolbar->raise();
  measurementToolbar->show();
}

// Starts the bar at the overlay's top left corner and moves it until it meets none of the panels
// lying over the pane. All rectangles are in the overlay's coordinates.
void TPresenterWindow3D::PlaceMeasurementToolbar() {
  TWidget2D* overlay = GetOverlayWidget();
  if (!measurementToolbar || !overlay) return;
  measurementToolbar->adjustSize();
  QRect bar(QPoint(0, 0), measurementToolbar->size());
  // The widgets over this pane: at each level up to the window, the visible siblings above the
  // pane's branch in the stacking order (the toolbars may be the window's own children).
  std::vector<QRect> covering;
  for (QWidget *branch = this, *level = parentWidget(); level && !branch->isWindow();
       branch = level, level = level->parentWidget()) {
    bool above = false;
    // Qt lists children from bottom to top, so those after the pane's own branch lie above it and
    // those before it cannot cover it.
    for (QObject* child : level->children()) {
      if (child == branch) {
        above = true;
        continue;
      }
      auto* sibling = qobject_cast<QWidget*>(child);
      if (!above || !sibling || !sibling->isVisible() || sibling->isWindow()) continue;
      covering.push_back(QRect(overlay->mapFrom(level, sibling->geometry().topLeft()), sibling->size()));
    }
  }
  {
    // Step past each panel the bar meets, down or to the right, whichever is the shorter step and
    // still leaves the bar on the page.
    const QRect page = overlay->rect();
    // The bar moves only down or right, so a panel once passed is not met again and the limit
    // leaves enough rounds to pass them all.
    for (size_t round = 0; round < 2 * covering.size() + 1; ++round) {
      auto hit = std::find_if(covering.begin(), covering.end(), [&bar](const QRect& r) { return r.intersects(bar); });
      if (hit == covering.end()) break;
      // QRect's bottom is the last row inside, hence the + 1. A panel at (0,0) of 300 x 40 has
      // bottom 39 and right 299, so the steps are 40 down or 300 right, and the bar goes down if
      // it still fits.
      const int down = hit->bottom() + 1 - bar.top();
      const int right = hit->right() + 1 - bar.left();
      const bool fitsDown = bar.bottom() + down <= page.bottom();
      const bool fitsRight = bar.right() + right <= page.right();
      if (fitsDown && (down <= right || !fitsRight)) {
        bar.translate(0, down);
      } else if (fitsRight) {
        bar.translate(right, 0);
      } else {
        bar.moveTopLeft(QPoint(0, 0));  // nowhere free: the page's corner, as before
        break;
      }
    }
  }
  measurementToolbar->move(bar.topLeft());
}

void TPresenterWindow3D::ShowMeasurementToolbar(bool show) {
  if (!measurementToolbar) return;
  // Placed anew each time, as the panels over the pane may have changed since. Without an overlay
  // even a request to show hides the bar.
  if (show && GetOverlayWidget()) {
    PlaceMeasurementToolbar();
    measurementToolbar->raise();
    measurementToolbar->show();
  } else {
    measurementToolbar->hide();
  }
}

void TPresenterWindow3D::SaveReportImages(const QString& prefix) {
  // A picture already shown (sculpting, measurements) stays: only the one shown here goes.
  const bool shown = GetOverlayWidget() != nullptr;
  ShowOverlayWidget();
  TPresenterWindow::SaveReportImages(prefix);
  if (!shown) HideOverlayWidget();
}

void TPresenterWindow3D::LayoutWidgets() {
  TWidget2D* overlay = GetOverlayWidget();
  // Taken before the base layout, which may move the overlay; comparing both geometries with the
  // full area avoids rendering again when nothing changed.
  const QRect before = overlay ? overlay->geometry() : QRect();
  TPresenterWindow::LayoutWidgets();
  if (!overlay) return;
  const int left = GetLeftMargin();
  // With a left margin of 40 in a pane of 800 x 600 the picture covers (40,0) at 760 x 600, and
  // the parked view gets that same size.
  const QRect area(left, 0, width() - left, height());
  // The view waits off screen at the overlay's size, so the picture stays pixel for pixel.
  if (TWidget3D* view = GetView3D())
    view->setGeometry(kParkedPosition, kParkedPosition, area.width(), area.height());
  // A new size needs a new picture.
  if (before == area && overlay->geometry() == area) return;
  overlay->SetGeometry(area.x(), area.y(), area.width(), area.height());
  overlay->setGeometry(area);
  overlay->Render();
}

void TPresenterWindow3D::Render(int mode, TWidget2D* widget, int value) {
  TPresenterWindow::Render(mode, widget, value);
  if (TWidget2D* overlay = GetOverlayWidget()) overlay->Draw(0);
}

// ---- views ----------------------------------------------------------------------------------------

void TPresenterWindow3D::UpdateViews(int mode, TWidget2D*) {
  TPresenter3D* presenter = GetPresenter3D();
  // The presenter comes from the view, so a presenter that is not null means GetView3D is not null
  // either.
  if (presenter && presenter->IsViewChanged()) GetView3D()->RenderAfterChange(mode != 0);
  if (TWidget2D* overlay = GetOverlayWidget()) overlay->Draw(0);
  UpdateToolbars();
}

// Sets the mode already in force once more to bring the scout planes up to date; mode 0 means
// there are none to follow.
void TPresenterWindow3D::FollowScouts() {
  TPresenter3D* presenter = GetPresenter3D();
  if (presenter && presenter->GetScoutMode() != 0) GetView3D()->SetScoutMode(presenter->GetScoutMode());
}

// The point itself is not used, and neither are the plane or the angle in the two methods below:
// each is just a signal to refresh the scouts.
void TPresenterWindow3D::SetCurrentPoint(const double*) { FollowScouts(); }

void TPresenterWindow3D::SetPlane(const double* origin, const double*, const double*, const double*) {
  SetCurrentPoint(origin);
}

void TPresenterWindow3D::RotateViews(double, const double*) { FollowScouts(); }

void TPresenterWindow3D::SetPaneVisible(bool visible) {
  setVisible(visible);
  if (TWidget3D* view = GetView3D()) view->setVisible(visible);
}

void TPresenterWindow3D::CreateZapperToolbar() {
  if (!sideToolbarEnabled || sideToolbar || !widgets[k3DSlot]) return;
  auto* zapper = new T3DZapperToolbar(this);
  sideToolbar = zapper;
  zapper->move(0, 29);
  zapper->show();
}

void TPresenterWindow3D::RebuildZapperToolbars() {
  // The pointer must be cleared, or CreateZapperToolbar would take the old column as still there.
  // With the side toolbar switched off no new one is made and the column is simply gone.
  delete sideToolbar;
  sideToolbar = nullptr;
  CreateZapperToolbar();
  LayoutWidgets();
  UpdateToolbars();
}

// ---- camera steps ------------------------------------------------------------------------------------

void TPresenterWindow3D::RenderStep() {
  if (TPresenter3D* presenter = GetPresenter3D()) presenter->RenderInteractive();
}

void TPresenterWindow3D::ZoomStep(int out) {
  TPresenter3D* presenter = GetPresenter3D();
  if (!presenter) return;
  // A larger factor enlarges the scene under parallel projection and shrinks it in perspective.
  const bool parallel = presenter->IsParallelProjection();
  // Zooming in (`out` 0) picks 1.05 under parallel projection and 0.95 in perspective. The factors
  // multiply to 0.9975, so a step in and a step out do not cancel exactly.
  const bool enlarge = parallel ? !out : out;
  presenter->Zoom(enlarge ? kZoomInFactor : kZoomOutFactor);
  RenderStep();
}

void TPresenterWindow3D::PanStep(int vertical, int steps) {
  TPresenter3D* presenter = GetPresenter3D();
  if (!presenter) return;
  const double d = kPanStep * steps;
  // Two steps sideways give d = 40, which becomes Pan(-40, 0) under parallel projection and
  // Pan(40, 0) in perspective. Negative steps go the other way.
  const double sign = presenter->IsParallelProjection() ? 1.0 : -1.0;
  if (vertical)
    presenter->Pan(0.0, sign * d);
  else
    presenter->Pan(-sign * d, 0.0);
  RenderStep();
}

void TPresenterWindow3D::RotateStep(int steps) {
  TPresenter3D* presenter = GetPresenter3D();
  if (!presenter) return;
  // The presenter takes radians: 3 steps are 30 degrees, about 0.524.
  presenter->Roll(DegToRad(steps * kRotateStepDegrees));
  RenderStep();
}

void TPresenterWindow3D::OrbitStep(int direction) {
  TPresenter3D* presenter = GetPresenter3D();
  if (!presenter) return;
  // The size of `direction` counts as well as its sign: 1 turns by -10 degrees, -2 by 20.
  presenter->Azimuth(DegToRad(-direction * kRotateStepDegrees));
  RenderStep();
}

QImage* TPresenterWindow3D::CaptureImage(QImage* image) {
  if (!image) return nullptr;
  // Without a presenter the image comes back unchanged, so a returned pointer does not prove that
  // a picture was taken.
  if (TPresenter3D* presenter = GetPresenter3D()) presenter->GrabImage(*image);
  return image;
}

// ---- parts ----------------------------------------------------------------------------------------------

TWidget3D* TPresenterWindow3D::GetView3D() const { return qobject_cast<TWidget3D*>(widgets[k3DSlot]); }

TPresenter3D* TPresenterWindow3D::GetPresenter3D() const {
  TWidget3D* view = GetView3D();
  return view ? view->GetPresenter() : nullptr;
}

// The base class's pointer is cast by type, so the result is null when there is no top toolbar or
// it is of another kind.
T3DToolbar* TPresenterWindow3D::Get3DToolbar() const { return qobject_cast<T3DToolbar*>(topToolbar); }

T3DZapperToolbar* TPresenterWindow3D::GetZapperToolbar() const {
  return qobject_cast<T3DZapperToolbar*>(sideToolbar);
}
