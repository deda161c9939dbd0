/*
 * Does the vector arithmetic once in templates and exposes it as thin float and double wrappers,
 * while the routines needed in one precision are written out directly. Differences, dot and cross
 * products feed nearly everything: distances come from projections, normals and circles from cross
 * products. Results go to arrays owned by the caller. Degenerate input is settled locally, by a
 * false return, a fallback point or a value passed through, so a caller has to know the rule of
 * the function it uses.
 */
#include "xMeshGeometry.h"

#include <vtkTransform.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

template <typename T>
T Dot(const T a[3], const T b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The products are held in locals until all three are known, so out may be the same array as a or
// b.
template <typename T>
void Cross(const T a[3], const T b[3], T out[3]) {
  const T x = a[1] * b[2] - a[2] * b[1];
  const T y = a[2] * b[0] - a[0] * b[2];
  const T z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

template <typename T>
void Sub(const T a[3], const T b[3], T out[3]) {
  for (int k = 0; k < 3; ++k) {
    out[k] = a[k] - b[k];
  }
}

template <typename T>
T Norm(const T v[3]) {
  return std::sqrt(Dot(v, v));
}

template <typename T>
T Normalize(T v[3]) {
  const T length = Norm(v);
  if (length != T(0)) {
    for (int k = 0; k < 3; ++k) {
      v[k] /= length;
    }
  }
  return length;
}

// Neither vector needs unit length, since both arguments of atan2 scale alike: (1,0,0) and (0,2,0)
// give atan2(2, 0), a right angle. Unlike acos of a dot product, this stays accurate near 0 and
// pi.
template <typename T>
T Angle(const T a[3], const T b[3]) {
  T c[3];
  Cross(a, b, c);
  return std::atan2(Norm(c), Dot(a, b));
}

// The lower bound is tested last, so it wins when low exceeds high; a NaN value also comes out as
// low.
template <typename T>
T ClampT(T value, T low, T high) {
  T r = std::min(value, high);
  return r > low ? r : low;
}

// The radius is the product of the sides over four times the area, and the centre is a weighted
// sum of the corners. For (0,0,0), (3,0,0), (0,4,0): nl is 12, the radius 3*5*4/24 = 2.5, the
// weights 0, 0.5 and 0.5, and the centre (1.5, 2, 0), the middle of the hypotenuse.
template <typename T>
bool CircumcircleT(const T a[3], const T b[3], const T c[3], T* radius, T centre[3], T eps) {
  T ab[3], bc[3], ca[3], n[3];
  Sub(a, b, ab);
  Sub(b, c, bc);
  Sub(c, a, ca);
  Cross(ab, bc, n);
  const T nl = Norm(n);
  // nl is twice the area and eps an absolute limit, so a very small triangle is refused just like
  // a collinear one.
  if (nl < eps) {
    return false;
  }
  *radius = Norm(ab) * Norm(bc) * Norm(ca) / (T(2) * nl);
  // A NaN coordinate passes the test above, because comparisons with NaN are false, and is caught
  // here; radius has been written by then, centre has not.
  if (std::isnan(*radius)) {
    return false;
  }
  const T n2 = T(2) * nl * nl;
  T ac[3], ba[3], cb[3];
  Sub(a, c, ac);
  Sub(b, a, ba);
  Sub(c, b, cb);
  const T alpha = Dot(bc, bc) * Dot(ab, ac) / n2;
  const T beta = Dot(ac, ac) * Dot(ba, bc) / n2;
  const T gamma = Dot(ab, ab) * Dot(ca, cb) / n2;
  for (int k = 0; k < 3; ++k) {
    centre[k] = alpha * a[k] + beta * b[k] + gamma * c[k];
  }
  return true;
}

template <typename T>
T TriangleNormalT(const T p0[3], const T p1[3], const T p2[3], T normal[3]) {
  T u[3], v[3];
  Sub(p2, p1, u);
  Sub(p0, p1, v);
  Cross(u, v, normal);
  return Normalize(normal);
}

template <typename T>
void ProjectT(const T p[3], const T origin[3], const T normal[3], T out[3]) {
  T d[3];
  Sub(p, origin, d);
  const T s = Dot(d, normal);
  for (int k = 0; k < 3; ++k) {
    out[k] = p[k] - s * normal[k];
  }
}

// Splits p - origin into h along the normal and the rest in the plane, scales the rest, and puts
// the point on the other side at its old distance plus offset. Dividing by nn lets the normal have
// any length. With origin 0, normal (0,0,2), p (1,0,3), offset 1 and scale 2, h is (0,0,3) and the
// result (2,0,-4).
template <typename T>
void MirrorT(const T p[3], const T origin[3], const T normal[3], T out[3], T offset, T scale) {
  T v[3];
  Sub(p, origin, v);
  T h[3] = {0, 0, 0};
  const T nn = Dot(normal, normal);
  if (nn != T(0)) {
    const T s = Dot(v, normal) / nn;
    for (int k = 0; k < 3; ++k) {
      h[k] = s * normal[k];
    }
  }
  const T hl = Norm(h);
  // For a point on the plane, or a zero normal, dir stays zero: there is no side to move to, so
  // offset has no effect.
  T dir[3] = {h[0], h[1], h[2]};
  if (hl != T(0)) {
    for (T& d : dir) {
      d /= hl;
    }
  }
  for (int k = 0; k < 3; ++k) {
    out[k] = origin[k] + scale * (v[k] - h[k]) - (hl + offset) * dir[k];
  }
}

// Sign of a barycentric value, with a coordinate tie-break when it is zero.
int SignOr(double value, int tieBreak) {
  if (value > 0) {
    return 1;
  }
  if (value < 0) {
    return -1;
  }
  return tieBreak;
}

int Tie(double first, double second) {
  // +1 when first < second, -1 when first > second, 0 when equal.
  return first < second ? 1 : (first > second ? -1 : 0);
}

}  // namespace

double NormalizeVector3(double v[3]) { return Normalize(v); }
float NormalizeVectorF(float v[3]) { return Normalize(v); }

double AngleBetweenVectors(const double a[3], const double b[3]) { return Angle(a, b); }
float AngleBetweenVectorsF(const float a[3], const float b[3]) { return Angle(a, b); }

// A null t is accepted: the return value is the same, but no rotation is recorded.
double RotateOntoVectorF(const float from[3], const float to[3], vtkTransform* t) {
  constexpr float kNearlyOpposite = static_cast<float>(3.141582653589793);
  constexpr float kDegrees = 57.29578f;
  const float alpha = AngleBetweenVectorsF(from, to);
  float axis[3];
  if (alpha > kNearlyOpposite) {
    // from x to is no axis here: cross from with a vector that differs from it in one component.
    float h[3] = {from[0], from[1], from[2]};
    // Changing a component that is zero while another is not makes h point elsewhere than from:
    // (0,0,1) gives (0.5,0,1) and the axis +Y. When no component is zero, lowering the first by
    // 0.5 does the same, because the other two stay as they were.
    if (from[0] == 0.0f) {
      h[0] = 0.5f;
    } else if (from[1] == 0.0f) {
      h[1] = 0.5f;
    } else if (from[2] == 0.0f) {
      h[2] = 0.5f;
    } else {
      h[0] = from[0] - 0.5f;
    }
    Normalize(h);
    Cross(from, h, axis);
  } else if (alpha > 1e-5f) {
    Cross(from, to, axis);
  } else {
    return alpha;
  }
  Normalize(axis);
  if (t) t->RotateWXYZ(static_cast<double>(alpha * kDegrees), axis[0], axis[1], axis[2]);
  return 0.0;
}

int ClampI(const int* value, const int* low, const int* high) {
  return std::max(*low, std::min(*high, *value));
}
float ClampF(const float* value, const float* low, const float* high) {
  return ClampT(*value, *low, *high);
}
double ClampD(const double* value, const double* low, const double* high) {
  return ClampT(*value, *low, *high);
}

bool PointsCoincideF(const float a[3], const float b[3]) {
  float d[3];
  Sub(a, b, d);
  return Dot(d, d) < xMeshEpsilon::Float;
}

// t receives the unclamped parameter, while the closest point is clamped. For a (0,0,0), b
// (2,0,0), p (5,1,0): num is 10, den 4, t 2.5, the closest point is b and the result 3*3 + 1 = 10.
float PointSegmentDistance2F(const float p[3], const float a[3], const float b[3], float* t,
                             float closest[3]) {
  float d[3], pa[3];
  Sub(b, a, d);
  Sub(p, a, pa);
  const float num = Dot(d, pa);
  const float den = Dot(d, d);
  const float tolerance = std::fabs(1e-5f * num);
  // Starting at a covers two cases without further code: a segment too short to divide by, and a
  // parameter below 0.
  float c[3] = {a[0], a[1], a[2]};
  if (!((-tolerance < den && den < tolerance) || den <= 0.f)) {
    const float tt = num / den;
    if (t) {
      *t = tt;
    }
    if (tt > 1.f) {
      c[0] = b[0];
      c[1] = b[1];
      c[2] = b[2];
    } else if (tt >= 0.f) {
      for (int k = 0; k < 3; ++k) {
        c[k] = a[k] + tt * d[k];
      }
    }
  }
  if (closest) {
    closest[0] = c[0];
    closest[1] = c[1];
    closest[2] = c[2];
  }
  float pc[3];
  Sub(c, p, pc);
  return Dot(pc, pc);
}

float PointSegmentDistance2ClampedF(const float p[3], const float a[3], const float b[3]) {
  float d[3], pa[3];
  Sub(b, a, d);
  Sub(p, a, pa);
  const float t = Dot(pa, d) / Dot(d, d);
  float r[3];
  if (t < 0.f) {
    Sub(p, a, r);
  } else if (t > 1.f) {
    // NaN fails both range tests, so it is looked for after them and handed back before it can
    // reach the interpolation.
    Sub(p, b, r);
  } else if (std::isnan(t)) {
    return t;
  } else {
    for (int k = 0; k < 3; ++k) {
      r[k] = a[k] + t * d[k] - p[k];
    }
  }
  return Dot(r, r);
}

float PolygonDistance2F(int count, const float* polygon, const float p[3]) {
  float best = FLT_MAX;
  for (int i = 0; i < count; ++i) {
    // Every edge runs from the previous point to point i, so i = 0 takes the closing edge from the
    // last point.
    const float* a = polygon + 3 * ((i + count - 1) % count);
    const float* b = polygon + 3 * i;
    best = std::min(best, PointSegmentDistance2F(p, a, b, nullptr, nullptr));
  }
  return best;
}

// Solves for the two line parameters without clamping them; s and t must not be null. With p0
// (0,0,0), p1 (1,0,0), q0 (2,-1,3), q1 (2,1,3), D is 4, s is 2 and t 0.5, so the points are
// (2,0,0), beyond p1, and (2,0,3), with squared distance 9.
float SegmentSegmentClosestPoints(const float p0[3], const float p1[3], const float q0[3],
                                  const float q1[3], float c0[3], float c1[3], float* s, float* t) {
  float u[3], v[3], w[3];
  Sub(p1, p0, u);
  Sub(q1, q0, v);
  Sub(p0, q0, w);
  const float a = Dot(u, u), b = Dot(u, v), c = Dot(v, v), d = Dot(u, w), e = Dot(v, w);
  const float D = a * c - b * b;
  float sc, tc;
  // D approaches zero as the lines become parallel, where no pair is unique: the first point is
  // pinned at p0 and the larger of b and c is the divisor for the other.
  if (D < 1e-6f) {
    sc = 0.f;
    tc = b > c ? d / b : e / c;
  } else {
    sc = (b * e - c * d) / D;
    tc = (a * e - b * d) / D;
  }
  for (int k = 0; k < 3; ++k) {
    c0[k] = p0[k] + sc * u[k];
    c1[k] = q0[k] + tc * v[k];
  }
  *s = sc;
  *t = tc;
  float r[3];
  Sub(c0, c1, r);
  return Dot(r, r);
}

float LineLineDistance2(const float p0[3], const float dir0[3], const float q0[3],
                        const float dir1[3], float c0[3]) {
  const float p1[3] = {p0[0] + dir0[0], p0[1] + dir0[1], p0[2] + dir0[2]};
  const float q1[3] = {q0[0] + dir1[0], q0[1] + dir1[1], q0[2] + dir1[2]};
  float c1[3], s, t;
  return SegmentSegmentClosestPoints(p0, p1, q0, q1, c0, c1, &s, &t);
}

bool PointInPolygonXY(int count, const float* polygon, const float p[3]) {
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const float xi = polygon[3 * i], yi = polygon[3 * i + 1];
    const float xj = polygon[3 * j], yj = polygon[3 * j + 1];
    // Counts edges crossed by a ray towards +x. The half-open test on y counts a corner at the
    // height of p for one of two edges passing through it, and skips horizontal edges, so yj - yi
    // is not zero in the division.
    if ((p[1] < yi) != (p[1] < yj) && p[0] < (xj - xi) * (p[1] - yi) / (yj - yi) + xi) {
      inside = !inside;
    }
  }
  return inside;
}

