/*
 * Turns mouse input over meshes into transforms applied directly to their labels. Hovering picks
 * the mesh a later press will act on; the press and the moves after it go through Drag, which
 * finds the pointer's place on a plane and hands it to Move, Rotate or Scale. Move and Rotate add
 * a small step since lastPoint, while Scale rebuilds each transform from the copy stored when the
 * drag began. Releasing the left button drops those copies and the grab, so the next press starts
 * a new undo group. While chainTool exists, the mouse handlers pass their events to the base class
 * instead.
 */
#include "xFreeTransformObjectsByTypeWidget.h"

#include "x3DViewWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xParamChange.h"
#include "xParamHints.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xTransformTeethChainWidget.h"
#include "xTransformUndo.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkLeaderActor2D.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <QObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The modifiers argument holds one code per key combination, not bit flags: Ctrl+Shift is 4, not 3
// | 1, and a bit test for Shift would also match Ctrl (3 & 1). Compare with == as the code below
// does.
constexpr int kShift = 1;
constexpr int kCtrl = 3;
constexpr int kCtrlShift = 4;
// Below this lever a scale drag has nothing to measure its factor against (a degenerate mesh).
constexpr double kScaleTolerance = 1e-9;

// Does nothing while there is no document state, as does UpdateViews. Drags use this one on each
// move; UpdateViews follows a change of the chain tool.
void RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

// A view whose line of sight is within about 18 degrees of the vertical: a drag there moves a
// point in a nearly horizontal plane, so a height-only move hardly follows the pointer.
constexpr double kAlongVertical = 0.95;

// Only the z share of the viewing direction counts, so looking up and looking down give the same
// answer. A view tilted by 45 degrees has a share of about 0.71 and passes as a side view. Without
// a view or camera the answer is false, so no hint appears.
bool LooksAlongVertical(xViewWidget* view) {
  vtkCamera* camera = view ? view->GetCamera() : nullptr;
  if (!camera) return false;
  double projection[3];
  camera->GetDirectionOfProjection(projection);
  return std::abs(projection[2]) > kAlongVertical * vtkMath::Norm(projection);
}

// The rotation taking the unit direction `from` onto +z, as a matrix.
void RotationOntoZ(const double from[3], vtkTransform* out) {
  // A zero vector leaves the identity. For a direction already on the z axis the cross product
  // vanishes and gives no usable axis, so the two cases are told apart by the sign of the cosine.
  out->Identity();
  double d[3] = {from[0], from[1], from[2]};
  if (vtkMath::Normalize(d) == 0) return;
  const double z[3] = {0, 0, 1};
  double axis[3];
  vtkMath::Cross(d, z, axis);
  const double sine = vtkMath::Normalize(axis);
  const double cosine = vtkMath::Dot(d, z);
  if (sine < 1e-12) {
    if (cosine < 0) out->RotateX(180);  // pointing down: any half turn about a horizontal axis
    return;
  }
  out->RotateWXYZ(vtkMath::DegreesFromRadians(std::atan2(sine, cosine)), axis);
}

// A point of the unit trackball under (x, y): the sphere near the centre, the hyperbola beyond,
// rescaled onto the unit sphere.
void Lift(double p[3]) {
  // Expects p in units of the trackball's radius and overwrites p[2]; the minus puts the point on
  // the side facing the viewer once the view direction lies on +z. Both branches meet at r2 = 0.5,
  // where each gives a depth of about -0.707. Farther out, x and y shrink so that the length stays
  // 1: for p = (2, 0) the depth is -0.25 and x becomes about 0.968.
  const double r2 = p[0] * p[0] + p[1] * p[1];
  if (r2 <= 0.5) {
    p[2] = -std::sqrt(1 - r2);
    return;
  }
  p[2] = -0.5 / std::sqrt(r2);
  const double k = std::sqrt((1 - p[2] * p[2]) / r2);
  p[0] *= k;
  p[1] *= k;
}

// The angle has no sign, 0 to 180 degrees; Rotate takes the sense of the turn from a cross
// product.
double AngleDegrees(const double a[3], const double b[3]) {
  return vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(a, b));
}

