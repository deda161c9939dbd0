#pragma once
// ToBulletTransform: a VTK placement as Bullet's rigid transform.  The basis columns are the
// images of the unit axes and the origin the image of (0, 0, 0); a null transform gives the
// identity.  Bullet inverts its transforms by transposing the basis, so only rigid placements
// survive the conversion: IsRigidTransform tells the caller whether it may hand one over.

#include <LinearMath/btTransform.h>

class vtkLinearTransform;

btTransform ToBulletTransform(vtkLinearTransform* transform);
// True for a null transform and for rotations with translation (orthonormal basis within
// `tolerance`, determinant +1).
bool IsRigidTransform(vtkLinearTransform* transform, double tolerance = 1e-6);
