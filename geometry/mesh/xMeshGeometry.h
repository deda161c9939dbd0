#pragma once
// Vector, line and plane geometry shared by the mesh toolkit and the CAD tools.  Plain 3-vectors
// passed by pointer, float (the precision of mesh points, suffix F) or double (transforms).  Pure
// functions: no allocation, no state, safe inside parallel loops (RotateOntoVectorF writes only
// the transform it is given).

class vtkTransform;

namespace xMeshEpsilon {
constexpr float Float = 1.1920929e-7f;
constexpr double Double = 2.220446049250313e-16;
}  // namespace xMeshEpsilon

// Length before normalising; a zero vector is left as it is and 0 returned.
double NormalizeVector3(double v[3]);
float NormalizeVectorF(float v[3]);

// atan2(|a x b|, a . b) in [0, pi]; a zero vector gives 0.
double AngleBetweenVectors(const double a[3], const double b[3]);
float AngleBetweenVectorsF(const float a[3], const float b[3]);

// Appends to t (in its own multiplication order) the rotation that turns from onto to and returns
// 0; nearly opposite vectors (within 1e-5 of pi) turn by their angle about an axis perpendicular to
// from.  Vectors within 1e-5 rad of each other (or a zero one) append nothing: the angle is
// returned instead.
double RotateOntoVectorF(const float from[3], const float to[3], vtkTransform* t);

int ClampI(const int* value, const int* low, const int* high);
float ClampF(const float* value, const float* low, const float* high);
double ClampD(const double* value, const double* low, const double* high);

// Squared distance below the float epsilon.
bool PointsCoincideF(const float a[3], const float b[3]);

// vtkLine::DistanceToLine in single precision: t is written only for a non-degenerate segment;
// closest may be null.
float PointSegmentDistance2F(const float p[3], const float a[3], const float b[3], float* t,
                             float closest[3]);
// Plain clamped segment distance; NaN when a and b coincide.
float PointSegmentDistance2ClampedF(const float p[3], const float a[3], const float b[3]);
// Closed polygon of count points; count <= 0 gives FLT_MAX.
float PolygonDistance2F(int count, const float* polygon, const float p[3]);

// Closest points of the infinite lines through p0, p1 and q0, q1; squared distance.
float SegmentSegmentClosestPoints(const float p0[3], const float p1[3], const float q0[3],
                                  const float q1[3], float c0[3], float c1[3], float* s, float* t);
float LineLineDistance2(const float p0[3], const float dir0[3], const float q0[3],
                        const float dir1[3], float c0[3]);

// Even-odd rule on x and y; z is ignored.
bool PointInPolygonXY(int count, const float* polygon, const float p[3]);
// bounds: xmin, xmax, ymin, ymax, zmin, zmax, inclusive.
bool PointInBoundsF(const float bounds[6], const float p[3]);

// Clips the infinite line through a and b to rect (left, top, right, bottom); false when it
// misses or passes exactly through a corner.
bool ClipLineToViewRect(const double a[2], const double b[2], const int rect[4], double e0[2],
                        double e1[2]);

// False for collinear points.
bool CircumcircleF(const float a[3], const float b[3], const float c[3], float* radius,
                   float centre[3]);
bool Circumcircle(const double a[3], const double b[3], const double c[3], double* radius,
                  double centre[3]);

// (p2 - p1) x (p0 - p1), normalised unless zero; returns twice the area.
float TriangleNormalF(const float p0[3], const float p1[3], const float p2[3], float normal[3]);
double TriangleNormal(const double p0[3], const double p1[3], const double p2[3],
                      double normal[3]);

// normal must be unit length.
void ProjectPointOnPlaneF(const float p[3], const float origin[3], const float normal[3],
                          float out[3]);
void ProjectPointToPlane(const double p[3], const double origin[3], const double normal[3],
                         double out[3]);

// Offset 0 and scale 1 give the mirror image; out may alias p.
void MirrorPointAcrossPlaneF(const float p[3], const float origin[3], const float normal[3],
                             float out[3], float offset, float scale);
void MirrorPointAcrossPlane(const double p[3], const double origin[3], const double normal[3],
                            double out[3], double offset, double scale);

void IntersectLineWithPlane(const double normal[3], const double planePoint[3],
                            const double linePoint[3], const double direction[3], double out[3]);
// R (p - origin), R turning normal onto +Z.
void ToPlaneFrame(const double origin[3], const double normal[3], const double p[3],
                  double out[3]);

// Barycentric weights of p in (a, b, c) with tie-breaks that give a point on a shared edge to
// exactly one of the two triangles; false outside or for a degenerate triangle.
bool BarycentricInTriangle2D(const double p[2], const double a[2], const double b[2],
                             const double c[2], double* wa, double* wb, double* wc);

double ProjectToTrackballSphere(double v[3]);
float TunableSigmoid(float x, float k);
// Rotates array left by count (1 <= count < n, n > 1); otherwise unchanged.
void RotateIntArray(int* array, int count, int n);
void AdjustBoundingRadius(double* r, double* margin);
