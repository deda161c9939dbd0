/*
 * Builds a rotation matrix from an axis and an angle and applies it to row vectors.
 * RotatePointAboutAxis splits the offset from the centre into length and unit direction, turns the
 * direction and multiplies the length back in, because the matrix product comes back normalised.
 */
#include "RotationFunctions.h"

#include <cmath>

#include "VectorFunctions.h"

bool AxisRotationMatrix(double* axis, double angle, double matrix[3][4]) {
  const double len = Norm(axis);
  // The negated comparison also rejects a length that is not a number.
  if (!(len >= 1e-6)) return false;
  PointScale(axis, 1.0 / len);
  const double x = axis[0], y = axis[1], z = axis[2];
  const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
  // Rodrigues' formula laid out for column vectors; multiplying a row vector by it applies the
  // transpose, which turns the other way.
  const double m[3][4] = {
      {k * x * x + c, k * x * y - s * z, k * x * z + s * y, 0.0},
      {k * x * y + s * z, k * y * y + c, k * y * z - s * x, 0.0},
      {k * x * z - s * y, k * y * z + s * x, k * z * z + c, 0.0},
  };
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 4; ++col) matrix[r][col] = m[r][col];
  }
  return true;
}

double RotateVectorByMatrixTo(const double* v, const double matrix[3][4], double* target) {
  double w[3];
  for (int j = 0; j < 3; ++j) {
    w[j] = v[0] * matrix[0][j] + v[1] * matrix[1][j] + v[2] * matrix[2][j];
  }
  const double len = Norm(w);
  if (len > 0.0) PointScale(w, 1.0 / len);
  PointCopy(w, target);
  return len;
}

double RotateVectorByMatrix(double* v, const double matrix[3][4]) {
  return RotateVectorByMatrixTo(v, matrix, v);
}

void RotatePointAboutAxis(const double* p, double angle, double* axis, const double* c,
                          double* target) {
  if (!target) return;
  double r[3];
  PointSub(p, c, r);
  const double e = Norm(r);
  Normalize(r);
  // Identity until the axis gives a rotation, so a degenerate axis cannot turn the point by
  // whatever the matrix held before.
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  AxisRotationMatrix(axis, angle, m);
  RotateVectorByMatrix(r, m);
  // The centre is copied before the first write, since target may be the same array as c.
  const double cx = c[0], cy = c[1], cz = c[2];
  target[0] = cx + e * r[0];
  target[1] = cy + e * r[1];
  target[2] = cz + e * r[2];
}
