/*
 * Both functions probe the VTK transform with the origin and the three unit axis tips; subtracting
 * the origin's image leaves the linear part without the translation. ToBulletTransform doesn't
 * test for rigidity, so a caller in doubt asks IsRigidTransform first.
 */
#include "xBulletTransform.h"

#include <vtkLinearTransform.h>

#include <cmath>

btTransform ToBulletTransform(vtkLinearTransform* transform) {
  btTransform out;
  out.setIdentity();
  if (!transform) return out;
  double origin[3] = {0, 0, 0};
  transform->TransformPoint(origin, origin);
  btMatrix3x3 basis;
  for (int axis = 0; axis < 3; ++axis) {
    double tip[3] = {0, 0, 0};
    tip[axis] = 1.0;
    transform->TransformPoint(tip, tip);
    for (int row = 0; row < 3; ++row) basis[row][axis] = btScalar(tip[row] - origin[row]);
  }
  out.setBasis(basis);
  out.setOrigin(btVector3(btScalar(origin[0]), btScalar(origin[1]), btScalar(origin[2])));
  return out;
}

bool IsRigidTransform(vtkLinearTransform* transform, double tolerance) {
  if (!transform) return true;
  double origin[3] = {0, 0, 0};
  transform->TransformPoint(origin, origin);
  double columns[3][3];
  for (int axis = 0; axis < 3; ++axis) {
    double tip[3] = {0, 0, 0};
    tip[axis] = 1.0;
    transform->TransformPoint(tip, tip);
    for (int row = 0; row < 3; ++row) columns[axis][row] = tip[row] - origin[row];
  }
  for (int a = 0; a < 3; ++a)
    for (int b = a; b < 3; ++b) {
      const double dot = columns[a][0] * columns[b][0] + columns[a][1] * columns[b][1] + columns[a][2] * columns[b][2];
      if (std::abs(dot - (a == b ? 1.0 : 0.0)) > tolerance) return false;
    }
  const double* x = columns[0];
  const double* y = columns[1];
  const double* z = columns[2];
  const double det = x[0] * (y[1] * z[2] - y[2] * z[1]) - x[1] * (y[0] * z[2] - y[2] * z[0]) + x[2] * (y[0] * z[1] - y[1] * z[0]);
  // An orthonormal basis has a determinant near +1 or -1; a mirror such as diag(-1, 1, 1) passes
  // the dot products and is refused here.
  return det > 0.0;
}