// The world centre of the label's mesh bounds and half the diagonal of those bounds in world.
double WorldCentreAndRadius(xMeshLabel* label, double centre[3]) {
  // The bounds are in the mesh's own coordinates, so two opposite corners are carried through the
  // label's transform and measured there. The radius therefore grows with a scaled label. A label
  // without a mesh gives 0, which Rotate tests for before dividing by it.
  label->GetWorldCenterD(centre);
  double bounds[6] = {0, 0, 0, 0, 0, 0};
  if (vtkPolyData* mesh = label->GetMesh()) mesh->GetBounds(bounds);
  double lo[3] = {bounds[0], bounds[2], bounds[4]}, hi[3] = {bounds[1], bounds[3], bounds[5]};
  label->GetTransform()->TransformPoint(lo, lo);
  label->GetTransform()->TransformPoint(hi, hi);
  return 0.5 * std::sqrt(vtkMath::Distance2BetweenPoints(lo, hi));
}

}  // namespace

xFreeTransformObjectsByTypeWidget::xFreeTransformObjectsByTypeWidget(xObject* params)
    : xWidget(true),
      title(QObject::tr("Modify Tooth Placement")),
      placementParams(std::make_unique<xFreeTransformPlacementParams>()),
      optionsParams(std::make_unique<xFreeTransformPlacementOptionsParams>()),
      directionParams(std::make_unique<xFreeTransformPlacementDirectionParams>()),
      picker(std::make_unique<xPicker>()),
      leaderLine(vtkSmartPointer<vtkLeaderActor2D>::New()) {
  // Stays -1 without params; the title then keeps its default and teethChain stays null.
  int kind = -1;
  if (params) {
    kind = params->GetProperty("ObjectType").toInt();
    QVariant label;
    if (params->TryGetProperty("Label", label)) title = label.toString();
    teethChain = vl::cad::AddressFromParam<xTeethChain>(params, "TeethChain");
  }
  // These numbers are also indices into the lists in RefreshModeStates and RefreshDirectionStates,
  // so a new or reordered button has to change in both places.
  placementParams->MoveTeeth.OnInvoke = [this] { SetMode(0); };
  placementParams->RotateTeeth.OnInvoke = [this] { SetMode(1); };
  placementParams->ScaleTeeth.OnInvoke = [this] { SetMode(2); };
  directionParams->Freely.OnInvoke = [this] { SetDirection(0); };
  directionParams->Horizontal.OnInvoke = [this] { SetDirection(1); };
  directionParams->Vertical.OnInvoke = [this] { SetDirection(2); };
  // What a drag does with each button, the modifiers that change it, and the camera's button:
  // a left drag on a tooth is the tool's, so the view turns only with the right button.
  using vl::cad::SetActionToolTip;
  SetActionToolTip(placementParams.get(), QStringLiteral("MoveTeeth"),
                   QObject::tr("Drag a tooth to move it; hold Ctrl to turn it, Shift to scale it evenly. "
                               "The right mouse button turns the view."));
  SetActionToolTip(placementParams.get(), QStringLiteral("RotateTeeth"),
                   QObject::tr("Drag a tooth to turn it about its centre. The right mouse button turns the view."));
  SetActionToolTip(placementParams.get(), QStringLiteral("ScaleTeeth"),
                   QObject::tr("Drag a tooth to scale it along the drag; hold Shift to scale it evenly. "
                               "The right mouse button turns the view."));
  SetActionToolTip(directionParams.get(), QStringLiteral("Freely"),
                   QObject::tr("A moved tooth follows the pointer in the plane of the view."));
  SetActionToolTip(directionParams.get(), QStringLiteral("Horizontal"),
                   QObject::tr("A moved tooth keeps its height."));
  SetActionToolTip(directionParams.get(), QStringLiteral("Vertical"),
                   QObject::tr("A moved tooth changes only its height: drag it in a view from the side."));
  optionsParams->MoveAllTeethTogether.OnInvoke = [this] {
    allTogether = !allTogether;
    RefreshOption();
  };
  // Brings the three groups of buttons in line with the defaults. With allTogether still false,
  // the last call creates no chain tool and updates no view.
  RefreshModeStates();
  RefreshDirectionStates();
  RefreshOption();
  if (xDocument* document = GetDocument())
    for (const auto& object : document->GetObjects())
      if (auto* label = dynamic_cast<xMeshLabel*>(object.get()); label && label->GetKind() == kind) {
        // The picker tests just the actors registered here, so other objects in the scene cannot
        // be grabbed. The list is filled once: a mesh added to the document later is neither
        // picked nor moved with the rest.
        picker->AddActor(label->GetActor(), label);
        labelsOfKind.emplace_back(label);
      }
  // Both ends use normalized viewport coordinates, the system ShowLeaderLine converts its points
  // into; the two have to be changed together.
  leaderLine->SetArrowPlacementToPoint2();
  leaderLine->GetPositionCoordinate()->SetCoordinateSystemToNormalizedViewport();
  leaderLine->GetPosition2Coordinate()->SetCoordinateSystemToNormalizedViewport();
  leaderLine->VisibilityOff();
}

