/*
 * Turns mouse drags and given width and level values into window changes for the 2D views and the
 * 3D volume. A 2D drag runs from MousePress through MouseMove to MouseUp: the press stores the
 * position and the view, a move hands the motion on to the views in a fast look, and the release
 * renders at full quality and has the planner sync its values. Press3D, Move3D and Release3D
 * follow the same pattern for the 3D view and share dragStart, mousePosition and dragMode with the
 * 2D side. SetWindowLevel and ApplyContrast set absolute values and need no drag.
 */
#include "TContrastControl.h"

#include "TFilterMode.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "T2DProvider.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "TWidget3D.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kDragWindow = 1;
// Windows beyond any 16-bit value range; the provider keeps its window in ints.
constexpr double kMaxWidth = 131072.0;
constexpr double kMaxLevel = 65536.0;

// Limits both values in place; on false they are left as they came. The finite test has to come
// first because std::clamp lets a NaN through. A width of 0.2 becomes 1 and a level of 70000
// becomes 65536.
bool ClampWindow(double& width, double& level) {
  if (!std::isfinite(width) || !std::isfinite(level)) return false;
  width = std::clamp(width, 1.0, kMaxWidth);
  level = std::clamp(level, -kMaxLevel, kMaxLevel);
  return true;
}

// A null pane or one without a current view counts as a plain slice pane, so callers need no null
// test of their own.
int CurrentFilterMode(const TPresenterWindow* pane) {
  const TWidget2D* current = pane ? pane->GetWidget2D() : nullptr;
  return current ? current->GetFilterMode() : FILTER_MPR;
}

// One view's window change by a drag of (dx, dy) pixels, shown in the fast look of the drag.
void DragWindowOf(TWidget2D* view, double dx, double dy) {
  T2DProvider* provider = view ? view->GetProvider() : nullptr;
  if (!provider || !view->HasImage()) return;
  // The provider is given the shift of one window end, hence half the width factor: a drag of (10,
  // -4) passes 30 and -12, which makes the window 60 wider and 12 lower.
  provider->ChangeWindow(TContrastControl::kWidthPerPixel / 2 * dx, TContrastControl::kLevelPerPixel * dy);
  if (TPresenter2D* presenter = view->GetPresenter()) {
    presenter->SetInteractive(1);
    presenter->RenderWindow();
  }
  view->Draw(0);
}

// Sets absolute values where DragWindowOf applies a change, so a view that follows the dragged one
// cannot drift away from it.
void ShowWindow(TWidget2D* view, double width, double level) {
  TPresenter2D* presenter = view ? view->GetPresenter() : nullptr;
  if (!presenter || !view->HasImage()) return;
  view->SetWindowLevel(width, level);
  presenter->SetInteractive(1);
  presenter->RenderWindow();
  view->Draw(0);
}

void RenderFull(TWidget2D* view) {
  TPresenter2D* presenter = view ? view->GetPresenter() : nullptr;
  if (!presenter || !view->HasImage()) return;
  // The fast look stays on after the last drag step until it is switched off here, before the
  // render that is to have full quality.
  presenter->SetInteractive(0);
  presenter->RenderWindow();
  view->Draw(0);
}

QString HelpText() {
  return TContrastControl::tr(
      "Change Window Width/Level by dragging the Left mouse button in Horizontal/Vertical direction.");
}

}  // namespace

TContrastControl::TContrastControl() { TContrastControl::Reset(); }

TContrastControl::~TContrastControl() = default;

// The base Reset sets persistent to 1, so it has to run before the assignments here. It also
// clears dragMode, which together with the null dragView drops a drag under way.
void TContrastControl::Reset() {
  TControl3D::Reset();
  type = _CONTRAST_CONTROL;
  name = "ContrastControl";
  persistent = 0;
  dragView = nullptr;
}

bool TContrastControl::TakesWindow(const TPresenterWindow* pane) {
  if (!pane || pane->GetImageType() == IMAGE_3D) return false;
  return pane->GetImageType() != CPR || CurrentFilterMode(pane) == FILTER_MPR;
}

void TContrastControl::ShowDragCursor(QWidget* view) {
  if (!view) return;
  const QPixmap picture(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../Resources/cursors/CURSOR-08.png"));
  // A picture that cannot be loaded gives a null pixmap; the system's move cursor then takes its
  // place.
  view->setCursor(picture.isNull() ? QCursor(Qt::SizeAllCursor) : QCursor(picture));
}

int TContrastControl::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget || !widget->HasImage() || widget->GetImageType() == IMAGE_3D) return 0;
  // Whole pixels keep the later differences whole. dragStart holds the press point only until the
  // first move, then the last position handled.
  dragStart[0] = mousePosition[0] = std::round(event->localPos().x());
  dragStart[1] = mousePosition[1] = std::round(event->localPos().y());
  dragView = widget;
  dragMode = kDragWindow;
  interactionMode = kDragWindow;
  ShowDragCursor(widget);
  PlannerServices().ShowStatusMessage(HelpText());
  return 1;
}

