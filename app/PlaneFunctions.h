#pragma once
// Planes, projections, bases and intersections on caller-owned points (three doubles each).
//
// A plane is a unit normal n and a point q on it.  Results are written through addresses; every
// function reads all its inputs before it writes, so a target may alias an input.  The fixed
// tolerances (1e-6 for "on the plane" and zero lengths, 1e-5 before normalising) are part of the
// contract: the planner's picking and cutting rely on them.

// (p - q) . n: positive on the side the normal points to.
double SignedPlaneDistance(const double* q, const double* n, const double* p);
// target = p - (n . p - n . q) n, the orthogonal projection of p onto the plane.
void ProjectPointOnPlane(const double* p, double* target, const double* n, const double* q);
// target = 100 (v - (n . v) n), normalised when its length exceeds 1e-5.  q is not used.
void ProjectVectorOnPlane(const double* v, double* target, const double* q, const double* n);
// The direction e, first turned to point towards negative z, projected onto the plane and
// normalised when longer than 1e-5 (scaled by 100 before, so a tiny projection stays tiny).
// p and q are not used.
void ProjectDirectionOnPlane(const double* p, const double* e, const double* n, const double* q,
                             double* target);
// The span of the box from (0, 0, 0) to the extent along the line p0 + t d (d a unit vector):
// nearTarget and farTarget are the points of the line at the projections of the box corners
// nearest to and farthest from the direction.
void ProjectBoxOnLine(const double* d, const double* p0, const double* extent, double* nearTarget,
                      double* farTarget);
// Two unit vectors u and w perpendicular to d (and to each other).  A zero d shows the
// "Normalize: zero vector!" warning and gives zero vectors.
void PerpendicularBasis(const double* d, double* u, double* w);
// Coefficients out[0] = s, out[1] = t with s a + t b = v, v in the plane of a and b, solved on the
// pair of components with the largest 2x2 minor.  Returns false (and zeros) when a and b are
// parallel or zero, so that no coefficient is made up.
bool SolveLinear2x2(const double* a, const double* b, const double* v, double* out);

// Where the segment a-b meets the plane (n, q):
//   0 the segment crosses or touches it, out = the crossing (out = a or b when that end is on it);
//   2 the segment lies in the plane, out = a;
//  -1 / 1 the crossing of the segment's line lies outside the segment, out = that crossing
//         (-1: a lies on the side opposite to n; 1: on the side of n); for a segment shorter
//         than 1e-6 out = b;
//  -2 the segment is parallel to the plane and off it; out is not written.
int IntersectPlaneSegment(const double* n, const double* q, const double* a, const double* b,
                          double* out);
// The common line of the planes (na, qa) and (nb, qb): 1 with a point on it and its unit
// direction; 0 when the planes are parallel and apart (or no point could be solved); -1 when they
// coincide (parallel, qb within 0.001 of the first plane).  The point is written only on 1.
int PlanesIntersectionLine(const double* na, const double* qa, const double* nb, const double* qb,
                           double* point, double* direction);
// The common line of the two planes cut with the sphere of radius R about qb: 1 with the two
// points in out[0] and out[1]; 0 when there is no line or it misses the sphere; -1 when the
// planes coincide.
int LineSphereIntersection(const double* na, const double* qa, const double* nb, const double* qb,
                           double radius, double out[2][3]);
// True when p projects into both edges c0-c1 and c0-c3 of a rectangle (exact for rectangles).
bool PointInRectangle(const double* c0, const double* c1, const double* c3, const double* p);
// The segment along which the planar quads A and B (corners in order) cross: 1 with its two end
// points, else 0.
int RectangleRectangleIntersection(const double a[4][3], const double b[4][3], double* out1,
                                   double* out2);
// The index of the polyline point nearest to where the polyline P (n points) crosses the plane
// through q whose normal is the local chord direction seen along a (the view direction); that
// point goes to out.  0 and P[0] when no crossing is nearer to q than P[0]; -1 when P is null or
// n is not positive.
int NearestPolylineCrossing(const double* a, const double* q, const double (*points)[3], int n,
                            double* out);