xFreeTransformObjectsByTypeWidget::~xFreeTransformObjectsByTypeWidget() {
  // The chain tool goes first, while this widget is still whole. The leader line was handed to the
  // views, so it is taken out of them, and the actions drop their callbacks because those capture
  // this.
  chainTool.reset();
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(leaderLine);
  for (xActionParam* action : {&placementParams->MoveTeeth, &placementParams->RotateTeeth, &placementParams->ScaleTeeth,
                               &directionParams->Freely, &directionParams->Horizontal, &directionParams->Vertical,
                               &optionsParams->MoveAllTeethTogether})
    action->OnInvoke = nullptr;
}

xWidget::ParameterList xFreeTransformObjectsByTypeWidget::GetParameterObjects() const {
  return {{GetTitle(), placementParams.get()},
          {QObject::tr("Placement Direction"), directionParams.get()},
          {QObject::tr("Placement Options"), optionsParams.get()}};
}

std::vector<std::shared_ptr<xWidget>> xFreeTransformObjectsByTypeWidget::GetSubTools() const {
  // An empty list means the tool handles the mouse itself.
  if (!chainTool) return {};
  return {chainTool};
}

void xFreeTransformObjectsByTypeWidget::SetMode(int value) {
  // Drag reads mode on each move, so the new value takes effect without any further step. It has
  // to be 0, 1 or 2, since RefreshModeStates indexes with it.
  mode = value;
  RefreshModeStates();
  RefreshVerticalHint(nullptr);
}

void xFreeTransformObjectsByTypeWidget::SetDirection(int value) {
  direction = value;
  RefreshDirectionStates();
  RefreshVerticalHint(nullptr);
}

void xFreeTransformObjectsByTypeWidget::RefreshVerticalHint(xViewWidget* view) {
  if (!view)
    if (xViewLayout* layout = GetViewLayout()) view = layout->Get3DView();
  // Rotation and scaling are left out because the direction hinders only a move: with "Vertical"
  // chosen, Rotate still turns about the z axis in a view from above.
  const bool stuck = mode == 0 && direction == 2 && LooksAlongVertical(view);
  const QString hint = stuck ? QObject::tr("Seen from above or below, a vertical move has no height to follow: "
                                           "turn the view to the side with the right mouse button.")
                             : QString();
  // A false result ends the call here, so the tool state event, which makes the panel rebuild, is
  // not sent for a hint that stays the same.
  if (!vl::cad::SetParamsHint(directionParams.get(), hint)) return;
  // The panel shows the hint when it rebuilds its controls.
  if (xInputMode* input = GetInputMode()) input->FireToolStateChanged(nullptr);
}

void xFreeTransformObjectsByTypeWidget::RefreshModeStates() {
  xFreeTransformPlacementParams& p = *placementParams;
  const std::vector<xModeAction<xFreeTransformPlacementParams>> group = {
      {&p.MoveTeeth, &xFreeTransformPlacementParams::NotifyMoveTeethStateChanged},
      {&p.RotateTeeth, &xFreeTransformPlacementParams::NotifyRotateTeethStateChanged},
      {&p.ScaleTeeth, &xFreeTransformPlacementParams::NotifyScaleTeethStateChanged}};
  // The chosen action is found by position, so the entries above must keep the order move, rotate,
  // scale.
  xChangeMode(p, group, group[size_t(mode)].action);
}

void xFreeTransformObjectsByTypeWidget::RefreshDirectionStates() {
  xFreeTransformPlacementDirectionParams& p = *directionParams;
  const std::vector<xModeAction<xFreeTransformPlacementDirectionParams>> group = {
      {&p.Freely, &xFreeTransformPlacementDirectionParams::NotifyFreelyStateChanged},
      {&p.Horizontal, &xFreeTransformPlacementDirectionParams::NotifyHorizontalStateChanged},
      {&p.Vertical, &xFreeTransformPlacementDirectionParams::NotifyVerticalStateChanged}};
  xChangeMode(p, group, group[size_t(direction)].action);
}