int TContrastControl::DefaultMousePress(QMouseEvent* event, TWidget2D* widget) {
  return MousePress(event, widget);
}

int TContrastControl::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event) return 0;
  if (dragMode != kDragWindow) {
    if (!enabled) return 0;
    ShowDragCursor(widget);
    PlannerServices().ShowStatusMessage(HelpText());
    return 1;
  }
  // An event without a widget goes to the pressed view. dragView is a QPointer, so it reads null
  // if that view was destroyed during the drag.
  TWidget2D* view = widget ? widget : dragView.data();
  mousePosition[0] = std::round(event->localPos().x());
  mousePosition[1] = std::round(event->localPos().y());
  const double dx = mousePosition[0] - dragStart[0];
  const double dy = mousePosition[1] - dragStart[1];
  // Moving the start makes the next change relative to this event: positions 100, 104, 110 give
  // steps of 4 and 6. Without it the second step would be 10 and count the first 4 twice.
  dragStart[0] = mousePosition[0];
  dragStart[1] = mousePosition[1];
  if (!view) return 1;
  ShowDragCursor(view);
  const int filterMode = view->GetFilterMode();
  if (view->GetImageType() == CPR && filterMode != FILTER_MPR) {
    DragWindowOf(view, dx, dy);
  } else {
    ApplyWindowDrag(dx, dy, filterMode, view);
  }
  return 1;
}

int TContrastControl::DefaultMouseMove(QMouseEvent* event, TWidget2D* widget) { return MouseMove(event, widget); }

int TContrastControl::MouseUp(QMouseEvent*, TWidget2D* widget) {
  if (dragMode != kDragWindow) return 0;
  dragMode = 0;
  interactionMode = kModeIdle;
  TWidget2D* view = widget ? widget : dragView.data();
  // The member is cleared only after its value was copied to view, which the rest of the release
  // still uses.
  dragView = nullptr;
  if (view && view->GetImageType() != IMAGE_3D) {
    // The pressed view is rendered on its own because RefreshPanes reaches registered, visible
    // panes only, and not a panorama in a slab mode.
    RenderFull(view);
    RefreshPanes(view->GetFilterMode());
    // A panorama in a slab mode keeps its window to itself; every other view shares its new
    // window with the slice panes and the window's contrast sliders.
    const bool ownWindow = view->GetImageType() == CPR && view->GetFilterMode() != FILTER_MPR;
    if (!ownWindow) PlannerServices().SyncWindowValues(view);
    PlannerServices().RefreshVisibleWindows();
  }
  if (!persistent) {
    SetEnabled(0);
    if (view) view->unsetCursor();
  }
  return 1;
}

// The order matters: the dragged view changes first, then its resulting window is read back and
// copied to the others. The result is true only if view sits in a registered pane that passed the
// filter test.
bool TContrastControl::ApplyWindowDrag(double dx, double dy, int filterMode, TWidget2D* view) {
  // The pressed view moves by the drag and the others take its window, so views that showed
  // different windows before come into step with the one the user watches.
  double width = 0, level = 0;
  if (view) {
    DragWindowOf(view, dx, dy);
    view->GetWindowLevel(width, level);
  }
  bool covered = false;
  for (TPresenterWindow* pane : GetViews()) {
    // The pane's current view decides for the whole pane; its other views follow whatever their
    // own filter mode.
    if (!TakesWindow(pane) || CurrentFilterMode(pane) != filterMode) continue;
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) {
      TWidget2D* widget = pane->GetWidget2DAt(i);
      if (!widget) continue;
      if (widget == view) {
        // This view already moved by the drag above; a second change here would double it.
        covered = true;
      } else if (view) {
        ShowWindow(widget, width, level);
      } else {
        DragWindowOf(widget, dx, dy);
      }
    }
  }
  return covered;
}

void TContrastControl::RefreshPanes(int filterMode) {
  for (TPresenterWindow* pane : GetViews()) {
    if (!TakesWindow(pane) || CurrentFilterMode(pane) != filterMode || !pane->isVisible()) continue;
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) RenderFull(pane->GetWidget2DAt(i));
  }
}

