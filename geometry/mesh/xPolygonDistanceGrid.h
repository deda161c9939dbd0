#pragma once
// SamplePolygonDistanceGrid: the signed in-plane distance to a closed polygon (negative inside,
// by the even-odd rule) on a regular grid, in parallel.  The loop cuts by an outline and the
// CAD's polygon-on-plane function both sample their outline's distance field through it, each
// with its own grid extent and its own look-up between nodes.
//
// polygon: count points as flat x, y, z floats (z ignored), the last edge closing back to the
// first.  Node (x, y) lies at (x0 + x * step, y0 + y * step) and is written to
// values[y * nx + x]; values holds nx * ny doubles.

void SamplePolygonDistanceGrid(int count, const float* polygon, double x0, double y0, double step,
                               int nx, int ny, double* values);
