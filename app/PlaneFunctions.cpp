/*
 * Computes projections, bases and intersections from dot and cross products of three-component
 * arrays. IntersectPlaneSegment serves the quad and polyline searches, and PlanesIntersectionLine
 * supplies the line that LineSphereIntersection cuts. Intersection callers must test the return
 * code before using an output, since some paths leave it unwritten. The projections build their
 * result in locals and copy it last, so a target may share memory with an input.
 */
#include "PlaneFunctions.h"

#include <cmath>

#include "VectorFunctions.h"

namespace {

// Scales v by 1/|v| when |v| exceeds 1e-5; shorter vectors stay as they are (no message).
void NormalizeIfLonger(double* v) {
  const double len = Norm(v);
  if (len > 1e-5) PointScale(v, 1.0 / len);
}

// The sign code of a point off the plane: -1 when o > 0 (opposite the normal), 1 when o < 0,
// 2 when o is not a number.
int SideCode(double o) {
  // o is n . (q - a), the negated signed distance of a. With n = (0, 0, 1), q the origin and a at
  // z = -2, o is 2 and the code is -1.
  if (o > 0.0) return -1;
  if (o < 0.0) return 1;
  // The caller has already handled |o| < 1e-6, so a zero does not get this far.
  return 2;
}

}  // namespace

double SignedPlaneDistance(const double* q, const double* n, const double* p) {
  double d[3];
  PointSub(p, q, d);
  return Dot(d, n);
}

void ProjectPointOnPlane(const double* p, double* target, const double* n, const double* q) {
  const double d = Dot(n, p) - Dot(n, q);
  const double r[3] = {p[0] - d * n[0], p[1] - d * n[1], p[2] - d * n[2]};
  PointCopy(r, target);
}

void ProjectVectorOnPlane(const double* v, double* target, const double* /*q*/, const double* n) {
  const double d = Dot(n, v);
  // With the factor 100 the threshold of 1e-5 is met by projections longer than 1e-7; a shorter
  // one is returned scaled but not normalised.
  double r[3] = {100.0 * (v[0] - d * n[0]), 100.0 * (v[1] - d * n[1]), 100.0 * (v[2] - d * n[2])};
  NormalizeIfLonger(r);
  PointCopy(r, target);
}

void ProjectDirectionOnPlane(const double* /*p*/, const double* e, const double* n,
                             const double* /*q*/, double* target) {
  // A direction with e[2] = 0 is reversed as well: e = (1, 0, 0) on the plane z = 0 gives (-1, 0,
  // 0).
  const double s = e[2] < 0.0 ? 1.0 : -1.0;
  const double d = Dot(n, e);
  double r[3] = {100.0 * s * (e[0] - d * n[0]), 100.0 * s * (e[1] - d * n[1]),
                 100.0 * s * (e[2] - d * n[2])};
  NormalizeIfLonger(r);
  PointCopy(r, target);
}

void ProjectBoxOnLine(const double* d, const double* p0, const double* extent, double* nearTarget,
                      double* farTarget) {
  double tNear = 0.0, tFar = 0.0;
  for (int i = 0; i < 3; ++i) {
    // Choosing 0 or the extent by the sign of d[i] finds the extremes over all eight corners
    // without visiting them. For d = (0.6, -0.8, 0) and extent (10, 5, 2), tNear is -4 and tFar is
    // 6.
    tNear += d[i] * (d[i] >= 0.0 ? 0.0 : extent[i]);
    tFar += d[i] * (d[i] >= 0.0 ? extent[i] : 0.0);
  }
  // The sums are measured from the origin; subtracting d . p0 turns them into parameters counted
  // from p0, which holds because d is a unit vector.
  const double dp = Dot(d, p0);
  tNear -= dp;
  tFar -= dp;
  const double nearPoint[3] = {p0[0] + tNear * d[0], p0[1] + tNear * d[1], p0[2] + tNear * d[2]};
  const double farPoint[3] = {p0[0] + tFar * d[0], p0[1] + tFar * d[1], p0[2] + tFar * d[2]};
  PointCopy(nearPoint, nearTarget);
  PointCopy(farPoint, farTarget);
}

void PerpendicularBasis(const double* d, double* u, double* w) {
  // Cross with the y axis for a direction close to z, else with the z axis.
  double uu[3];
  // For a unit d with both components below 1/64, the cross product with z would be short and its
  // direction poorly determined. d = (0, 0, 1) gives u = (1, 0, 0).
  if (std::abs(d[0]) < 0.015625 && std::abs(d[1]) < 0.015625) {
    uu[0] = d[2];
    uu[1] = 0.0;
    uu[2] = -d[0];
  } else {
    uu[0] = -d[1];
    uu[1] = d[0];
    uu[2] = 0.0;
  }
  Normalize(uu);
  double ww[3];
  CrossNormalized(d, uu, ww);
  Normalize(ww);
  PointCopy(uu, u);
  PointCopy(ww, w);
}

