// TCoordinateSystem: construction, the centre and the slice planes.  The mouse is in
// TCoordinateSystemMouse.cpp, the drawing in TCoordinateSystemDrawing.cpp.

#include "TCoordinateSystem.h"

#include "GlobalSettings.h"
#include "PlaneFunctions.h"
#include "PlannerGlobals.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TPresenter3D.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TThinslab.h"
#include "TViewServices.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "VectorFunctions.h"
#include "implant/TImplant.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Null-tolerant gate used before a frame is moved or turned. Panoramic and 3D views fail it, as
// does a view without an image, so a caller may use the image type of a view that passes as a
// plane index.
bool IsPlaneView(const TWidget2D* widget) {
  if (!widget || !widget->HasImage()) return false;
  const int type = widget->GetImageType();
  return type == AXIAL || type == CORONAL || type == SAGITTAL;
}

// False for a null pointer too, so the methods that start with this test accept a missing point
// and simply do nothing.
bool Finite3(const double p[3]) { return p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

void Copy3(const double from[3], double to[3]) {
  for (int i = 0; i < 3; ++i) to[i] = from[i];
}

// The layouts in which the cross reacts and draws in every current view.  Before the first
// layout (0) the window shows its plain row of plane views, which the cross serves as in MPR.
bool IsCrossLayout(int layout) {
  // Layout 11 is missing here on purpose of the caller: IsActiveIn decides it by whether the pane
  // is registered with this cross.
  switch (layout) {
    case 0:
    case 2:
    case 3:
    case 12:
    case 15:
    case 19:
    case 21:
    case 22:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The call is qualified because virtual dispatch does not reach a subclass from a constructor; a
// subclass has to run its own reset.
TCoordinateSystem::TCoordinateSystem() { TCoordinateSystem::Reset(); }

TCoordinateSystem::~TCoordinateSystem() = default;

void TCoordinateSystem::Reset() {
  // The base resets first, so that the kind and name set below are the ones that remain.
  TControl3D::Reset();
  type = _CURSOR_CROSS;
  name = "CursorCross";
  // With placed false, the centre computed next is provisional: FollowVolume computes it again on
  // later reads until something places the cross.
  placed = false;
  VolumeCentre(centre);
  displayMode = ReadSettingInt("coordinateSystem", "displayMode", 3);
  // The vessel-analysis convention looks at the sagittal plane from the other side.
  const double s = ReadSettingInt("MainSettings", "IsVesselAnalysis", 0) == 1 ? -1.0 : 1.0;
  // Per plane: normal, the view's Y axis and X axis, as the plane providers rest.
  const double axes[3][3][3] = {{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
                                {{0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
                                {{s, 0, 0}, {0, 0, -1}, {0, s, 0}}};
  // The first index is the plane (0 axial, 1 coronal, 2 sagittal), the second the role (0 normal,
  // 1 Y axis, 2 X axis). With s = -1 the sagittal normal and X axis flip together, which keeps the
  // handedness of that frame the same in both conventions.
  for (int p = 0; p < 3; ++p)
    for (int a = 0; a < 3; ++a) Copy3(axes[p][a], defaultAxes[p][a]);
  dragDirection2D[0] = dragDirection2D[1] = 0;
  rotationStart[0] = rotationStart[1] = 0;
  for (double& v : storedCentre) v = 0;
  rotationHandle = -1;
  hoveredLine = 0;
  hoverChanged = false;
  grabbedView = nullptr;
  rotatingView = nullptr;
  centreDrag = false;
  lowResolution = 0;
}

// Methods that read the centre without having just set it call this first; otherwise they could
// work with the centre of a volume loaded earlier. Once placed is true it does nothing until the
// next Reset.
void TCoordinateSystem::FollowVolume() {
  if (!placed) VolumeCentre(centre);
}

void TCoordinateSystem::GetCentre(double out[3]) {
  FollowVolume();
  TControl3D::GetCentre(out);
}

// A null or non-finite point changes neither the centre nor the placed flag, so a cross that still
// follows the volume goes on doing so.
void TCoordinateSystem::SetCentre(const double point[3]) {
  if (!Finite3(point)) return;
  TControl3D::SetCentre(point);
  placed = true;
}

bool TCoordinateSystem::IsActiveIn(TWidget2D* view) {
  if (!enabled || !view || view->GetImageType() == IMAGE_3D || !view->HasImage()) return false;
  TPresenterWindow* pane = WindowOf(view);
  // A pane may hold several widgets and only its current one reacts; the others are refused even
  // when their image type fits.
  if (!pane || CurrentWidget(pane) != view) return false;
  if (layoutType == 11) return HasView(pane);
  return IsCrossLayout(layoutType);
}

void TCoordinateSystem::ShowStatusText(int state) {
  QString text;
  switch (state) {
    case kStateRotating:
      text = tr("Drag to Rotate MPR planes");
      break;
    case kStateScrollSlice:
      text = tr("Drag to Change the Slice");
      break;
    case kStateMoveCentre:
      text = QStringLiteral("OBJECT_MOVE");
      break;
    // States without a text of their own, such as an armed rotation or a slice drag, also end
    // here.
    default:
      text = QStringLiteral("HU Value");
  }
  PlannerServices().ShowStatusMessage(text);
}

// Both members take the same number, which works because the drag modes share values with the
// states: kDragPlace equals kStateMoveCentre (1) and kDragRotate equals kStateRotationArmed (8).
void TCoordinateSystem::SetState(int state) {
  interactionMode = state;
  dragMode = state;
}

// Searches all widgets of the registered panes, not just the current ones, and returns the first
// match in pane order.
TWidget2D* TCoordinateSystem::ReceiverView(int imageType) const {
  for (TPresenterWindow* pane : GetViews()) {
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) {
      TWidget2D* widget = pane->GetWidget2DAt(i);
      if (IsPlaneView(widget) && widget->GetImageType() == imageType) return widget;
    }
  }
  return nullptr;
}

TPresenterWindow* TCoordinateSystem::PaneOfType(int imageType) const {
  // The layout manager's pane wins over a registered one, so the result may be a pane that
  // GetViews does not list. Callers must also expect null.
  if (TPresenterWindow* pane = PlannerServices().GetPresenterWindow(imageType, 1)) return pane;
  for (TPresenterWindow* pane : GetViews())
    if (pane->GetImageType() == imageType) return pane;
  return nullptr;
}

TWidget2D* TCoordinateSystem::GetViewOfType(int imageType) const {
  for (TPresenterWindow* pane : GetViews())
    if (pane->GetImageType() == imageType) return CurrentWidget(pane);
  return nullptr;
}

void TCoordinateSystem::GetDefaultAxes(double normal[3], double xAxis[3], double yAxis[3], int plane) const {
  // Any plane number other than 1 or 2 becomes 0, which keeps the index inside the table.
  const int p = plane == 1 || plane == 2 ? plane : 0;
  Copy3(defaultAxes[p][0], normal);
  Copy3(defaultAxes[p][1], xAxis);
  Copy3(defaultAxes[p][2], yAxis);
}

// ---- moving the cross ------------------------------------------------------------------------------

void TCoordinateSystem::SetPosition(const double point[3], TWidget2D* sender) {
  // Checked before anything moves, so a refused point leaves the centre and every slice as they
  // were.
  if (!Finite3(point)) return;
  SetCentre(point);
  // Guarded: a view may go while another one renders.
  std::vector<QPointer<TWidget2D>> receivers;
  for (TPresenterWindow* pane : GetViews()) {
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) receivers.emplace_back(pane->GetWidget2DAt(i));
  }
  // Each slice moves along its own normal only, so that it passes through the point while the
  // view keeps showing the same part of its plane.
  for (const QPointer<TWidget2D>& widget : receivers) {
    // The sender is skipped because its slice is expected to hold the point already; a caller that
    // names a sender must have seen to that.
    if (!widget || widget == sender || !IsPlaneView(widget)) continue;
    double origin[3], normal[3];
    widget->GetOrigin(origin);
    widget->GetNormal(normal);
    // Signed distance from the slice to the new centre, valid for a unit normal. With origin
    // (0,0,10), normal (0,0,1) and centre (5,6,14) it is 4, and the origin becomes (0,0,14): x and
    // y stay, so the view does not shift sideways.
    const double distance = (centre[0] - origin[0]) * normal[0] + (centre[1] - origin[1]) * normal[1] +
                            (centre[2] - origin[2]) * normal[2];
    if (distance == 0) continue;
    for (int i = 0; i < 3; ++i) origin[i] += distance * normal[i];
    widget->SetOrigin(origin);
  }
  UpdateViewWidgets();
}

void TCoordinateSystem::SetCenterPoint(const double point[3], TWidget2D* view) {
  if (!Finite3(point)) return;
  // A null view is allowed and means that no slice is exempt from moving; RestoreCenter relies on
  // this.
  if (view && CurrentWidget(WindowOf(view)) != view) return;
  SetPosition(point, view);
  // Comes after SetPosition, since the panes are centred on the point that has just been set.
  RecenterViews();
  // A thin slab of this cross's group stays centred on it.
  if (TItem3DCollection* items = PlannerServices().GetItem3DCollection()) {
    auto* slab = dynamic_cast<TThinslab*>(items->FindItemOfKind(_THIN_SLAB, subType));
    if (slab && slab->IsEnabled()) slab->CentreSlabAt(centre);
  }
  RenderThreeD();
}

// Moves only this view's slice. The other planes need no new origin while they stand perpendicular
// to it: the centre travels along the normal, which lies in them, so they still contain it.
void TCoordinateSystem::MoveSlice(double distance, TWidget2D* view) {
  if (!view || !std::isfinite(distance)) return;
  double origin[3], normal[3], p[3];
  view->GetOrigin(origin);
  view->GetNormal(normal);
  for (int i = 0; i < 3; ++i) p[i] = origin[i] + distance * normal[i];
  // Must precede the read of the centre below: SetCentre then marks the cross as placed, and an
  // outdated centre would be fixed for good.
  FollowVolume();
  // The centre keeps its place in the view's plane and moves with the slice.
  double moved[3];
  // Adds the same offset as the slice gets. With centre (10,20,30), normal (0,0,1) and distance 2
  // the result is (10,20,32).
  for (int i = 0; i < 3; ++i) moved[i] = centre[i] + distance * normal[i];
  view->SetOrigin(p);
  SetCentre(moved);
  UpdateViewWidgets();
}

void TCoordinateSystem::ScrollSlice(int steps, TWidget2D* view) {
  if (!view) return;
  if (layoutType == 15 && view->GetImageType() != AXIAL) return;
  double normal[3];
  view->GetNormal(normal);
  // The step follows the view's present normal, so a tilted slice gets its own step length;
  // without a volume it is 1.0. For example, -2 steps of 0.4 move the slice by -0.8.
  const double step = xRawDataGlobal ? xRawDataGlobal->DirectionStepLength(normal) : 1.0;
  // Lowered before MoveSlice, because that call already updates the view widgets.
  SetLowResolution(1);
  MoveSlice(steps * step, view);
  const bool scouts3D = ViewServices().Is3DPaneOverlayShown();
  // Full resolution returns at once when the view has filter mode 0 and no scout planes are shown
  // in a 3D view. Otherwise the timer is started, so a run of wheel steps stays at low resolution.
  if (view->GetFilterMode() == 0 && (!widget3D || !scouts3D)) {
    SetLowResolution(0);
  } else {
    StartTimer();
  }
}

void TCoordinateSystem::SetSlicePosition(double distance, TWidget2D* view) {
  if (!view || !xRawDataGlobal || !std::isfinite(distance)) return;
  double origin[3], normal[3], extent[3], nearEnd[3], farEnd[3];
  view->GetOrigin(origin);
  view->GetNormal(normal);
  xRawDataGlobal->GetModelExtent(extent);
  // The slice origin lies on the projected line, so the new point differs from it only along the
  // normal. The distance counts from nearEnd: with nearEnd (5,5,0), normal (0,0,1) and distance 12
  // the slice goes to (5,5,12).
  ProjectBoxOnLine(normal, origin, extent, nearEnd, farEnd);
  double p[3];
  for (int i = 0; i < 3; ++i) p[i] = nearEnd[i] + distance * normal[i];
  // Has to be set here, because SetPosition skips the view it is given as sender.
  view->SetOrigin(p);
  SetPosition(p, view);
}

// Must run before DragSlice, which reads the direction stored here. The grabbed view supplies the
// normal and the view under the mouse supplies the projection; with nothing grabbed the view's own
// normal is used.
void TCoordinateSystem::PrepareSliceDrag(TWidget2D* view) {
  TWidget2D* grabbed = grabbedView ? grabbedView.data() : view;
  // Cleared before the checks, so that an early return cannot leave the direction of an earlier
  // drag behind.
  dragDirection2D[0] = dragDirection2D[1] = 0;
  if (!view || !grabbed) return;
  double origin[3], normal[3], tip[3], a[2], b[2];
  GetCentre(origin);
  grabbed->GetNormal(normal);
  for (int i = 0; i < 3; ++i) tip[i] = origin[i] + 100 * normal[i];
  view->WorldToScreen(origin, a);
  view->WorldToScreen(tip, b);
  // Screen direction of the normal, scaled to length 1. If the centre projects to (200,150) and
  // the tip to (200,50), the difference is (0,-100) and the direction becomes (0,-1).
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double length = std::hypot(dx, dy);
  // A normal along the line of sight has no screen direction: the drag then does nothing.
  if (length > 1e-6) {
    dragDirection2D[0] = dx / length;
    dragDirection2D[1] = dy / length;
  }
}

void TCoordinateSystem::DragSlice(const double screenPos[2], TWidget2D* view) {
  if (!view || !grabbedView) return;
  // From the centre along the grabbed plane's normal only: the other plane stays where it is.
  double origin[3], c[2];
  GetCentre(origin);
  view->WorldToScreen(origin, c);
  // Projects the mouse offset onto the drag direction. With centre (200,150), direction (0,-1) and
  // mouse (260,110), a is 40 and the target is (200,110): the sideways 60 pixels are dropped. A
  // zero direction gives a = 0, the centre's own screen point.
  const double a = dragDirection2D[0] * (screenPos[0] - c[0]) + dragDirection2D[1] * (screenPos[1] - c[1]);
  double p[3];
  view->ScreenToWorld(c[0] + a * dragDirection2D[0], c[1] + a * dragDirection2D[1], p);
  SetCenterPoint(p, view);
}

void TCoordinateSystem::RotateByDrag(const double p0[3], const double p1[3], TWidget2D* view) {
  if (!view || !Finite3(p0) || !Finite3(p1)) return;
  // About the centre, where the planes meet (the view's own origin may lie elsewhere on its plane).
  double pivot[3], normal[3];
  GetCentre(pivot);
  view->GetNormal(normal);
  // The angle needs no check here, since RotatePlanes ignores zero and non-finite values.
  RotatePlanes(GetAngle(p0, p1, pivot, normal), view);
}

void TCoordinateSystem::RotatePlanes(double angle, TWidget2D* view) {
  if (!view || !std::isfinite(angle) || angle == 0) return;
  double axis[3];
  view->GetNormal(axis);
  std::vector<QPointer<TWidget2D>> others;
  for (TPresenterWindow* pane : GetViews()) {
    // Leaves out the whole pane that holds the view, including its other widgets, whereas
    // RotateOtherViews decides widget by widget.
    if (pane->IndexOfWidget(view) != -1 || pane->GetImageType() == CPR || pane->GetImageType() == IMAGE_3D)
      continue;
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) others.emplace_back(pane->GetWidget2DAt(i));
  }
  for (const QPointer<TWidget2D>& other : others)
    if (other) other->RotateFrame(angle, axis);
  // The turned planes go through the centre again.
  double point[3];
  // Each frame may turn about a point other than the centre, so the slices are moved back along
  // their new normals. The rotated view is the sender and keeps its slice. SetPosition also marks
  // the cross as placed.
  GetCentre(point);
  SetPosition(point, view);
}

// Only turns the frames. Unlike RotatePlanes, it does not itself put the slices back through the
// centre or ask for a redraw.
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

void TCoordinateSystem::RecenterViews() {
  for (TPresenterWindow* pane : GetViews())
    if (pane->GetImageType() != IMAGE_3D) pane->CenterOnCurrentPoint(false);
}

void TCoordinateSystem::KeepCenterVisible(TWidget2D* view) {
  // The pane in which the user is working is left out, so its picture does not shift under the
  // mouse.
  for (TPresenterWindow* pane : GetViews())
    if (pane->GetImageType() != IMAGE_3D && CurrentWidget(pane) != view) pane->FollowCurrentPoint();
}

void TCoordinateSystem::StoreCenter() {
  // The point kept is the slice origin of the first registered pane's current view. Without such a
  // view the point stored earlier remains.
  const std::vector<TPresenterWindow*> panes = GetViews();
  if (TWidget2D* first = panes.empty() ? nullptr : CurrentWidget(panes.front())) first->GetOrigin(storedCentre);
}

// Expects an earlier StoreCenter; after Reset the stored point is (0,0,0). The null view lets
// every plane slice move.
void TCoordinateSystem::RestoreCenter() { SetCenterPoint(storedCentre, nullptr); }

void TCoordinateSystem::ClearHoverLine() {
  // Returns early so that mouse moves away from any line cause no redraw.
  if (hoveredLine == 0) return;
  hoveredLine = 0;
  RedrawPanes();
}

void TCoordinateSystem::UpdateViews() {
  for (TPresenterWindow* pane : GetViews())
    if (pane->GetImageType() != IMAGE_3D) pane->UpdateViews(0, nullptr);
}

void TCoordinateSystem::RenderThreeD() {
  if (widget3D) PlannerServices().Request3DPresenterRender();
}

void TCoordinateSystem::RedrawPanes() { UpdateViewWidgets(); }

void TCoordinateSystem::ResetCoordinates(int flag) {
  VolumeCentre(centre);
  // From here on the centre counts as placed and no longer follows a newly loaded volume, unlike
  // after Reset.
  placed = true;
  for (TPresenterWindow* pane : GetViews()) {
    for (int i = 0; i < pane->GetWidget2DCount(); ++i) {
      TWidget2D* widget = pane->GetWidget2DAt(i);
      if (!IsPlaneView(widget)) continue;
      // The image type serves directly as table index. This relies on AXIAL, CORONAL and SAGITTAL
      // being 0, 1 and 2, and IsPlaneView above has excluded the other types.
      const int p = widget->GetImageType();
      widget->SetFrame(centre, defaultAxes[p][0], defaultAxes[p][1], defaultAxes[p][2]);
    }
  }
  if (flag) UpdateViewWidgets();
}

void TCoordinateSystem::RefreshReceivers() { Refresh(nullptr, 0); }

// ---- planes -------------------------------------------------------------------------------------------

void TCoordinateSystem::ResetViews(int withCamera) {
  if (auto* coronal = qobject_cast<TPresenterWindow2D*>(PaneOfType(CORONAL))) coronal->resetImplantLayoutSlider(0);
  static constexpr int kPlaneLayouts[] = {2, 3, 5, 6, 11, 12, 13, 15, 19, 21, 22};
  const bool planes = std::find(std::begin(kPlaneLayouts), std::end(kPlaneLayouts), layoutType) !=
                      std::end(kPlaneLayouts);
  // In other layouts the loop runs over an empty list, so the planes stay while the camera part
  // below still applies.
  for (TPresenterWindow* pane : planes ? GetViews() : std::vector<TPresenterWindow*>()) {
    TWidget2D* current = CurrentWidget(pane);
    const int imageType = pane->GetImageType();
    if (imageType == IMAGE_3D || !current || current->GetFilterMode() == 4) continue;
    if (imageType != AXIAL && imageType != CORONAL && imageType != SAGITTAL) continue;
    // The current widget's origin goes to all widgets of the pane, so siblings in a grid end up on
    // one common plane. The cross's centre is not touched.
    double origin[3];
    current->GetOrigin(origin);
    for (int i = 0; i < pane->GetWidget2DCount(); ++i)
      if (TWidget2D* widget = pane->GetWidget2DAt(i))
        widget->SetFrame(origin, defaultAxes[imageType][0], defaultAxes[imageType][1], defaultAxes[imageType][2]);
    if (withCamera) pane->CenterOnCurrentPoint(true);
  }
  if (withCamera) {
    if (auto* view3D = qobject_cast<TWidget3D*>(widget3D.data())) {
      if (TPresenter3D* presenter = view3D->GetPresenter()) {
        // Layout 18 looks along the occlusal direction, from the opposite side when a Mandible_CPR
        // item exists or the jaw answer is 1; other layouts get the frontal view.
        if (layoutType == 18) {
          TItem3DCollection* items = PlannerServices().GetItem3DCollection();
          const bool lower = (items && items->FindItemByName(QStringLiteral("Mandible_CPR"))) ||
                             PlannerServices().GetJawAnswer() == 1;
          presenter->SetOcclusalView(lower ? -1 : 1);
        } else {
          presenter->SetFrontalView(1, false);
          presenter->Zoom(0.78);
        }
      }
      TRenderWindow* window = PlannerServices().GetRenderWindow();
      view3D->SetScoutMode(window ? window->GetScoutMode() : 0);
      RenderThreeD();
    }
  }
  UpdateViewWidgets();
}

void TCoordinateSystem::OrientPlanes(const double p[3], double d1[3], double d2[3], double d3[3]) {
  if (!Finite3(p) || !Finite3(d1) || !Finite3(d2) || !Finite3(d3)) return;
  TPresenterWindow* axial = PaneOfType(AXIAL);
  TPresenterWindow* coronal = PaneOfType(CORONAL);
  TPresenterWindow* sagittal = PaneOfType(SAGITTAL);
  // SetPlane takes (origin, X, Y, normal) in the views' own axis order: the first in-plane axis
  // of the description is the views' Y axis.
  auto set = [p](TPresenterWindow* pane, const double n[3], const double first[3], const double second[3]) {
    // A pane that is not a TPresenterWindow2D has its widgets set one by one, and a null pane is
    // skipped.
    if (auto* pane2D = qobject_cast<TPresenterWindow2D*>(pane)) {
      pane2D->SetPlane(p, second, first, n);
    } else if (pane) {
      for (int i = 0; i < pane->GetWidget2DCount(); ++i)
        if (TWidget2D* widget = pane->GetWidget2DAt(i)) widget->SetFrame(p, n, first, second);
    }
  };
  // The axial pane takes D1 as given; the other two use it as Y axis and need it pointing down,
  // like their default (0,0,-1). So D1 = (0,0,1) is negated after the axial call, and that order
  // matters. A D1 with z of zero or less is used unchanged, with D2 negated instead.
  if (d1[2] > 0) {
    set(axial, d1, d3, d2);
    for (int i = 0; i < 3; ++i) d1[i] = -d1[i];
    set(sagittal, d3, d1, d2);
    // May change D2 or D3, so it stands after the sagittal call and affects the coronal plane
    // only.
    if (layoutType == 21) OrientNormalPair(d3, d2);
    set(coronal, d2, d1, d3);
  } else {
    set(axial, d1, d3, d2);
    const double minusD2[3] = {-d2[0], -d2[1], -d2[2]};
    set(sagittal, d3, d1, minusD2);
    if (layoutType == 21) OrientNormalPair(d3, d2);
    // Computed anew because OrientNormalPair may have changed D2 since minusD2 was taken.
    const double minusD2b[3] = {-d2[0], -d2[1], -d2[2]};
    set(coronal, minusD2b, d1, d3);
  }
  // The panes set above already pass through p, so this mainly records the centre, moves any
  // remaining receiver slices and redraws.
  SetPosition(p, nullptr);
}

void TCoordinateSystem::SetCenter(TObject3D* object, TWidget2D* view) {
  if (!object) return;
  GlobalLog("SetCenter 1");
  const int kind = object->GetType();
  double position[3];
  if (kind == _IMPLANT || kind == 32 || object->GetSubType() == _MESH_OBJECT) {
    auto* implant = qobject_cast<TImplant*>(object);
    if (!implant) return;
    double d1[3], d2[3], d3[3];
    if (layoutType == 21 && kind == _IMPLANT && PlannerServices().GetGuideMarkerFrame(implant, position, d1, d2, d3)) {
      // The guide pin step stands the slices on the marker's neutral frame (axis, tangent, cross).
      if (xRawDataGlobal) xRawDataGlobal->ClampToModelExtent(position);
      OrientPlanes(position, d1, d2, d3);
      KeepCenterVisible(view);
      UpdateViewWidgets();
      GlobalLog("SetCenter END");
      return;
    }
    // Also reached when no guide marker frame was available; the position is then taken from the
    // implant itself.
    implant->GetOrigin(position);
    // An object may lie partly outside the volume; clamping keeps the slices where there is image
    // data.
    if (xRawDataGlobal) xRawDataGlobal->ClampToModelExtent(position);
    GlobalLog("SetCenter 2");
    if (layoutType == 21 || implant->GetFollowCrossSections()) {
      implant->GetDirections(d1, d2, d3);
      GlobalLog("SetCenter 2a");
      OrientPlanes(position, d1, d2, d3);
    } else {
      // The planes go back to their default axes first, because SetPosition shifts each slice
      // along its current normal. In the reverse order the slices would be turned about their
      // origins afterwards and could miss the point.
      ResetViews(0);
      SetPosition(position, nullptr);
    }
    GlobalLog("SetCenter 3");
  } else if (kind == _TOOTH_MARKER) {
    const double* point = object->GetPointData(0);
    if (!point) return;
    Copy3(point, position);
    if (xRawDataGlobal) xRawDataGlobal->ClampToModelExtent(position);
    ResetViews(0);
    SetPosition(position, nullptr);
  } else if (kind == _NERVE) {
    // A nerve centres the cross on its point under work; without one nothing changes.
    auto* nerve = qobject_cast<TNerve*>(object);
    // Unlike the other kinds, a nerve leaves the orientation of the planes alone and does not make
    // the panes follow the point.
    if (!nerve || !nerve->GetSelectedPoint(position)) return;
    if (xRawDataGlobal) xRawDataGlobal->ClampToModelExtent(position);
    SetPosition(position, nullptr);
    UpdateViewWidgets();
    GlobalLog("SetCenter END");
    return;
  } else {
    return;
  }
  // Runs once the new position is set, since the panes follow the current point.
  KeepCenterVisible(view);
  UpdateViewWidgets();
  GlobalLog("SetCenter END");
}

bool TCoordinateSystem::GetOriginAndOrientation(double points[kFramePoints][3]) {
  FollowVolume();
  const char* names[3][2] = {{"o_axial[0]", "n_axial[0]"}, {"o_coronal[0]", nullptr}, {nullptr, "n_sagittal[0]"}};
  const std::vector<TPresenterWindow*> registered = GetViews();
  for (int p = 0; p < 3; ++p) {
    TPresenterWindow* pane = nullptr;
    // For the second thin slab the registration order decides: panes 0, 1 and 2 stand for axial,
    // coronal and sagittal, whatever image type they report.
    if (subType == _SECOND_THIN_SLAB) {
      pane = p < static_cast<int>(registered.size()) ? registered[p] : nullptr;
    } else {
      pane = PaneOfType(p);
    }
    TWidget2D* widget = CurrentWidget(pane);
    // If the pane shows something else at the moment, any registered view of that plane type
    // stands in; without one the centre and default axes below remain.
    if (!IsPlaneView(widget)) widget = ReceiverView(p);
    double origin[3], normal[3], axis[3];
    Copy3(centre, origin);
    Copy3(defaultAxes[p][0], normal);
    Copy3(defaultAxes[p][1], axis);
    if (widget) {
      // The pane's plane, at its point nearest the centre: a slice origin may lie anywhere on
      // its plane, while the scout planes of the 3D view are drawn around their origins.
      double sliceOrigin[3];
      widget->GetOrigin(sliceOrigin);
      widget->GetNormal(normal);
      widget->GetYAxis(axis);
      double distance = 0;
      // Projects the centre onto the slice plane. With centre (10,20,30), slice origin (0,0,28)
      // and normal (0,0,1) the distance is 2 and the result is (10,20,28).
      for (int i = 0; i < 3; ++i) distance += (centre[i] - sliceOrigin[i]) * normal[i];
      for (int i = 0; i < 3; ++i) origin[i] = centre[i] - distance * normal[i];
      if (xRawDataGlobal) xRawDataGlobal->ClampToModelExtent(origin);
    }
    // A broken plane is reported once per episode; the 3D view draws what it gets.
    for (int which = 0; which < 2; ++which) {
      if (!names[p][which]) continue;
      const QString text = QStringLiteral("NAN TCoordinateSystem::GetOriginAndOrientation ") + names[p][which];
      if (std::isnan(which == 0 ? origin[0] : normal[0])) {
        ReportOnce(text);
      } else {
        EndReport(text);
      }
    }
    // Three rows per plane in the order origin, normal, Y axis, so the coronal normal is row 4.
    Copy3(origin, points[3 * p]);
    Copy3(normal, points[3 * p + 1]);
    Copy3(axis, points[3 * p + 2]);
  }
  return true;
}

void TCoordinateSystem::GetOriginAndOrientation(double oAxial[3], double nAxial[3], double xAxial[3],
                                                double oCoronal[3], double nCoronal[3], double xCoronal[3],
                                                double oSagittal[3], double nSagittal[3], double xSagittal[3]) {
  double points[kFramePoints][3];
  GetOriginAndOrientation(points);
  // The order must match the rows filled by the array version. A caller may pass null for outputs
  // it does not need.
  double* outs[kFramePoints] = {oAxial, nAxial, xAxial, oCoronal, nCoronal, xCoronal, oSagittal, nSagittal, xSagittal};
  for (int i = 0; i < kFramePoints; ++i)
    if (outs[i]) Copy3(points[i], outs[i]);
}