bool PointInBoundsF(const float bounds[6], const float p[3]) {
  for (int k = 0; k < 3; ++k) {
    // Written as a negated "inside" so that a NaN coordinate counts as outside.
    if (!(p[k] >= bounds[2 * k] && p[k] <= bounds[2 * k + 1])) {
      return false;
    }
  }
  return true;
}

bool ClipLineToViewRect(const double a[2], const double b[2], const int rect[4], double e0[2],
                        double e1[2]) {
  const double left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  if (std::fabs(dx) < 1e-5 && std::fabs(dy) < 1e-5) {
    return false;
  }
  if (std::fabs(dx) < 1e-5) {
    e0[0] = a[0], e0[1] = top, e1[0] = a[0], e1[1] = bottom;
    return true;
  }
  if (std::fabs(dy) < 1e-5) {
    e0[0] = left, e0[1] = a[1], e1[0] = right, e1[1] = a[1];
    return true;
  }
  const double k = dy / dx, q = a[1] - a[0] * k;
  double hits[4][2];
  int n = 0;
  auto add = [&](double x, double y) {
    if (n < 4) {
      hits[n][0] = x;
      hits[n][1] = y;
    }
    ++n;
  };
  // The slanted line is cut with all four sides in the order left, top, right, bottom, which is
  // also the order of e0 and e1, whatever the direction from a to b. For rect (0,0,10,10) and y =
  // 0.5x + 2 the hits are (0,2) and (10,7). The strict comparisons need left < right and top <
  // bottom, and count a corner for neither side.
  double y = k * left + q;
  if (top < y && y < bottom) add(left, y);
  double x = (top - q) / k;
  if (left < x && x < right) add(x, top);
  y = k * right + q;
  if (top < y && y < bottom) add(right, y);
  x = (bottom - q) / k;
  if (left < x && x < right) add(x, bottom);
  if (n != 2) {
    return false;
  }
  e0[0] = hits[0][0], e0[1] = hits[0][1], e1[0] = hits[1][0], e1[1] = hits[1][1];
  return true;
}