void xFreeTransformObjectsByTypeWidget::RefreshOption() {
  xChangeState(*optionsParams, optionsParams->MoveAllTeethTogether, allTogether,
               &xFreeTransformPlacementOptionsParams::NotifyMoveAllTeethTogetherStateChanged);
  // The old chain tool is dropped before a new one is built, so two never exist together. Without
  // a teethChain none is built and the option instead widens AffectedLabels to the whole kind. The
  // views are updated when a chain tool went away or appeared.
  const bool had = chainTool != nullptr;
  chainTool.reset();
  if (allTogether && teethChain) {
    // chainParams lives only until the end of this block, so the chain tool cannot go back to it
    // after its construction.
    xObject chainParams;
    chainParams.SetProperty("TeethChain", vl::cad::AddressParam(teethChain));
    chainTool = std::make_shared<xTransformTeethChainWidget>(&chainParams);
  }
  if (had || chainTool) UpdateViews();
}

std::vector<xMeshLabel*> xFreeTransformObjectsByTypeWidget::AffectedLabels() const {
  // For a single mesh the list is the grabbed one, or empty when nothing is grabbed or the grabbed
  // label has been deleted. Callers therefore need no null test on the entries.
  if (!allTogether) return grabbed ? std::vector<xMeshLabel*>{grabbed.data()} : std::vector<xMeshLabel*>{};
  std::vector<xMeshLabel*> labels;
  xDocument* document = GetDocument();
  if (!document) return labels;
  // Labels taken out of the document (an undo record may still hold them) stay where they are.
  for (const QPointer<xMeshLabel>& label : labelsOfKind) {
    // The weak pointer turns null when a label is deleted. One that still exists must also be
    // found among the document's objects before it is returned.
    if (!label) continue;
    for (const auto& object : document->GetObjects())
      if (object.get() == label.data()) {
        labels.push_back(label.data());
        break;
      }
  }
  return labels;
}

bool xFreeTransformObjectsByTypeWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers,
                                                    xViewWidget* view, xWidgetHit* hit) {
  if (chainTool) return xWidget::OnMouseMove(x, y, previousX, previousY, modifiers, view, hit);
  // A right or middle press makes the tool decline the event, and with it views whose kind is not
  // 0. Both flags are set before their handlers call this method, so the press itself is declined
  // too.
  if (!view || view->GetKind() != 0 || rightPressed || middleDown) return false;
  // While the left button is down nothing is picked again: the mesh found by the last hover stays
  // grabbed even when the pointer runs off it. If the hover found none, the whole drag is
  // declined.
  if (leftPressed) return grabbed && Drag(x, y, modifiers, view);
  grabbed = picker->Pick(x, y, view) >= 0 ? dynamic_cast<xMeshLabel*>(picker->GetPickedObject()) : nullptr;
  return grabbed != nullptr;
}