bool SolveLinear2x2(const double* a, const double* b, const double* v, double* out) {
  // Three equations for two unknowns: with v in the plane of a and b, each nonzero minor gives the
  // same answer, and the largest one amplifies rounding least.
  const double dxy = a[0] * b[1] - b[0] * a[1];
  const double dxz = a[0] * b[2] - a[2] * b[0];
  const double dyz = a[1] * b[2] - a[2] * b[1];
  int i = 0, j = 1;
  double det = dxy;
  // On ties y/z wins over x/z, and x/z over x/y.
  if (std::abs(dyz) >= std::abs(dxz) && std::abs(dyz) >= std::abs(dxy)) {
    i = 1;
    j = 2;
    det = dyz;
  } else if (std::abs(dxz) >= std::abs(dxy)) {
    i = 0;
    j = 2;
    det = dxz;
  }
  if (det == 0.0 || std::isnan(det)) {
    out[0] = out[1] = 0.0;
    return false;
  }
  // Cramer's rule on components i and j. For a = (1, 0, 0), b = (1, 2, 0), v = (3, 4, 0): det = 2,
  // s = (6 - 4) / 2 = 1 and t = (4 - 0) / 2 = 2.
  const double s = (v[i] * b[j] - v[j] * b[i]) / det;
  const double t = (a[i] * v[j] - a[j] * v[i]) / det;
  out[0] = s;
  out[1] = t;
  return true;
}

int IntersectPlaneSegment(const double* n, const double* q, const double* a, const double* b,
                          double* out) {
  const double nq = Dot(n, q);
  const double o = nq - Dot(n, a);
  const double m = nq - Dot(n, b);
  if (std::abs(o) < 1e-6) {
    const bool inPlane = std::abs(m) < 1e-6;
    PointCopy(a, out);
    return inPlane ? 2 : 0;
  }
  if (std::abs(m) < 1e-6) {
    PointCopy(b, out);
    return 0;
  }
  double dir[3];
  PointSub(b, a, dir);
  const double len = Norm(dir);
  // Both ends are off the plane but nearly coincide, so there is no direction to divide out.
  if (len < 1e-6) {
    PointCopy(b, out);
    return SideCode(o);
  }
  PointScale(dir, 1.0 / len);
  const double w = Dot(dir, n);
  if (std::abs(w) < 1e-6) return -2;
  // Solves n . (a + t dir) = n . q. As dir is a unit vector, t is a length and is compared with
  // len, not with 1: a = (0, 0, 3), b = (0, 0, -1) and the plane z = 0 give o = -3, w = -1 and t =
  // 3 out of 4.
  const double t = o / w;
  const double x[3] = {a[0] + t * dir[0], a[1] + t * dir[1], a[2] + t * dir[2]};
  PointCopy(x, out);
  if (t >= 0.0 && t <= len) return 0;
  return SideCode(o);
}

int PlanesIntersectionLine(const double* na, const double* qa, const double* nb, const double* qb,
                           double* point, double* direction) {
  const double da = Dot(na, qa);
  const double db = Dot(nb, qb);
  const double e = Dot(na, qb);
  double dir[3];
  CrossNormalized(na, nb, dir);
  int k = 0;
  const double h = MaxAbsComponent(dir, &k);
  // The direction is written before the parallel test, so it changes even when 0 or -1 is
  // returned.
  PointCopy(dir, direction);
  if (!(h > 1e-4)) {
    // Parallel planes: they coincide when qb lies on the first one.
    return std::abs(e - da) < 0.001 ? -1 : 0;
  }
  // Put the point where the line crosses the coordinate plane x_k = 0 and solve the other two
  // coordinates from na . p = da and nb . p = db.
  const int i = k == 0 ? 1 : 0;
  const int j = k == 2 ? 1 : 2;
  // Up to sign this is component k of na x nb; picking the largest component keeps the divisor as
  // far from zero as possible. The planes x = 2 and y = 3 give k = 2, t = 1 and the point (2, 3,
  // 0).
  const double t = na[i] * nb[j] - nb[i] * na[j];
  if (!(std::abs(t) > 1e-6)) return 0;
  double p[3];
  p[k] = 0.0;
  p[i] = (nb[j] * da - na[j] * db) / t;
  p[j] = (na[i] * db - nb[i] * da) / t;
  PointCopy(p, point);
  return 1;
}

