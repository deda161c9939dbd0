// The teeth chain tool's mouse handling in the 3D view: hovering a handle (chain 0 first) or a
// tooth mesh, and the plain click on a handle that locks or unlocks its tooth.
#include "xTeethChainWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xPickWidget.h"
#include "xTeethChainToothRotateWidget.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkOpenGLActor.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <vtkUnsignedCharArray.h>

namespace {

constexpr unsigned char kUnlocked[3] = {0, 255, 0};
constexpr unsigned char kLocked[3] = {255, 0, 0};
constexpr unsigned char kHovered[3] = {229, 158, 47};
// The handle spheres' radius: a ray this close to a handle's centre passes through it.
constexpr double kHandleRadius = 1.0;

constexpr int kShift = 1, kCtrl = 3, kAlt = 5;

}  // namespace

// The hover colour hides the lock colour, so ending a hover reads the lock again to choose red or
// green. SetTypedTuple does not mark the array as changed, hence the explicit Modified calls.
void xTeethChainWidget::ColorHandle(int c, int tooth, bool hovered) {
  if (!Valid(c, tooth)) return;
  Chain& chain = chains[c];
  chain.colors->SetTypedTuple(tooth, hovered ? kHovered : chain.locks[size_t(tooth)] ? kLocked : kUnlocked);
  chain.colors->Modified();
  chain.handles->Modified();
}

// Updates activeChain, hoveredHandle and pickedTooth from the pointer and returns whether
// something is hovered. Handles win over meshes, and a handle hit on chain 0 ends the search even
// if one of chain 1 lies closer to the ray. The caller must have checked the input mode, which is
// used here without a test.
bool xTeethChainWidget::Hover(int x, int y, xViewWidget* view) {
  vtkRenderer* renderer = view->GetRenderer();
  if (!renderer || !renderer->GetActiveCamera()) return false;
  double focal[3], direction[3], origin[3];
  renderer->GetActiveCamera()->GetFocalPoint(focal);
  ComputeWorldPointFromDisplay(renderer, x, y, focal, direction, origin);
  vtkMath::Normalize(direction);

  int hitChain = -1, hitHandle = -1;
  for (int c = 0; c < 2 && hitChain < 0; ++c) {
    Chain& chain = chains[c];
    if (!chain.glyphActor->GetVisibility()) continue;
    double best = VTK_DOUBLE_MAX;
    int bestHandle = -1;
    vtkPoints* handles = chain.handles->GetPoints();
    for (vtkIdType k = 0; k < handles->GetNumberOfPoints(); ++k) {
      double h[3], nearest[3];
      handles->GetPoint(k, h);
      // The ray's origin projected onto the plane through the handle, square to the ray, is the
      // ray's nearest point to that handle. A ray along z at x = 0.6 passes a handle at (0, 0, 5)
      // at distance 0.6, which is within the radius and hits.
      ProjectPointToPlane(origin, h, direction, nearest);
      const double distance = std::sqrt(vtkMath::Distance2BetweenPoints(nearest, h));
      // On equal distances the later handle wins.
      if (distance <= best) best = distance, bestHandle = int(k);
    }
    if (bestHandle >= 0 && best <= kHandleRadius) hitChain = c, hitHandle = bestHandle;
  }

  // The old handle must get its lock colour back before activeChain and hoveredHandle are
  // overwritten, or it would stay in the hover colour.
  if (activeChain >= 0 && hoveredHandle >= 0) ColorHandle(activeChain, hoveredHandle, false);
  if (hitChain >= 0) ColorHandle(hitChain, hitHandle, true);
  hoveredHandle = hitHandle;
  if (pickedTooth >= 0 && activeChain >= 0) pickedTooth = -1;
  activeChain = hitChain;

  if (hitChain < 0) {
    auto* pick = dynamic_cast<xPickWidget*>(GetInputMode()->GetPickWidget());
    vtkActor* picked = pick ? pick->GetEventPickActor() : nullptr;
    int i = -1, position = 0;
    toothActors->InitTraversal();
    for (vtkProp* prop = toothActors->GetNextProp(); prop && picked; prop = toothActors->GetNextProp(), ++position)
      if (vtkOpenGLActor::SafeDownCast(prop) && prop == picked) {
        i = position;
        break;
      }
    // The position in toothActors counts through chain 0 and then chain 1, so the actors must be
    // kept in that order. With 14 teeth in chain 0, position 16 is tooth 2 of chain 1.
    const int n = int(chains[0].teeth.size());
    if (i < 0) activeChain = pickedTooth = -1;
    else if (i < n) activeChain = 0, pickedTooth = i;
    else activeChain = 1, pickedTooth = i - n;
  }
  RenderViews();
  if (hoveredHandle < 0 && pickedTooth < 0) return false;
  return activeChain >= 0;
}

