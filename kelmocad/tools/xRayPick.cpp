/*
 * Carries the segment's two end points into the mesh's own coordinates, where the locator works,
 * and brings the hit back. An affine map keeps ratios along a line, so t holds in both frames.
 */
#include "xRayPick.h"

#include "xPickLocators.h"

#include <vtkAbstractCellLocator.h>
#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

bool IntersectActorAlongRay(xPickLocators& locators, vtkActor* actor, const double start[3], const double direction[3],
                            double reach, double tolerance, double& t, double world[3]) {
  vtkAbstractCellLocator* locator = actor ? locators.Get(actor) : nullptr;
  if (!locator) return false;
  vtkNew<vtkMatrix4x4> toLocal;
  // Inverts a copy, leaving the actor's matrix intact.
  toLocal->DeepCopy(actor->GetMatrix());
  toLocal->Invert();
  double p0[4] = {start[0] - reach * direction[0], start[1] - reach * direction[1], start[2] - reach * direction[2], 1};
  double p1[4] = {start[0] + reach * direction[0], start[1] + reach * direction[1], start[2] + reach * direction[2], 1};
  toLocal->MultiplyPoint(p0, p0);
  toLocal->MultiplyPoint(p1, p1);
  double x[3], pcoords[3];
  int subId = 0;
  // On a miss world keeps its old values. With reach 100, t = 0.25 lies 50 behind start.
  if (!locator->IntersectWithLine(p0, p1, tolerance, t, x, pcoords, subId)) return false;
  double placed[4] = {x[0], x[1], x[2], 1};
  actor->GetMatrix()->MultiplyPoint(placed, placed);
  for (int k = 0; k < 3; ++k) world[k] = placed[k];
  return true;
}