bool CircumcircleF(const float a[3], const float b[3], const float c[3], float* radius,
                   float centre[3]) {
  return CircumcircleT(a, b, c, radius, centre, xMeshEpsilon::Float);
}
bool Circumcircle(const double a[3], const double b[3], const double c[3], double* radius,
                  double centre[3]) {
  return CircumcircleT(a, b, c, radius, centre, xMeshEpsilon::Double);
}

float TriangleNormalF(const float p0[3], const float p1[3], const float p2[3], float normal[3]) {
  return TriangleNormalT(p0, p1, p2, normal);
}
double TriangleNormal(const double p0[3], const double p1[3], const double p2[3],
                      double normal[3]) {
  return TriangleNormalT(p0, p1, p2, normal);
}

void ProjectPointOnPlaneF(const float p[3], const float origin[3], const float normal[3],
                          float out[3]) {
  ProjectT(p, origin, normal, out);
}
void ProjectPointToPlane(const double p[3], const double origin[3], const double normal[3],
                         double out[3]) {
  ProjectT(p, origin, normal, out);
}

void MirrorPointAcrossPlaneF(const float p[3], const float origin[3], const float normal[3],
                             float out[3], float offset, float scale) {
  MirrorT(p, origin, normal, out, offset, scale);
}
void MirrorPointAcrossPlane(const double p[3], const double origin[3], const double normal[3],
                            double out[3], double offset, double scale) {
  MirrorT(p, origin, normal, out, offset, scale);
}