bool xTeethChainWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                    xWidgetHit* hit) {
  if (!view || view->GetKind() != 0 || !teethChain) return false;
  // The rotation handle sees the pointer first: over one of its rings nothing else is hovered.
  if (rotateHandle && rotateHandle->OnMouseMove(x, y, previousX, previousY, modifiers, view, hit)) {
    if (activeChain >= 0 && hoveredHandle >= 0) ColorHandle(activeChain, hoveredHandle, false);
    hoveredHandle = pickedTooth = activeChain = -1;
    return true;
  }
  xInputMode* mode = GetInputMode();
  if (!mode || !dynamic_cast<xPickWidget*>(mode->GetPickWidget())) return false;
  if (!leftPressed) {
    if (rightPressed || middlePressed) return false;
    return Hover(x, y, view);
  }
  if (rightPressed) return false;
  if (middlePressed || (modifiers != kShift && modifiers != kCtrl && modifiers != kAlt))
    // The press on a handle is taken, so the camera does not turn and the release can lock.
    return modifiers == 0 && !middlePressed && hoveredHandle >= 0 && activeChain >= 0;
  return Drag(x, y, modifiers, view);
}

// Moves the picked tooth with the pointer. The tooth must be unlocked, its chain's tube visible,
// and at least one other tooth of the chain locked to serve as anchor; otherwise the move is
// refused.
bool xTeethChainWidget::Drag(int x, int y, int modifiers, xViewWidget* view) {
  const int c = activeChain, t = pickedTooth;
  if (!Valid(c, t) || !chains[c].tubeActor->GetVisibility() || chains[c].locks[size_t(t)]) return false;
  const std::vector<bool>& locks = chains[c].locks;
  // The nearest locks on either side, or -1. With locks at 2 and 9, tooth 5 gets p = 2 and q = 9,
  // while tooth 11 gets p = 9 and q = -1.
  int p = -1, q = -1;
  for (int k = t - 1; k >= 0 && p < 0; --k)
    if (locks[size_t(k)]) p = k;
  for (int k = t + 1; k < int(locks.size()) && q < 0; ++k)
    if (locks[size_t(k)]) q = k;
  if (p < 0 && q < 0) return false;
  vtkRenderer* renderer = view->GetRenderer();
  if (!renderer || !renderer->GetActiveCamera()) return false;
  double focal[3], direction[3], origin[3];
  renderer->GetActiveCamera()->GetFocalPoint(focal);
  ComputeWorldPointFromDisplay(renderer, x, y, focal, direction, origin);
  vtkMath::Normalize(direction);
  double centre[3];
  chains[c].centres->GetPoint(t, centre);
  // The first call of a drag moves nothing: it stores the pointer's point in the plane through the
  // tooth's centre and saves one undo state for the whole drag.
  if (!dragging) {
    ProjectPointToPlane(origin, centre, direction, dragAnchor.data());
    dragging = true;
    SyncContactShapes();
    PushTransformUndo();
    if (modifiers == kAlt) ToggleRotationHandle();
    return true;
  }
  double m[3], target[3];
  ProjectPointToPlane(origin, dragAnchor.data(), direction, m);
  if (modifiers == kAlt) {
    // An Alt drag only opens or closes the handle: no tooth moves.
    std::copy(m, m + 3, dragAnchor.begin());
    MarkModified();
    RenderViews();
    return true;
  }
  // The anchor advances with each move, so this adds just the pointer's motion since the last one:
  // centre x 10, anchor 4 and pointer 4.5 give target 10.5.
  for (int i = 0; i < 3; ++i) target[i] = centre[i] + m[i] - dragAnchor[i];
  vtkNew<vtkTransform> identity;
  // With Ctrl the picked tooth keeps its reference orientation; a null rotation lets Reshape turn
  // it with its segment of the chain.
  vtkTransform* rotation = modifiers == kCtrl ? identity.Get() : nullptr;
  if (p < 0) {
    ReshapeTowardNextLock(q, target, true, rotation);
    FollowOnOpposingChain(c, t, q, true, true, nullptr);
  } else if (q < 0) {
    ReshapeTowardPreviousLock(p, target, true, rotation);
    FollowOnOpposingChain(c, t, p, false, true, nullptr);
  } else {
    // Between two locks each side is laid separately. Contacts may stop the first pass short of
    // the target, so the second aims at where the tooth really landed. Each follow call reads the
    // centre its reshape has just written and must come directly after it.
    ReshapeTowardPreviousLock(p, target, false, identity);
    FollowOnOpposingChain(c, t, p, false, false, nullptr);
    double now[3];
    chains[c].centres->GetPoint(t, now);
    ReshapeTowardNextLock(q, now, false, identity);
    FollowOnOpposingChain(c, t, q, true, false, nullptr);
  }
  std::copy(m, m + 3, dragAnchor.begin());
  MarkModified();
  RenderViews();
  return true;
}

