#pragma once
// The geometry the distance map's kernels share, written once for the device and the processor:
// the distance of a point to a triangle and to a segment in single precision, and the test of a
// grid line along x against a triangle projected on the y-z plane in double precision.
//
// Degenerate triangles (coincident corners, all corners on a line) have no interior and no
// plane: their distance is the smallest of their edges' distances, and an edge of no length is
// its point, so no undefined value reaches the distances.

#ifdef __CUDACC__
#define VL_DMAP_HD __host__ __device__
#else
#define VL_DMAP_HD
#endif

#include <cmath>

namespace dmap {

struct Float3 {
  float x, y, z;
};

VL_DMAP_HD inline Float3 Sub(Float3 a, Float3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
VL_DMAP_HD inline float Dot(Float3 a, Float3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
VL_DMAP_HD inline float Length(Float3 a) { return sqrtf(Dot(a, a)); }

// The distance of p to the segment x y; a segment of no length is its point.
VL_DMAP_HD inline float SegmentDistance(Float3 p, Float3 x, Float3 y) {
  const Float3 e = Sub(y, x);
  const float length2 = Dot(e, e);
  if (!(length2 > 0.0f)) return Length(Sub(p, x));
  float s = Dot(Sub(y, p), e) / length2;
  s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
  const Float3 closest = {s * x.x + (1.0f - s) * y.x, s * x.y + (1.0f - s) * y.y, s * x.z + (1.0f - s) * y.z};
  return Length(Sub(p, closest));
}

// The smaller of two distances, the defined one when the other is not a number.
VL_DMAP_HD inline float Smaller(float a, float b) {
  if (a != a) return b;
  if (b != b) return a;
  return a < b ? a : b;
}

// The distance of p to the triangle a b c: the foot point's when it falls inside, otherwise that
// of the nearer of the two edges facing p.
VL_DMAP_HD inline float TriangleDistance(Float3 p, Float3 a, Float3 b, Float3 c) {
  const Float3 e13 = Sub(a, c), e23 = Sub(b, c), e03 = Sub(p, c);
  const float m13 = Dot(e13, e13), m23 = Dot(e23, e23), d = Dot(e13, e23);
  const float det = m13 * m23 - d * d;
  // sin^2 of the angle at c below 1e-7, or a corner on another: no usable plane.
  if (!(det > 1.0e-7f * m13 * m23))
    return Smaller(Smaller(SegmentDistance(p, a, b), SegmentDistance(p, a, c)), SegmentDistance(p, b, c));
  const float inv = 1.0f / (det > 1.0e-30f ? det : 1.0e-30f);
  const float ea = Dot(e13, e03), eb = Dot(e23, e03);
  const float wa = inv * (m23 * ea - d * eb), wb = inv * (m13 * eb - d * ea), wc = 1.0f - wa - wb;
  if (wa >= 0.0f && wb >= 0.0f && wc >= 0.0f) {
    const Float3 foot = {wa * a.x + wb * b.x + wc * c.x, wa * a.y + wb * b.y + wc * c.y,
                         wa * a.z + wb * b.z + wc * c.z};
    return Length(Sub(p, foot));
  }
  if (wa > 0.0f) return Smaller(SegmentDistance(p, a, b), SegmentDistance(p, a, c));
  if (wb > 0.0f) return Smaller(SegmentDistance(p, a, b), SegmentDistance(p, b, c));
  return Smaller(SegmentDistance(p, a, c), SegmentDistance(p, b, c));
}

// The sign of the triangle (0, 0), (x1, y1), (x2, y2), with a tie-break for points on a line
// through the origin, and its doubled signed area.  0 only when the two points coincide.
VL_DMAP_HD inline int Orient(double x1, double y1, double x2, double y2, double& area2) {
  area2 = y1 * x2 - x1 * y2;
  if (area2 > 0.0) return 1;
  if (area2 < 0.0) return -1;
  if (y2 > y1) return 1;
  if (y2 < y1) return -1;
  if (x1 > x2) return 1;
  if (x1 < x2) return -1;
  return 0;
}

// Whether the grid point (y0, z0) lies in the triangle (y1, z1), (y2, z2), (y3, z3), and its
// barycentric weights there.  The tie-break hands a point on an edge shared by two triangles
// lying side by side to exactly one of them.  A triangle seen edge-on (no projected area) holds
// no point: its crossing has no x.
VL_DMAP_HD inline bool ProjectedContains(double y0, double z0, double y1, double z1, double y2, double z2, double y3,
                                          double z3, double& w1, double& w2, double& w3) {
  y1 -= y0, z1 -= z0, y2 -= y0, z2 -= z0, y3 -= y0, z3 -= z0;
  double a = 0.0, b = 0.0, c = 0.0;
  const int sa = Orient(y2, z2, y3, z3, a);
  if (sa == 0) return false;
  if (Orient(y3, z3, y1, z1, b) != sa) return false;
  if (Orient(y1, z1, y2, z2, c) != sa) return false;
  const double sum = a + b + c;
  if (sum == 0.0) return false;
  w1 = a / sum, w2 = b / sum, w3 = c / sum;
  return true;
}

}  // namespace dmap