int LineSphereIntersection(const double* na, const double* qa, const double* nb, const double* qb,
                           double radius, double out[2][3]) {
  double p[3], d[3];
  const int code = PlanesIntersectionLine(na, qa, nb, qb, p, d);
  if (code != 1) return code;
  double qp[3];
  PointSub(qb, p, qp);
  const double g = Dot(d, d);
  // qp runs from p to the centre, so the equation is g t^2 - l t + h = 0 and the roots start with
  // +l. If p is the line's nearest point to the centre, at distance 3, and the radius is 5, then l
  // = 0, h = -16, disc = 64 and t = 4 or -4.
  const double l = 2.0 * Dot(qp, d);
  const double h = Dot(qp, qp) - radius * radius;
  if (!(std::abs(g) > 1e-6)) return 0;  // no usable direction: no intersection to report
  const double disc = l * l - 4.0 * g * h;
  // A tangent line has disc = 0 and gives the same point twice.
  if (!(disc >= 0.0)) return 0;
  const double s = std::sqrt(disc);
  const double t1 = (l + s) / (2.0 * g);
  const double t2 = (l - s) / (2.0 * g);
  for (int i = 0; i < 3; ++i) {
    out[0][i] = p[i] + t1 * d[i];
    out[1][i] = p[i] + t2 * d[i];
  }
  return 1;
}

bool PointInRectangle(const double* c0, const double* c1, const double* c3, const double* p) {
  double e1[3], e2[3], r[3];
  PointSub(c1, c0, e1);
  PointSub(c3, c0, e2);
  const double l1 = Norm(e1), l2 = Norm(e2);
  if (l1 < 1e-6 || l2 < 1e-6) return false;
  PointScale(e1, 1.0 / l1);
  PointScale(e2, 1.0 / l2);
  PointSub(p, c0, r);
  // u and v are lengths along the edges; the offset of p from the rectangle's plane is ignored, so
  // callers pass a point already on it. Points on the border count as inside.
  const double u = Dot(r, e1);
  const double v = Dot(r, e2);
  return u >= 0.0 && u <= l1 && v >= 0.0 && v <= l2;
}

int RectangleRectangleIntersection(const double a[4][3], const double b[4][3], double* out1,
                                   double* out2) {
  const auto normal = [](const double q[4][3], double* n) {
    double e1[3], e2[3];
    PointSub(q[1], q[0], e1);
    PointSub(q[3], q[0], e2);
    CrossNormalized(e1, e2, n);
    Normalize(n);
  };
  double na[3], nb[3];
  normal(a, na);
  normal(b, nb);

  double found[2][3];
  int count = 0;
  // The edges of one quad against the plane of the other; a crossing counts when it lies in the
  // other quad.
  const auto collect = [&](const double edges[4][3], const double* n, const double other[4][3]) {
    // count is shared by both collect calls, so the search ends at two crossings and found cannot
    // overflow.
    for (int e = 0; e < 4 && count < 2; ++e) {
      double x[3];
      // An edge lying in the other plane (code 2) is skipped like a miss, so coplanar quads give
      // 0.
      if (IntersectPlaneSegment(n, other[0], edges[e], edges[(e + 1) % 4], x) != 0) continue;
      if (PointInRectangle(other[0], other[1], other[3], x)) PointCopy(x, found[count++]);
    }
  };
  collect(b, na, a);
  collect(a, nb, b);
  if (count != 2) return 0;
  PointCopy(found[0], out1);
  PointCopy(found[1], out2);
  return 1;
}

int NearestPolylineCrossing(const double* a, const double* q, const double (*points)[3], int n,
                            double* out) {
  if (!points || n <= 0) return -1;
  double best = Distance(points[0], q);
  int result = 0;
  PointCopy(points[0], out);
  // Each step looks at the chord over three consecutive points; with fewer than three the answer
  // stays P[0].
  for (int i = 0; i + 2 < n; ++i) {
    double c[3];
    PointSub(points[i + 2], points[i], c);
    PointScale(c, 100.0);
    // The chord projected onto the plane perpendicular to the view direction.
    const double ac = Dot(a, c);
    // Removing the part along the unit vector a makes the cutting plane contain the view
    // direction, so depth along a does not matter. If m comes out as zero, IntersectPlaneSegment
    // answers 2 and the chord is skipped.
    double m[3] = {c[0] - ac * a[0], c[1] - ac * a[1], c[2] - ac * a[2]};
    const double lm = Norm(m);
    if (lm > 1e-5) PointScale(m, 1.0 / lm);
    double x[3];
    if (IntersectPlaneSegment(m, q, points[i], points[i + 2], x) != 0) continue;
    const double dx = Distance(x, q);
    if (!(dx < best)) continue;
    // The strict comparison below keeps i + 2 on a tie, and prefers i to i + 1.
    int k = i + 2;
    double dk = Distance(points[i + 2], x);
    for (int candidate : {i, i + 1}) {
      const double dc = Distance(points[candidate], x);
      if (dc < dk) {
        dk = dc;
        k = candidate;
      }
    }
    PointCopy(points[k], out);
    result = k;
    // best holds the distance of the crossing, not of the chosen point, so later chords are
    // compared by their crossings.
    best = dx;
  }
  return result;
}
