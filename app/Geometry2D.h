#pragma once
// Clipping and picking tests on 2D points (two doubles each, in widget pixels).

class QRect;

// The two points where the line through p and q meets the border of the rectangle (left, top,
// right and bottom edges as Qt counts them): 1 with outA and outB, else 0.  A vertical or
// horizontal line always gives the two points on the rectangle's top and bottom (left and right)
// edges, even when it passes outside.  Otherwise only crossings strictly inside an edge count, so
// a line through a corner (the diagonal, for one) gives 0.  Coincident p and q are reported
// through CatchException ("Error: Invalid axis") and give 0.
int ClipLineToRect(const double* p, const double* q, const QRect& rect, double* outA, double* outB);

// True when m lies less than 8 pixels from the segment p-q (its bounding box grown by 8 and the
// distance to its line).  False for a segment shorter than 1e-6.
bool PointNearSegment2D(const double* p, const double* q, const double* m);

// Sets the segment p-q to the length L along its direction u (p to q):
//   mode 0: both ends move symmetrically about the midpoint;
//   mode 1: p stays, q = p + L u;
//   mode 2: q stays, p = q - L u;
// any other mode changes nothing.  For a segment shorter than 1e-6 u is the raw difference.
void ResizeSegment2D(double* p, double* q, double length, int mode);
