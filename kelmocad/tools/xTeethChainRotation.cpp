// The teeth chain tool's single-tooth rotation: the Alt drag that opens or closes the rotation
// handle on a tooth, and the handle's increments turning that tooth in place while its chain
// re-lays up to the nearest locks.
#include "xTeethChainWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xTeethChainToothRotateWidget.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

// Swaps the handle's chain and tooth into activeChain and pickedTooth while f runs, because the
// methods called inside read those two. A return inside f leaves f alone, so the second pair of
// swaps still puts the picked tooth back.
template <class F>
void xTeethChainWidget::WithHandleTooth(F&& f) {
  std::swap(activeChain, handleChain);
  std::swap(pickedTooth, handleTooth);
  f();
  std::swap(activeChain, handleChain);
  std::swap(pickedTooth, handleTooth);
}

void xTeethChainWidget::CloseRotationHandle() {
  rotateHandle.reset();
  handleChain = handleTooth = -1;
}

void xTeethChainWidget::ToggleRotationHandle() {
  xMeshLabel* tooth = GetToothLabel(activeChain, pickedTooth);
  if (!tooth) return;
  // Asked before the close below, which destroys the handle and with it the tooth to compare. A
  // repeat on the same tooth therefore just closes it.
  const bool sameTooth = rotateHandle && rotateHandle->GetTooth() == tooth;
  CloseRotationHandle();
  if (!sameTooth) {
    rotateHandle = std::make_unique<xTeethChainToothRotateWidget>(tooth);
    handleChain = activeChain;
    handleTooth = pickedTooth;
    rotateHandle->SetRotateCallback([this](vtkTransform* increment) { RotateTooth(increment); });
    // Runs before the first increment, so the undo step holds the poses from before the drag.
    rotateHandle->SetRotationStartCallback([this](const double*, const double*, const double*) {
      SyncContactShapes();
      PushTransformUndo();
    });
    rotateHandle->SetRotationEndCallback([this] { WithHandleTooth([this] { CommitChains(); }); });
  }
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

void xTeethChainWidget::RotateTooth(vtkTransform* increment) {
  if (!increment) return;
  WithHandleTooth([&] {
    const int c = activeChain, t = pickedTooth;
    if (!Valid(c, t)) return;
    Chain& chain = chains[c];
    const std::vector<bool>& locks = chain.locks;
    int p = -1, q = -1;
    // Finds the nearest lock on each side: with locks at 1 and 5 and t = 3, p is 1 and q is 5.
    // With no lock at all the tooth does not turn.
    for (int k = t - 1; k >= 0 && p < 0; --k)
      if (locks[size_t(k)]) p = k;
    for (int k = t + 1; k < int(locks.size()) && q < 0; ++k)
      if (locks[size_t(k)]) q = k;
    if (p < 0 && q < 0) return;

    vtkNew<vtkTransform> turned;
    turned->PostMultiply();
    turned->SetMatrix(chain.teeth[size_t(t)]->GetTransform()->GetMatrix());
    turned->Concatenate(increment->GetMatrix());
    vtkNew<vtkTransform> turn;
    turn->PostMultiply();
    // The turn is measured from the reference pose, so it grows over the whole drag instead of
    // covering one increment.
    RotationBetweenTransforms(chain.referenceTransforms[size_t(t)], turned, turn);
    double target[3];
    chain.centres->GetPoint(t, target);

    if (p < 0) {
      ReshapeTowardNextLock(q, target, true, turn);
      FollowOnOpposingChain(c, t, q, true, true, turn);
    } else if (q < 0) {
      ReshapeTowardPreviousLock(p, target, true, turn);
      FollowOnOpposingChain(c, t, p, false, true, turn);
    } else {
      ReshapeTowardPreviousLock(p, target, false, turn);
      // The first reshape may have moved the centre, so the second starts from where it now lies.
      double now[3];
      chain.centres->GetPoint(t, now);
      ReshapeTowardNextLock(q, now, false, turn);
    }
    MarkModified();
  });
}