bool xTeethChainWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set before OnMouseMove, which then treats the press as the first step of a drag instead of a
  // hover.
  leftPressed = true;
  if (rotateHandle && rotateHandle->OnLeftButtonDown(x, y, modifiers, view)) return true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xTeethChainWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  // Every release while the handle is open commits for its tooth (the handle's end callback).
  if (rotateHandle && rotateHandle->OnLeftButtonUp(x, y, modifiers, view)) return true;
  if (!view || view->GetKind() != 0) {
    dragging = false;
    return false;
  }
  // The modifier held at release decides: Shift or Ctrl commits the chains, none toggles the
  // hovered handle's lock, and Alt does neither.
  if (modifiers == kShift || modifiers == kCtrl) {
    CommitChains();
  } else if (modifiers == 0 && hoveredHandle >= 0 && Valid(activeChain, hoveredHandle)) {
    Chain& chain = chains[activeChain];
    chain.locks[size_t(hoveredHandle)] = !chain.locks[size_t(hoveredHandle)];
    // Drawn as not hovered although the pointer is still there, so the new lock state shows at
    // once.
    ColorHandle(activeChain, hoveredHandle, false);
    // A locked tooth cannot turn: its handle goes.
    if (rotateHandle && IsLocked(handleChain, handleTooth)) {
      CloseRotationHandle();
      if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
    }
    RenderViews();
  }
  dragging = false;
  return false;
}

bool xTeethChainWidget::OnCameraInteraction(xViewWidget* view) {
  return rotateHandle && rotateHandle->OnCameraInteraction(view);
}

bool xTeethChainWidget::OnMiddleButtonDown(int, int, int, xViewWidget*) {
  // Recorded so that OnMouseMove neither hovers nor drags meanwhile; false leaves the press
  // untaken.
  middlePressed = true;
  return false;
}

bool xTeethChainWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) {
  middlePressed = false;
  return false;
}

// Moves the opposing tooth of the same index so that it keeps its reference offset from tooth t.
// It does nothing if the option is off or the other chain has no such tooth.
void xTeethChainWidget::FollowOnOpposingChain(int c, int t, int anchor, bool forward, bool openEnd,
                                              vtkTransform* turn) {
  if (!teethChainParams->MoveOpposingTooth.GetValue() || !Valid(1 - c, t)) return;
  Chain& chain = chains[c];
  double own[3], other[3], now[3], offset[3], goal[3];
  chain.referenceCentres->GetPoint(t, own);
  chains[1 - c].referenceCentres->GetPoint(t, other);
  chain.centres->GetPoint(t, now);
  vtkMath::Subtract(other, own, offset);
  vtkNew<vtkTransform> ownTurn;
  // At an open end the offset turns with the tooth: (0, 0, 8) after a quarter turn about x becomes
  // (0, -8, 0). Between two locks ownTurn is still the identity, so offset and orientation stay as
  // in the reference.
  if (openEnd) {
    if (!turn) {
      RotationBetweenTransforms(chain.referenceTransforms[size_t(t)], chain.teeth[size_t(t)]->GetTransform(), ownTurn);
      turn = ownTurn;
    }
    turn->TransformVector(offset, offset);
  } else {
    turn = ownTurn;
  }
  vtkMath::Add(now, offset, goal);
  // Reshape works on activeChain and pickedTooth, so the chain is switched for the call and
  // restored afterwards; t must equal pickedTooth.
  activeChain = 1 - c;
  if (forward)
    ReshapeTowardNextLock(anchor, goal, openEnd, turn);
  else
    ReshapeTowardPreviousLock(anchor, goal, openEnd, turn);
  activeChain = c;
}