// Neither vector needs unit length, since their lengths cancel out of t * direction. The direction
// must not be parallel to the plane: the divisor would be zero and the result not finite.
void IntersectLineWithPlane(const double normal[3], const double planePoint[3],
                            const double linePoint[3], const double direction[3], double out[3]) {
  double d[3];
  Sub(planePoint, linePoint, d);
  const double t = Dot(d, normal) / Dot(normal, direction);
  for (int k = 0; k < 3; ++k) {
    out[k] = linePoint[k] + t * direction[k];
  }
}

void ToPlaneFrame(const double origin[3], const double normal[3], const double p[3],
                  double out[3]) {
  double v[3];
  Sub(p, origin, v);
  const double nl = Norm(normal);
  const double rxy = std::hypot(normal[0], normal[1]);
  if (rxy == 0.0 || nl == 0.0) {
    const double s = nl == 0.0 ? 0.0 : normal[2] / nl;
    for (int k = 0; k < 3; ++k) {
      out[k] = s * v[k];
    }
    return;
  }
  // Rodrigues' rotation about normal x Z, with cosine and sine read straight from the components
  // of the normal. For normal (1,0,0) the axis is (0,-1,0), c is 0 and s is 1, so v = (1,0,0)
  // lands on (0,0,1).
  const double axis[3] = {normal[1] / rxy, -normal[0] / rxy, 0.0};
  const double c = normal[2] / nl, s = rxy / nl;
  double kxv[3];
  Cross(axis, v, kxv);
  const double kv = Dot(axis, v);
  for (int k = 0; k < 3; ++k) {
    out[k] = v[k] * c + kxv[k] * s + axis[k] * kv * (1.0 - c);
  }
}

