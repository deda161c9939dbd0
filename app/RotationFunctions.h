#pragma once
// Rotations about an axis through caller-owned 3 x 4 matrices (row by row, fourth column 0).
//
// The vector is multiplied from the left (as a row vector), so the matrix of AxisRotationMatrix
// turns vectors clockwise about the axis for a positive angle: rotating (1, 0, 0) about (0, 0, 1)
// by +pi/2 gives (0, -1, 0).  Every planning object that turns about an axis relies on this
// direction.

// Normalises the axis in place and writes the rotation matrix for the angle (radians).  Returns
// false and writes nothing when the axis is shorter than 1e-6.
bool AxisRotationMatrix(double* axis, double angle, double matrix[3][4]);

// v = (v M) / |v M|, the row vector v times the 3 x 3 part of M, normalised; returns |v M|.
// A zero product is written as it is (no division) and 0 is returned.
double RotateVectorByMatrix(double* v, const double matrix[3][4]);

// target = (v M) / |v M|, as RotateVectorByMatrix into a separate target; returns |v M|.
double RotateVectorByMatrixTo(const double* v, const double matrix[3][4], double* target);

// target = c + |p - c| r, r being the unit offset (p - c) turned by the angle (radians) about the
// axis, which is normalised in place.  A point at the centre shows the "Normalize: zero vector!"
// warning and stays at the centre; an axis shorter than 1e-6 leaves the point where it is.  A
// null target writes nothing.
void RotatePointAboutAxis(const double* p, double angle, double* axis, const double* c,
                          double* target);
