#include "TCoordinateSystem.h"

#include "GlobalSettings.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "PlannerGlobals.h"
#include "TRawData.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>
#include <vector>

namespace {

// The default plane of each view type: normal and Y axis (the X axis is Y x normal).
struct DefaultPlane {
  int imageType;
  double normal[3];
  double yAxis[3];
  double xAxis[3];
  QColor colour;
};

const DefaultPlane kPlanes[3] = {
    {AXIAL, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, QColor(255, 0, 0)},
    {CORONAL, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}, QColor(0, 0, 255)},
    {SAGITTAL, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, QColor(0, 255, 0)},
};

bool IsPlaneView(const TWidget2D* widget) {
  if (!widget || !widget->HasImage()) return false;
  const int type = widget->GetImageType();
  return type == AXIAL || type == CORONAL || type == SAGITTAL;
}

void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

TCoordinateSystem::TCoordinateSystem() { TCoordinateSystem::Reset(); }

TCoordinateSystem::~TCoordinateSystem() = default;

void TCoordinateSystem::Reset() {
  TControl3D::Reset();
  type = _CURSOR_CROSS;
  name = "CursorCross";
  placed = false;
  VolumeCentre(centre);
  displayMode = ReadSettingInt("coordinateSystem", "displayMode", 3);
}

void TCoordinateSystem::FollowVolume() {
  if (!placed) VolumeCentre(centre);
}

void TCoordinateSystem::GetCentre(double out[3]) {
  FollowVolume();
  TControl3D::GetCentre(out);
}

void TCoordinateSystem::SetCentre(const double point[3]) {
  if (!point || !std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) return;
  TControl3D::SetCentre(point);
  placed = true;
}

int TCoordinateSystem::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !IsPlaneView(widget) || event->buttons() != Qt::LeftButton ||
      event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) {
    return 0;
  }
  dragStart[0] = mousePosition[0] = event->localPos().x();
  dragStart[1] = mousePosition[1] = event->localPos().y();
  dragMode = kDragPlace;
  interactionMode = kDragPlace;
  return 1;
}

int TCoordinateSystem::MouseMove(QMouseEvent* event, TWidget2D*) {
  if (!event || dragMode == 0) return 0;
  mousePosition[0] = event->localPos().x();
  mousePosition[1] = event->localPos().y();
  return 1;
}

int TCoordinateSystem::MouseUp(QMouseEvent* event, TWidget2D* widget) {
  if (dragMode == 0) return 0;
  const int ended = dragMode;
  ClearDrag();
  if (ended == kDragPlace && event && widget) {
    double point[3];
    widget->ScreenToWorld(event->localPos().x(), event->localPos().y(), point);
    const QPointer<TWidget2D> alive(widget);
    SetPosition(point, widget);
    if (alive) widget->Draw(0);
  }
  return 1;
}

int TCoordinateSystem::MouseWheel(QWheelEvent* event, TWidget2D* widget) {
  if (!event || !IsPlaneView(widget)) return 0;
  const int delta = event->angleDelta().y();
  const int sign = (delta > 0) - (delta < 0);
  if (sign == 0) return 0;
  double origin[3], normal[3];
  widget->GetOrigin(origin);
  widget->GetNormal(normal);
  const double step = xRawDataGlobal ? xRawDataGlobal->DirectionStepLength(normal) : 1.0;
  FollowVolume();
  placed = true;
  double moved[3];
  for (int i = 0; i < 3; ++i) {
    moved[i] = origin[i] + sign * step * normal[i];
    centre[i] += sign * step * normal[i];
  }
  widget->SetOrigin(moved);
  UpdateViewWidgets();
  return 1;
}

void TCoordinateSystem::SetPosition(const double point[3], TWidget2D* sender) {
  if (!point || !std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) return;
  SetCentre(point);
  // Guarded: a view may go while another one renders.
  std::vector<QPointer<TWidget2D>> receivers;
  for (TPresenterWindow* pane : GetViews()) {
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) receivers.emplace_back(pane->GetWidget2DAt(i));
  }
  // Each slice moves along its own normal only, so that it passes through the point while the
  // view keeps showing the same part of its plane.
  for (const QPointer<TWidget2D>& widget : receivers) {
    if (!widget || widget == sender || !IsPlaneView(widget)) continue;
    double origin[3], normal[3];
    widget->GetOrigin(origin);
    widget->GetNormal(normal);
    const double distance = (centre[0] - origin[0]) * normal[0] + (centre[1] - origin[1]) * normal[1] +
                            (centre[2] - origin[2]) * normal[2];
    if (distance == 0) continue;
    for (int i = 0; i < 3; ++i) origin[i] += distance * normal[i];
    widget->SetOrigin(origin);
  }
  UpdateViewWidgets();
}