bool xFreeTransformObjectsByTypeWidget::Drag(int x, int y, int modifiers, xViewWidget* view) {
  vtkRenderer* renderer = view->GetRenderer();
  if (!renderer) return false;
  double reference[3];
  // The reference gives the depth of the plane the pointer moves in. The first move takes it from
  // the grabbed mesh's centre, later moves from the last point, which keeps the drag in one plane
  // as the mesh moves.
  if (dragStarted) {
    std::copy(lastPoint, lastPoint + 3, reference);
  } else {
    grabbed->GetWorldCenterD(reference);
  }
  double origin[3];
  ComputeWorldPointFromDisplay(renderer, x, y, reference, viewDirection, origin);
  double normal[3] = {viewDirection[0], viewDirection[1], viewDirection[2]};
  // Horizontal moves swap the plane facing the view for a level one through the reference, and the
  // point is dropped onto it along z. With the reference at height 5 and origin at (12, 3, 9),
  // along is 4 and current becomes (12, 3, 5), so the height cannot change.
  if (mode == 0 && direction == 1) normal[0] = 0, normal[1] = 0, normal[2] = 1;
  vtkMath::Normalize(normal);
  double offset[3];
  vtkMath::Subtract(origin, reference, offset);
  const double along = vtkMath::Dot(offset, normal);
  double current[3] = {origin[0] - along * normal[0], origin[1] - along * normal[1], origin[2] - along * normal[2]};

  const std::vector<xMeshLabel*> labels = AffectedLabels();
  // This runs once per drag and before any transform changes, so the undo records and the stored
  // copies hold the state at the press. The copies are needed without an undo manager as well,
  // because Scale starts from them.
  if (!dragStarted) {
    if (xUndoManager* undo = GetUndoManager()) {
      undo->BeginGroup("Transform", 2);
      for (xMeshLabel* label : labels) {
        label->StoreTransformCopy();
        undo->AddUndo(label, new xVisualObjectTransformUndo(label));
      }
      undo->EndGroup();
    } else {
      for (xMeshLabel* label : labels) label->StoreTransformCopy();
    }
    double ignored[3];
    // A press near the centre (the natural grab of a crown seen from above) would leave a lever of
    // a fraction of a millimetre, so a few pixels would multiply the size many times over: the
    // lever is at least half the mesh's radius, and a press farther out keeps its own distance.
    const double radius = WorldCentreAndRadius(grabbed, ignored);
    // These values stay fixed until the button is released. Scale measures against them, while
    // Rotate looks up the centre again on each move.
    grabbed->GetWorldCenterD(startCentre);
    std::copy(current, current + 3, startPoint);
    scaleLever = std::max(std::sqrt(vtkMath::Distance2BetweenPoints(startPoint, startCentre)), 0.5 * radius);
    // The press itself moves nothing: the drag is measured from where it began.
    std::copy(current, current + 3, lastPoint);
    dragStarted = true;
  }
  // The test is repeated on each move, so pressing or releasing a key in mid-drag switches the
  // operation. Rotate mode ignores Shift, and Ctrl turns the mesh even in scale mode. Scale
  // restarts from the stored copy, so a move or turn made earlier in the same drag is replaced by
  // it.
  if (mode == 1 || modifiers == kCtrl) {
    Rotate(current, view, labels);
  } else if (mode == 2 || modifiers == kShift || modifiers == kCtrlShift) {
    Scale(current, modifiers, view, labels);
  } else {
    Move(current, labels);
  }
  std::copy(current, current + 3, lastPoint);
  RenderViews();
  return true;
}

void xFreeTransformObjectsByTypeWidget::Move(const double current[3], const std::vector<xMeshLabel*>& labels) {
  HideLeaderLine();
  double delta[3];
  // The step counts from the previous move, not from the press, so the steps add up to the whole
  // drag. With lastPoint (1, 2, 3) and current (4, 6, 8) it is (3, 4, 5), and "Vertical" keeps (0,
  // 0, 5) of it. "Horizontal" needs no case here, as Drag has already held the height.
  vtkMath::Subtract(current, lastPoint, delta);
  if (direction == 2) delta[0] = delta[1] = 0;
  vtkNew<vtkTransform> step;
  step->Translate(delta);
  for (xMeshLabel* label : labels) label->ConcatenateTransform(step->GetMatrix(), 2);
}