int TContrastControl::SetWindowLevel(double width, double level, int mode) {
  const std::vector<TPresenterWindow*> panes = GetViews();
  // Refused values still return the pane count, so the result does not tell whether the window was
  // applied.
  if (!ClampWindow(width, level)) return static_cast<int>(panes.size());
  for (TPresenterWindow* pane : panes) {
    if (!TakesWindow(pane)) continue;
    for (int i = 0; i < pane->GetWidget2DCount(); ++i)
      if (TWidget2D* widget = pane->GetWidget2DAt(i)) widget->SetWindowLevel(width, level);
    // Mode 2 leaves the rendering to the loop at the end, so views are not rendered twice.
    if (mode == 2) continue;
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) {
      TWidget2D* widget = pane->GetWidget2DAt(i);
      TPresenter2D* presenter = widget ? widget->GetPresenter() : nullptr;
      if (!presenter || !widget->HasImage()) continue;
      // While a slider moves only the current view takes the fast look; the others follow it.
      presenter->SetInteractive(mode == 1 && widget == pane->GetWidget2D() ? 1 : 0);
      presenter->RenderWindow();
      widget->Draw(0);
    }
  }
  if (mode == 2) {
    for (TPresenterWindow* pane : panes) {
      // This test is wider than TakesWindow: visible panoramic panes in a slab mode render too,
      // though they kept their own window.
      if (!pane || pane->GetImageType() == IMAGE_3D || !pane->isVisible()) continue;
      for (int i = 0; i < pane->GetWidget2DCount(); ++i) RenderFull(pane->GetWidget2DAt(i));
    }
    PlannerServices().RefreshVisibleWindows();
  }
  return static_cast<int>(panes.size());
}

// Unlike SetWindowLevel this also reaches panoramic panes in a slab mode. With a mode other than 0
// the window is stored and no render is requested here.
void TContrastControl::ApplyContrast(double width, double level, int mode) {
  if (!ClampWindow(width, level)) return;
  // Guarded pointers let the loop below skip an empty slot or a view destroyed while others are
  // being rendered.
  std::vector<QPointer<TWidget2D>> targets;
  for (TPresenterWindow* pane : GetViews()) {
    if (pane->GetImageType() == IMAGE_3D) continue;
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) targets.emplace_back(pane->GetWidget2DAt(i));
  }
  // The dragged view may lie outside the registered panes; the search keeps it from being handled
  // twice when it does not.
  if (dragView && std::find(targets.begin(), targets.end(), dragView) == targets.end()) targets.push_back(dragView);
  for (const QPointer<TWidget2D>& view : targets) {
    if (!view || !view->HasImage() || view->GetImageType() == IMAGE_3D) continue;
    view->SetWindowLevel(width, level);
    if (mode == 0) view->Render();
  }
}

// ---- the 3D view -----------------------------------------------------------------------------------

bool TContrastControl::Press3D(QMouseEvent* event, TWidget3D* view) {
  if (!event || !view) return false;
  // Enabling comes before the enabled test so that this gesture also works on a disabled control
  // and starts the drag with the same press.
  if ((event->modifiers() & Qt::ControlModifier) && event->buttons() == Qt::RightButton) SetEnabled(1);
  if (!enabled) return false;
  dragStart[0] = mousePosition[0] = std::round(event->localPos().x());
  dragStart[1] = mousePosition[1] = std::round(event->localPos().y());
  dragMode = kDragWindow;
  interactionMode = kDragWindow;
  return true;
}

bool TContrastControl::Move3D(QMouseEvent* event, TWidget3D* view) {
  if (!event || !view) return false;
  if (dragMode != kDragWindow) {
    if (!enabled) return false;
    ShowDragCursor(view);
    PlannerServices().ShowStatusMessage(HelpText());
    return true;
  }
  mousePosition[0] = std::round(event->localPos().x());
  mousePosition[1] = std::round(event->localPos().y());
  ShowDragCursor(view);
  // The view's volume window: width + 4/3 dx, level + 4/3 dy, each truncated.
  view->ShiftVolumeTransfer(static_cast<int>(mousePosition[0] - dragStart[0]),
                            static_cast<int>(mousePosition[1] - dragStart[1]));
  // The volume transfer was shifted by the motion since the last event, so the start moves along.
  // The shift is applied even while the volume is hidden; only the render below depends on its
  // visibility.
  dragStart[0] = mousePosition[0];
  dragStart[1] = mousePosition[1];
  if (TPresenter3D* presenter = view->GetPresenter(); presenter && presenter->IsVolumeVisible()) {
    presenter->RequestRender(1);
    view->RenderAfterChange(true);
  }
  return true;
}

bool TContrastControl::Release3D(QMouseEvent*, TWidget3D* view) {
  if (dragMode != kDragWindow) return false;
  dragMode = 0;
  interactionMode = kModeIdle;
  if (view) {
    if (TPresenter3D* presenter = view->GetPresenter()) presenter->RequestRender(1);
    view->RenderAfterChange(false);
  }
  // SetEnabled(0) must not run for a persistent control, which stays ready for the next drag and
  // keeps its cursor.
  if (persistent) return true;
  SetEnabled(0);
  if (view) view->unsetCursor();
  return false;
}