void TCoordinateSystem::ResetCoordinates(int flag) {
  VolumeCentre(centre);
  placed = true;
  for (TPresenterWindow* pane : GetViews()) {
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) {
      TWidget2D* widget = pane->GetWidget2DAt(i);
      if (!IsPlaneView(widget)) continue;
      for (const DefaultPlane& plane : kPlanes) {
        if (plane.imageType == widget->GetImageType())
          widget->SetFrame(centre, plane.normal, plane.yAxis, plane.xAxis);
      }
    }
  }
  if (flag) UpdateViewWidgets();
}

void TCoordinateSystem::RotateOtherViews(double angle, TWidget2D* widget) {
  if (!widget || !std::isfinite(angle)) return;
  double axis[3];
  widget->GetNormal(axis);
  // The views of the widget's own kind (its siblings in a grid) keep their planes; one pane may
  // hold the views of all three kinds.
  std::vector<QPointer<TWidget2D>> others;
  for (TPresenterWindow* pane : GetViews()) {
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) {
      TWidget2D* other = pane->GetWidget2DAt(i);
      if (IsPlaneView(other) && other->GetImageType() != widget->GetImageType()) others.emplace_back(other);
    }
  }
  for (const QPointer<TWidget2D>& other : others)
    if (other) other->RotateFrame(angle, axis);
}

TWidget2D* TCoordinateSystem::ReceiverView(int imageType) const {
  for (TPresenterWindow* pane : GetViews()) {
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) {
      TWidget2D* widget = pane->GetWidget2DAt(i);
      if (IsPlaneView(widget) && widget->GetImageType() == imageType) return widget;
    }
  }
  return nullptr;
}

void TCoordinateSystem::RefreshReceivers() { Refresh(nullptr, 0); }

void TCoordinateSystem::EnterRotationMode(const QPoint& position, TWidget2D* widget) {
  dragStart[0] = mousePosition[0] = position.x();
  dragStart[1] = mousePosition[1] = position.y();
  if (!widget) return;
  const QPixmap picture(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../Resources/cursors/CURSOR-03a.png"));
  if (!picture.isNull()) widget->setCursor(QCursor(picture));
  dragMode = kDragRotate;
  interactionMode = kDragRotate;
  widget->Draw(0);
}

void TCoordinateSystem::LeaveRotationMode(const QPoint& position, TWidget2D*) {
  mousePosition[0] = position.x();
  mousePosition[1] = position.y();
  ClearDrag();
}

void TCoordinateSystem::ClearDrag() {
  dragMode = 0;
  interactionMode = kModeIdle;
}

bool TCoordinateSystem::GetOriginAndOrientation(double points[kFramePoints][3]) {
  FollowVolume();
  for (int p = 0; p < 3; ++p) {
    const DefaultPlane& plane = kPlanes[p];
    const double* normal = plane.normal;
    const double* yAxis = plane.yAxis;
    double n[3], y[3];
    if (TWidget2D* widget = ReceiverView(plane.imageType)) {
      widget->GetNormal(n);
      widget->GetYAxis(y);
      normal = n;
      yAxis = y;
    }
    for (int i = 0; i < 3; ++i) {
      points[3 * p][i] = centre[i];
      points[3 * p + 1][i] = normal[i];
      points[3 * p + 2][i] = yAxis[i];
    }
  }
  return true;
}

void TCoordinateSystem::Draw(TWidget2D* widget, TPresenterWindow*) {
  if (!IsDrawnIn(widget) || !IsPlaneView(widget) || !HasView(WindowOf(widget))) return;
  FollowVolume();
  double own[3];
  widget->GetNormal(own);
  // Long enough to cross any view of the volume.
  double extent[3] = {512, 512, 512};
  if (xRawDataGlobal) xRawDataGlobal->GetModelExtent(extent);
  const double half = std::sqrt(extent[0] * extent[0] + extent[1] * extent[1] + extent[2] * extent[2]);
  for (const DefaultPlane& plane : kPlanes) {
    if (plane.imageType == widget->GetImageType()) continue;
    TWidget2D* other = ReceiverView(plane.imageType);
    if (!other) continue;
    double normal[3], direction[3];
    other->GetNormal(normal);
    Cross(own, normal, direction);
    const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                    direction[2] * direction[2]);
    if (!(length > 1e-9)) continue;  // parallel planes do not cut
    double a[3], b[3];
    for (int i = 0; i < 3; ++i) {
      a[i] = centre[i] - half * direction[i] / length;
      b[i] = centre[i] + half * direction[i] / length;
    }
    widget->DrawLine(a, b, plane.colour, 1);
  }
}
