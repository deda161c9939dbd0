#pragma once
// The geometry the orientation handles share (the teeth chain's reorientation ring and the mesh
// orientation ring): the camera's view direction, where a pointer's view ray meets the ring's
// plane, the placement of an axis arrow just outside the ring, and the handles' actors.
//
// @warning GUI thread only.

#include <vtkSmartPointer.h>

class vtkActor;
class vtkAlgorithmOutput;
class vtkCamera;
class vtkTransform;
class xViewWidget;

// Along the projection for a parallel camera, else from the camera towards its focal point;
// (0, 0, -1) for a camera whose position is its focal point.
void CameraViewDirection(vtkCamera* camera, double direction[3]);

// The point where the view ray through display (x, y) meets the plane through `point` with
// `normal` (unit); false without a camera or for a ray in the plane.
bool ViewRayHitOnPlane(xViewWidget* view, int x, int y, const double point[3], const double normal[3],
                       double hit[3]);

// The same for the plane of a ring placed by `ring` (its local xy plane) through `centre`.
bool ViewRayHitOnRing(xViewWidget* view, int x, int y, vtkTransform* ring, const double centre[3], double hit[3]);

// Appends to turn (post-multiplied) the rotation about centre that carries last - centre onto
// hit - centre: one step of a drag along a ring.
void RingDragTurn(const double last[3], const double hit[3], const double centre[3], vtkTransform* turn);

// The arrow's placement: scaled by s, moved out past the ring of radius R, turned from +x onto
// `axis` and moved to `centre`.  The arrow sources point along +x from the origin.
void PlaceAxisArrow(vtkTransform* arrow, double s, double R, const double axis[3], const double centre[3]);

// A handle part: an actor drawing `port` in `colour`, never picked (the handles are hit by their
// own ray tests, so a pick of the scene passes through them).
vtkSmartPointer<vtkActor> HandleActorOf(vtkAlgorithmOutput* port, const double colour[3]);