bool BarycentricInTriangle2D(const double p[2], const double a[2], const double b[2],
                             const double c[2], double* wa, double* wb, double* wc) {
  auto cross = [p](const double* u, const double* v) {
    return (u[0] - p[0]) * (v[1] - p[1]) - (u[1] - p[1]) * (v[0] - p[0]);
  };
  // Signed double areas of p with each side. For a (0,0), b (1,0), c (0,1) and p (0.25,0.25) they
  // are -0.5, -0.25 and -0.25; dividing by their sum -1 gives 0.5, 0.25 and 0.25, so either
  // winding yields positive weights.
  double la = cross(c, b), lb = cross(a, c), lc = cross(b, a);
  // The tie of a side depends on its direction alone: positive when it runs down in y, or level
  // towards +x. Two neighbours of equal winding run along their shared side in opposite
  // directions, so a point on it gets opposite signs and one of them takes it. All three ties must
  // follow this convention.
  int tieA = Tie(b[1], c[1]);
  if (tieA == 0) {
    tieA = Tie(c[0], b[0]);
  }
  if (la == 0 && tieA == 0) {
    return false;
  }
  int tieB = Tie(c[1], a[1]);
  if (tieB == 0) {
    tieB = -Tie(c[0], a[0]);
  }
  int tieC = -Tie(b[1], a[1]);
  if (tieC == 0) {
    tieC = -Tie(a[0], b[0]);
  }
  const int sa = SignOr(la, tieA), sb = SignOr(lb, tieB), sc = SignOr(lc, tieC);
  if (sa != sb || sb != sc) {
    return false;
  }
  const double sum = la + lb + lc;
  *wa = la / sum;
  *wb = lb / sum;
  *wc = lc / sum;
  return true;
}

// Near the centre the point is lifted onto the unit sphere, further out onto the hyperbola z =
// -0.5/r; both give the same z at r2 = 0.5, so a drag has no jump. The outer branch then shortens
// x and y to make v a unit vector: (1,0) becomes (0.866, 0, -0.5).
double ProjectToTrackballSphere(double v[3]) {
  const double r2 = v[0] * v[0] + v[1] * v[1];
  if (r2 <= 0.5) {
    v[2] = -std::sqrt(1.0 - r2);
    return v[2];
  }
  const double r = std::sqrt(r2);
  v[2] = -0.5 / r;
  const double length = std::sqrt(1.0 - v[2] * v[2]);
  v[0] = v[0] / r * length;
  v[1] = v[1] / r * length;
  return length;
}

// Bends the line y = x while keeping 0 and, for k other than 1, both ends at -1 and 1. k = 0
// changes nothing; at x = 0.5, k = 0.5 gives 0.25 and k = -0.5 gives 0.75. For x in [-1, 1] and
// |k| < 1 the divisor stays positive.
float TunableSigmoid(float x, float k) {
  return (x - x * k) / (k - 2.f * std::fabs(x) * k + 1.f);
}

void RotateIntArray(int* array, int count, int n) {
  if (n > 1 && count >= 1 && count < n) {
    std::rotate(array, array + count, array + n);
  }
}

// Both results come from the radius raised to at least 1.5, and floors catch the fitted curves
// where they dip: an input of 1 gives radius 1.5 and margin 0.5.
void AdjustBoundingRadius(double* r, double* margin) {
  const double r0 = std::max(*r, 1.5);
  *margin = std::max(5.1007 - 33.1444 * std::log(r0) / (r0 * r0), 0.5);
  *r = std::max(r0 + 5.0269 - 69.5411 * std::log(r0) / std::pow(r0, 2.6), r0);
}
