#pragma once
// Small vector helpers of the CAD geometry: a line clipped to a pixel rectangle.  The angles and
// rotations between vectors are the mesh toolkit's (xMeshGeometry.h, xMeshRotations.h).

#include "xMeshGeometry.h"
#include "xMeshRotations.h"

// The part of the infinite line through the display points a and b (x, y; z is carried along
// the line) inside the pixel rectangle (x0, y0, x1, y1).  Vertical and horizontal lines are
// taken as such within 1e-5.  False when the line misses the rectangle (or a equals b).
bool ClipLineToRectangle(const double a[3], const double b[3], const int rectangle[4], double out0[3], double out1[3]);
