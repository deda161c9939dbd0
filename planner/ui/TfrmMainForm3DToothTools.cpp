// The tooth layouts' drag options in the 3D view: the tool panel's rotate button turns a tooth
// with the pointer's motion (tilt: about the screen's horizontal, turn: about the tooth's own
// axis, neither: toward the pointer), its scale button (or Shift) stretches the tooth along the
// drag, and its move buttons keep a move in the plane across the tooth's axis, along that axis
// only, or take the whole selection along.  The "Tooth Tools" toolbar holds the buttons.
//
// Scaling: a leader line runs from the tooth's origin to the pointer; the pointer's distance
// from the origin (in the plane facing the viewer) beyond the distance at the grab stretches the
// tooth by 1 % a model unit along the drag's direction (and across it, facing the viewer, with
// Shift alone).  The release applies the scale to the mesh as the undo step "Scale Tooth".

#include "TfrmMainForm.h"

#include "T3DToolPanels.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"

#include <QAction>
#include <QMouseEvent>
#include <QToolBar>

#include <cmath>

namespace {

constexpr int kLayoutToothLibrary = 31;
constexpr int kLayoutTray = 33;
constexpr int kLayoutFreeformTray = 34;
// A pixel of pointer motion turns the tooth by this many radians.
constexpr double kRadiansPerPixel = 0.01;
constexpr int kCollisionNoRedraw = 1;
// The tooth grows by this fraction for each model unit the pointer moves beyond the grab.
constexpr double kScalePerUnit = 0.01;

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

bool Unit(double v[3]) {
  const double length = std::sqrt(Dot(v, v));
  if (!(length > 1e-12)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= length;
  return true;
}

// The tooth's axis (origin towards the platform), unit length; false when it has none.
bool ToothAxis(TImplant* tooth, double origin[3], double axis[3]) {
  double platform[3];
  tooth->GetOrigin(origin);
  tooth->GetPlatformPoint(platform);
  for (int i = 0; i < 3; ++i) axis[i] = platform[i] - origin[i];
  return Unit(axis);
}

// Turns the tooth about the axis through its origin by the angle (radians).
void TurnAbout(TImplant* tooth, const double axis[3], double radians) {
  double origin[3], along[3];
  if (!ToothAxis(tooth, origin, along)) return;
  // Any direction across the turning axis, and where the turn takes it.
  double across[3] = {1, 0, 0};
  if (std::fabs(axis[0]) > 0.9) across[0] = 0, across[1] = 1;
  double side[3];
  Cross(axis, across, side);
  if (!Unit(side)) return;
  double turned[3], normal[3], from[3], to[3];
  Cross(axis, side, turned);
  for (int i = 0; i < 3; ++i) {
    from[i] = origin[i] + side[i];
    to[i] = origin[i] + std::cos(radians) * side[i] + std::sin(radians) * turned[i];
    normal[i] = axis[i];
  }
  tooth->RotateImplantToDirections(from, to, normal, origin);
}

}  // namespace

void TfrmMainForm::BuildToothToolbar() {
  toothBar_ = addToolBar(tr("Tooth Tools"));
  toothBar_->setObjectName("toothToolbar");
  toothBar_->setToolTip(tr("Dragging a tooth in the tooth layouts"));
  T3DToolPanels& panels = Get3DToolPanels();
  const struct {
    const char* text;
    bool T3DToolPanels::*state;
  } buttons[] = {
      {QT_TR_NOOP("Rotate"), &T3DToolPanels::toothRotate},
      {QT_TR_NOOP("Tilt"), &T3DToolPanels::toothTilt},
      {QT_TR_NOOP("Turn"), &T3DToolPanels::toothTurn},
      {QT_TR_NOOP("Scale"), &T3DToolPanels::toothScale},
      {QT_TR_NOOP("In Plane"), &T3DToolPanels::toothInPlane},
      {QT_TR_NOOP("Along Axis"), &T3DToolPanels::toothAlongAxis},
      {QT_TR_NOOP("Group"), &T3DToolPanels::toothGroup},
  };
  for (const auto& button : buttons) {
    QAction* action = toothBar_->addAction(tr(button.text));
    action->setCheckable(true);
    action->setChecked(panels.*button.state);
    toolEntryActions_.push_back(action);
    const auto state = button.state;
    connect(action, &QAction::toggled, this,
            [this, state](bool on) { Get3DToolPanels().*state = on; });
  }
}

bool TfrmMainForm::ToothToolDrag3D(TImplant* object, QMouseEvent* event) {
  const int layout = GetLayoutType();
  const T3DToolPanels& panels = Get3DToolPanels();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const bool control = modifiers & Qt::ControlModifier;
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool tooth = object->GetType() == _TOOTH;
  const int handle = view3D_->GetGrabbedHandle();
  const bool toothLayout = layout == kLayoutToothLibrary || layout == kLayoutFreeformTray;

  if (!shift) {
    const bool rotateButton =
        panels.toothRotate && (layout == kLayoutToothLibrary || layout == kLayoutTray);
    const bool pixelMotion = control || (panels.toothRotate && toothLayout);
    const bool turning = (control && tooth) || rotateButton || (handle != 0 && !control);
    if (turning && pixelMotion && (panels.toothTilt || panels.toothTurn)) {
      OpenObjectStep(object, "Rotate Object");
      const QPoint last = view3D_->GetLastPosition();
      TPresenter3D* presenter = view3D_->GetPresenter();
      if (panels.toothTilt) {
        double up[3], normal[3], axis[3];
        presenter->GetCameraViewUp(up);
        presenter->GetViewPlaneNormal(normal);
        Cross(up, normal, axis);
        if (Unit(axis)) TurnAbout(object, axis, (last.y() - event->pos().y()) * kRadiansPerPixel);
      } else {
        const double degrees = (last.x() - event->pos().x()) * kRadiansPerPixel * 180.0 / M_PI;
        object->RotateAboutAxis(object->GetRotation() + degrees);
      }
      object->UpdateDirections();
      tItem3DCollection->CheckCollisions(object, kCollisionNoRedraw);
      presenter->RenderInteractive();
      return true;
    }
    // The rotate button without tilt or turn: the handle drag's turn toward the pointer.
    if (rotateButton && !(control && tooth) && !(handle != 0 && !control)) {
      RotateObject3D(object, event, pixelMotion ? 0 : handle);
      return true;
    }
  }

  if (tooth && toothLayout && handle == 0 && (shift || panels.toothScale)) {
    ScaleTooth3D(object, event);
    return true;
  }

  // The tooth layouts' move options.
  if (!tooth || !toothLayout || handle != 0 || shift ||
      !(panels.toothInPlane || panels.toothAlongAxis || panels.toothGroup)) {
    return false;
  }
  OpenObjectStep(object, "Move Object");
  double p[3], shiftBy[3], origin[3], axis[3];
  view3D_->WorldAt(event->pos(), p);
  for (int i = 0; i < 3; ++i) shiftBy[i] = p[i] - grabLastWorld3D_[i];
  if ((panels.toothInPlane || panels.toothAlongAxis) && ToothAxis(object, origin, axis)) {
    const double along = Dot(shiftBy, axis);
    for (int i = 0; i < 3; ++i)
      shiftBy[i] = panels.toothInPlane ? shiftBy[i] - along * axis[i] : along * axis[i];
  }
  if (panels.toothGroup && !grabGroup3D_.empty()) {
    for (const auto& member : grabGroup3D_) {
      auto* implant = dynamic_cast<TImplant*>(member.first.data());
      if (!implant || implant->IsDeleted()) continue;
      double moved[3];
      for (int i = 0; i < 3; ++i) moved[i] = member.second[size_t(i)] + shiftBy[i];
      implant->SetPosition(moved);
    }
  } else {
    double moved[3];
    for (int i = 0; i < 3; ++i) moved[i] = grabOrigin3D_[i] + shiftBy[i];
    object->SetPosition(moved);
  }
  tItem3DCollection->CheckCollisions(object, kCollisionNoRedraw);
  view3D_->GetPresenter()->RenderInteractive();
  return true;
}

void TfrmMainForm::ScaleTooth3D(TImplant* tooth, QMouseEvent* event) {
  TImplantVTK* mesh = tooth->GetImplantMesh();
  TPresenter3D* presenter = view3D_->GetPresenter();
  if (!mesh || !presenter) return;
  double p[3], normal[3], origin[3], projected[3], toward[3];
  view3D_->WorldAt(event->pos(), p);
  presenter->GetViewPlaneNormal(normal);
  if (!Unit(normal)) return;
  tooth->GetOrigin(origin);
  // The origin in the plane through the last grab point that faces the viewer.
  const double off = Dot(origin, normal) - Dot(grabLastWorld3D_, normal);
  for (int i = 0; i < 3; ++i) {
    projected[i] = origin[i] - off * normal[i];
    toward[i] = p[i] - projected[i];
  }
  const double reach = std::sqrt(Dot(toward, toward));
  if (!Unit(toward)) return;
  for (int i = 0; i < 3; ++i) grabLastWorld3D_[i] = projected[i] + grabDistance3D_ * toward[i];
  const double stretch = reach - grabDistance3D_;

  double direction[3] = {toward[0], toward[1], toward[2]};
  const T3DToolPanels& panels = Get3DToolPanels();
  double axisOrigin[3], axis[3];
  if ((panels.toothInPlane || panels.toothAlongAxis) && ToothAxis(tooth, axisOrigin, axis)) {
    if (panels.toothAlongAxis) {
      for (int i = 0; i < 3; ++i) direction[i] = axis[i];
    } else {
      const double along = Dot(direction, axis);
      for (int i = 0; i < 3; ++i) direction[i] -= along * axis[i];
      if (!Unit(direction)) return;
    }
  }
  mesh->SetScaleFrame(direction, normal);
  double scale[3];
  tooth->GetScale(scale);
  scale[0] = 1.0 + kScalePerUnit * stretch;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if ((modifiers & Qt::ShiftModifier) && !(modifiers & Qt::ControlModifier)) scale[1] = scale[0];
  tooth->SetScale(scale);
  toothScaling3D_ = true;

  // The leader line from the tooth's origin to the pointer, in viewport fractions.
  int size[2];
  presenter->GetWindowSize(size);
  if (size[0] > 0 && size[1] > 0) {
    double display[3];
    presenter->WorldPointToDisplay(origin, display);
    const double from[2] = {display[0] / size[0], display[1] / size[1]};
    int x = 0, y = 0;
    view3D_->WidgetToDisplay(event->pos(), x, y);
    const double to[2] = {double(x) / size[0], double(y) / size[1]};
    view3D_->ShowLeaderLine(from, to);
  }
  presenter->RenderInteractive();
}

bool TfrmMainForm::FinishToothScaling3D() {
  if (!toothScaling3D_) return false;
  toothScaling3D_ = false;
  if (view3D_) view3D_->RemoveLeaderLine();
  TImplant* tooth = GrabbedObject3D();
  if (!tooth || !tooth->GetImplantMesh()) return false;
  // The step's first snapshot must see the tooth as it was before the drag: the scaling shown is
  // put aside (factors 1, the origin kept) while the step opens, then shown again and applied.
  double scale[3];
  tooth->GetScale(scale);
  const double unscaled[3] = {1.0, 1.0, 1.0};
  tooth->SetScale(unscaled);
  const int step = StartUndoOperation(tooth, "Scale Tooth", 0);
  tooth->SetScale(scale);
  // The scaled mesh becomes the tooth's own file in the data folder's tmp/, so a saved plan
  // keeps the new size.
  tooth->GetImplantMesh()->BakeScaledMesh();
  EndUndoOperation(step, 0);
  RefreshVisibleWindows();
  return true;
}