void xFreeTransformObjectsByTypeWidget::Rotate(const double current[3], xViewWidget* view,
                                               const std::vector<xMeshLabel*>& labels) {
  HideLeaderLine();
  double centre[3];
  // The radius is the unit of the trackball: a pointer one radius from the centre sits at its rim.
  // The centre is that of the grabbed mesh for all labels, so several meshes turn as one group
  // about it.
  const double a = WorldCentreAndRadius(grabbed, centre);
  if (a <= 0) return;
  double axis[3] = {0, 0, 1};
  double angle = 0;
  // Free rotation works in a frame whose z axis is the view direction, because Lift fills in the
  // depth along z. Both lifted points are then turned back into world space, and their cross
  // product is the axis. When the pointer has not moved the product is zero and nothing turns.
  if (direction == 0) {
    double u[3], v[3];
    for (int k = 0; k < 3; ++k) {
      u[k] = (lastPoint[k] - centre[k]) / a;
      v[k] = (current[k] - centre[k]) / a;
    }
    vtkNew<vtkTransform> onto;
    RotationOntoZ(viewDirection, onto);
    onto->TransformVector(u, u);
    onto->TransformVector(v, v);
    Lift(u);
    Lift(v);
    onto->Inverse();
    onto->TransformVector(u, u);
    onto->TransformVector(v, v);
    vtkMath::Cross(u, v, axis);
    if (vtkMath::Normalize(axis) == 0) return;
    angle = AngleDegrees(u, v);
  } else {
    vtkCamera* camera = view->GetCamera();
    if (!camera) return;
    double projection[3], up[3];
    camera->GetDirectionOfProjection(projection);
    camera->GetViewUp(up);
    // "Horizontal" turns about the axis running sideways across the screen, whatever the camera's
    // tilt; "Vertical" keeps the world z axis set above.
    if (direction == 1) {
      vtkMath::Cross(projection, up, axis);
      if (vtkMath::Normalize(axis) == 0) return;
    }
    double screen[3];
    // The direction across the axis as seen on the screen. It serves only to give the distances
    // below a sign, so its length does not matter.
    vtkMath::Cross(axis, projection, screen);
    double lifted[2][3];
    const double* points[2] = {lastPoint, current};
    for (int i = 0; i < 2; ++i) {
      double offset[3];
      vtkMath::Subtract(points[i], centre, offset);
      // Movement along the axis is removed, as it must not turn the mesh. What remains becomes a
      // signed distance and is lifted in the x-z plane. With a radius of 4 and a drag from the
      // centre to 2 units out, the second point has x = 0.5 and depth -0.866, which makes 30
      // degrees.
      const double along = vtkMath::Dot(offset, axis);
      for (int k = 0; k < 3; ++k) offset[k] -= along * axis[k];
      double distance = vtkMath::Norm(offset);
      if (vtkMath::Dot(offset, screen) < 0) distance = -distance;
      lifted[i][0] = distance / a;
      lifted[i][1] = 0;
      lifted[i][2] = 0;
      Lift(lifted[i]);
    }
    angle = AngleDegrees(lifted[0], lifted[1]);
    double cross[3];
    vtkMath::Cross(lifted[0], lifted[1], cross);
    // Lifted points face the viewer at negative z, so a drag towards the positive side of screen
    // has a negative y here and turns by a negative angle: the 30 degrees above become -30.
    if (cross[1] < 0) angle = -angle;
  }
  if (!std::isfinite(angle) || angle == 0) return;
  vtkNew<vtkTransform> turn;
  // With PostMultiply the calls apply in the order written: centre to the origin, turn, back
  // again. The default order would reverse them and swing the mesh about another point.
  turn->PostMultiply();
  turn->Translate(-centre[0], -centre[1], -centre[2]);
  turn->RotateWXYZ(angle, axis);
  turn->Translate(centre);
  for (xMeshLabel* label : labels) label->ConcatenateTransform(turn->GetMatrix(), 2);
}

void xFreeTransformObjectsByTypeWidget::Scale(const double current[3], int modifiers, xViewWidget* view,
                                              const std::vector<xMeshLabel*>& labels) {
  // For a radius of 4 and a press 0.5 from the centre the lever is 2, so moving out to 1.5 gives s
  // = 1 + 1/2 = 1.5 where the plain ratio would be 3. A press at 3 has lever 3, and moving to 6
  // gives 2. The lever is never shorter than start, so s reaches the lower limit only when the
  // pointer comes to the centre itself; the limit keeps the matrix invertible there.
  const double now = std::sqrt(vtkMath::Distance2BetweenPoints(current, startCentre));
  const double start = std::sqrt(vtkMath::Distance2BetweenPoints(startPoint, startCentre));
  if (scaleLever < kScaleTolerance || now == start) return;
  // The change of distance from the centre over the lever: the plain distance ratio whenever the
  // press was at least half a radius away, and never a blow-up for a press on the centre.
  const double s = std::max(1 + (now - start) / scaleLever, std::numeric_limits<double>::epsilon());
  ShowLeaderLine(startCentre, current, view);
  vtkNew<vtkTransform> x;
  x->PostMultiply();
  // Only Shift alone scales evenly, in scale mode too. Otherwise the pointer's direction is turned
  // onto z, z is scaled and the turn is undone, so sizes across that direction stay as they are.
  // The direction follows the pointer through the drag.
  if (modifiers == kShift) {
    x->Scale(s, s, s);
  } else {
    double pointer[3];
    vtkMath::Subtract(current, startCentre, pointer);
    vtkNew<vtkTransform> onto;
    RotationOntoZ(pointer, onto);
    // Matrices, not transforms: a concatenated transform stays live and the inverse would reach it.
    x->Concatenate(onto->GetMatrix());
    x->Scale(1, 1, s);
    onto->Inverse();
    x->Concatenate(onto->GetMatrix());
  }
  for (xMeshLabel* label : labels) {
    // Starting from the stored copy rather than the present transform keeps the factors of
    // successive moves from multiplying. All labels scale about the grabbed mesh's centre, so with
    // several of them the gaps between them scale too.
    vtkTransform* start0 = label->GetTransformCopy();
    if (!start0) continue;
    vtkNew<vtkTransform> placed;
    placed->PostMultiply();
    placed->SetMatrix(start0->GetMatrix());
    placed->Translate(-startCentre[0], -startCentre[1], -startCentre[2]);
    placed->Concatenate(x->GetMatrix());
    placed->Translate(startCentre);
    label->SetTransform(placed->GetMatrix());
  }
}

