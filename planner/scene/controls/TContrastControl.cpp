#include "TContrastControl.h"

#include "TImageType.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"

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

}  // namespace

TContrastControl::TContrastControl() { TContrastControl::Reset(); }

TContrastControl::~TContrastControl() = default;

void TContrastControl::Reset() {
  TControl3D::Reset();
  type = _CONTRAST_CONTROL;
  name = "ContrastControl";
  persistent = 0;
  dragView = nullptr;
  startWidth = startLevel = 0;
}

int TContrastControl::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget || !widget->HasImage() || widget->GetImageType() == IMAGE_3D) return 0;
  widget->GetWindowLevel(startWidth, startLevel);
  dragStart[0] = mousePosition[0] = event->localPos().x();
  dragStart[1] = mousePosition[1] = event->localPos().y();
  dragView = widget;
  dragMode = kDragWindow;
  interactionMode = kDragWindow;
  const QPixmap picture(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../Resources/cursors/CURSOR-08.png"));
  widget->setCursor(picture.isNull() ? QCursor(Qt::SizeAllCursor) : QCursor(picture));
  PlannerServices().ShowStatusMessage(
      tr("Change Window Width/Level by dragging the Left mouse button in Horizontal/Vertical direction."));
  return 1;
}

int TContrastControl::DefaultMousePress(QMouseEvent* event, TWidget2D* widget) {
  return MousePress(event, widget);
}

int TContrastControl::MouseMove(QMouseEvent* event, TWidget2D*) {
  if (!event || dragMode != kDragWindow) return 0;
  mousePosition[0] = event->localPos().x();
  mousePosition[1] = event->localPos().y();
  const double dx = mousePosition[0] - dragStart[0];
  const double dy = mousePosition[1] - dragStart[1];
  ApplyContrast(startWidth + kWidthPerPixel * dx, startLevel + kLevelPerPixel * dy, 0);
  return 1;
}

int TContrastControl::MouseUp(QMouseEvent*, TWidget2D* widget) {
  if (dragMode != kDragWindow) return 0;
  dragMode = 0;
  interactionMode = kModeIdle;
  TWidget2D* view = widget ? widget : dragView.data();
  dragView = nullptr;
  if (!persistent) {
    SetEnabled(0);
    if (view) view->unsetCursor();
  }
  return 1;
}

void TContrastControl::ApplyContrast(double width, double level, int mode) {
  if (!std::isfinite(width) || !std::isfinite(level)) return;
  width = std::clamp(width, 1.0, kMaxWidth);
  level = std::clamp(level, -kMaxLevel, kMaxLevel);
  std::vector<QPointer<TWidget2D>> targets;
  for (TPresenterWindow* pane : GetViews()) {
    if (pane->GetImageType() == IMAGE_3D) continue;
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) targets.emplace_back(pane->GetWidget2DAt(i));
  }
  if (dragView && std::find(targets.begin(), targets.end(), dragView) == targets.end()) targets.push_back(dragView);
  for (const QPointer<TWidget2D>& view : targets) {
    if (!view || !view->HasImage() || view->GetImageType() == IMAGE_3D) continue;
    view->SetWindowLevel(width, level);
    if (mode == 0) view->Render();
  }
}
