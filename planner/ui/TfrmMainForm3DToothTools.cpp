// The tooth layouts' drag options in the 3D view: the tool panel's rotate button turns a tooth
// with the pointer's motion (tilt: about the screen's horizontal, turn: about the tooth's own
// axis, neither: toward the pointer), and its move buttons keep a move in the plane across the
// tooth's axis, along that axis only, or take the whole selection along.  The "Tooth Tools"
// toolbar holds the buttons.

#include "TfrmMainForm.h"

#include "T3DToolPanels.h"
#include "TImplant.h"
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
    connect(action, &QAction::toggled, this, [this, state](bool on) { Get3DToolPanels().*state = on; });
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