void xFreeTransformObjectsByTypeWidget::ShowLeaderLine(const double from[3], const double to[3], xViewWidget* view) {
  vtkRenderer* renderer = view->GetRenderer();
  if (!renderer) return;
  double ends[2][3];
  const double* points[2] = {from, to};
  for (int i = 0; i < 2; ++i) {
    vtkNew<vtkCoordinate> c;
    c->SetCoordinateSystemToWorld();
    c->SetValue(points[i][0], points[i][1], points[i][2]);
    // The returned array belongs to c, which lasts only for this pass of the loop, so the values
    // are copied out before the conversions.
    const double* display = c->GetComputedDoubleDisplayValue(renderer);
    double nx = display[0], ny = display[1];
    renderer->DisplayToNormalizedDisplay(nx, ny);
    renderer->NormalizedDisplayToViewport(nx, ny);
    renderer->ViewportToNormalizedViewport(nx, ny);
    ends[i][0] = nx, ends[i][1] = ny, ends[i][2] = 0;
  }
  leaderLine->GetPositionCoordinate()->SetValue(ends[0]);
  leaderLine->GetPosition2Coordinate()->SetValue(ends[1]);
  leaderLine->VisibilityOn();
}

bool xFreeTransformObjectsByTypeWidget::HideLeaderLine() {
  // Tells the caller whether the line was showing, so that the button release renders again only
  // if something disappeared.
  if (!leaderLine->GetVisibility()) return false;
  leaderLine->VisibilityOff();
  return true;
}

bool xFreeTransformObjectsByTypeWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set before the call below, which then drags the mesh found by the last hover instead of
  // picking anew.
  leftPressed = true;
  if (chainTool) return xWidget::OnLeftButtonDown(x, y, modifiers, view);
  if (view && view->GetKind() == 0) RefreshVerticalHint(view);
  // The press is the drag's first move: even a click opens the "Transform" group.
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xFreeTransformObjectsByTypeWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  if (chainTool) return xWidget::OnLeftButtonUp(x, y, modifiers, view);
  leftPressed = false;
  // The copies are released before grabbed is cleared, because AffectedLabels needs it to name the
  // single mesh. Clearing dragStarted makes the next press store new copies and open its own undo
  // group.
  if (dragStarted)
    for (xMeshLabel* label : AffectedLabels()) label->ReleaseTransformCopy();
  grabbed = nullptr;
  dragStarted = false;
  if (HideLeaderLine()) RenderViews();
  return false;
}

bool xFreeTransformObjectsByTypeWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = true;
  if (chainTool) return xWidget::OnRightButtonDown(x, y, modifiers, view);
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xFreeTransformObjectsByTypeWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  if (chainTool) return xWidget::OnRightButtonUp(x, y, modifiers, view);
  rightPressed = false;
  // The right drag may have turned the camera to or from the top view.
  if (view && view->GetKind() == 0) RefreshVerticalHint(view);
  return false;
}

bool xFreeTransformObjectsByTypeWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = true;
  if (chainTool) return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xFreeTransformObjectsByTypeWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middleDown = false;
  if (chainTool) return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
  return false;
}

void xFreeTransformObjectsByTypeWidget::OnViewEvent(xViewWidget* view, int code) {
  // The leader line joins the view while still hidden; ShowLeaderLine merely switches it on, and
  // the destructor takes it out again.
  if (code == 2 && view && view->GetKind() == 0) view->AddPropPlain(leaderLine, 0);
  if (chainTool) chainTool->OnViewEvent(view, code);
}
