#pragma once
// IntersectActorAlongRay: where a ray meets one actor's placed mesh, for the handles that pick
// their own parts by a ray instead of the renderer's hardware pick (parts that are never drawn,
// such as the fat pick tori around thin rings, cannot be found by a pick of what is on screen).
//
// The ray runs from start - reach * direction to start + reach * direction; it is taken into the
// actor's frame (its user transform and placement), walked through the actor's cell locator and
// the hit is given back in world coordinates.  t is the hit's parameter along that segment (0 at
// its far back end, 1 at its front), so of two hits the smaller t lies nearer the viewer.
//
// @warning GUI thread only.

class vtkActor;
class xPickLocators;

bool IntersectActorAlongRay(xPickLocators& locators, vtkActor* actor, const double start[3], const double direction[3],
                            double reach, double tolerance, double& t, double world[3]);
