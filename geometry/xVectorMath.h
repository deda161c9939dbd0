#pragma once
// Small vector helpers of the CAD geometry: angles and rotations between vectors, and a line
// clipped to a pixel rectangle.

class vtkTransform;

// The angle in radians between a and b: atan2(|a x b|, a . b).
double AngleBetweenVectors(const double a[3], const double b[3]);
double AngleBetweenVectorsF(const float a[3], const float b[3]);

// Appends to the transform the rotation that takes `from` onto `to` (180 degrees about a
// perpendicular axis for opposite vectors; nothing for a zero vector or parallel vectors).
void RotationBetweenVectors(const double from[3], const double to[3], vtkTransform* transform);
void RotationBetweenVectorsF(const float from[3], const float to[3], vtkTransform* transform);

// The part of the infinite line through the display points a and b (x, y; z is carried along
// the line) inside the pixel rectangle (x0, y0, x1, y1).  Vertical and horizontal lines are
// taken as such within 1e-5.  False when the line misses the rectangle (or a equals b).
bool ClipLineToRectangle(const double a[3], const double b[3], const int rectangle[4], double out0[3], double out1[3]);
