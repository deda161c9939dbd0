#pragma once
// Small vector maths on caller-owned points, used by every planner subsystem.
//
// A point (or vector) is three doubles x, y, z passed by address; a 2D point is two doubles x, y
// (widget pixels where the 2D tests use it).  Outputs are written through an address.  Where a
// target is optional, a null target puts the result into the first argument.  Targets may alias
// the inputs.  The functions keep no state; their tolerances are fixed and listed with each one.
//
// Problems are reported through the message boxes of MessageBoxes.h and the message sink, never
// by throwing.  Plane, intersection and rotation helpers live in PlaneFunctions.h, Geometry2D.h
// and RotationFunctions.h.

#include <QString>

class QPoint;

namespace vl {
// The value of pi used by every angle conversion of the planner.  Stored projects and the angles
// the users read were made with it, so it is kept at this precision on purpose.
constexpr double kPi = 3.141592654;
constexpr double kHalfPi = 1.570796327;
}  // namespace vl

// ---- Vector arithmetic and norms -----------------------------------------------------------

// target = source.
void PointCopy(const double* source, double* target);
// target = source; a null source makes the target (0, 0, 0) and shows
// "Error::SetPoint(X == NULL)." with ShowErrorMessage.
void SetPoint(const double* source, double* target);
// target = source, or -source when the source's z is negative (a direction pointing "up").
void PointCopyUpward(const double* source, double* target);
// target = a + b; with a null target the sum replaces a.  The overloads on a const first
// argument need a target (a null one writes nothing).
void PointAdd(double* a, const double* b, double* target = nullptr);
void PointAdd(const double* a, const double* b, double* target);
// target = a - b; with a null target the difference replaces a.
void PointSub(double* a, const double* b, double* target = nullptr);
void PointSub(const double* a, const double* b, double* target);
// target = s v; with a null target the product replaces v.
void PointScale(double* v, double s, double* target = nullptr);
void PointScale(const double* v, double s, double* target);
// b = a + t (b - a).
void PointLerp(const double* a, double* b, double t);

double Dot(const double* a, const double* b);
double Dot2(const double* a, const double* b);
// |a.x b.x| + |a.y b.y| + |a.z b.z|.
double AbsDot(const double* a, const double* b);
// target = a x b, divided by its length when that length exceeds 1e-5 (else left as it is).
void CrossNormalized(const double* a, const double* b, double* target);

double Norm(const double* v);
double Norm2(const double* v);
double Distance(const double* a, const double* b);
double Distance2(const double* a, const double* b);
// Divides v by its length; below 1e-6 shows "Normalize: zero vector!" and leaves v unchanged.
void Normalize(double* v);
// Divides the 2D v by its length when that exceeds 1e-6; else shows
// "Normalize2: Vector norm too small!" and leaves v unchanged.
void Normalize2(double* v);

// target = (x, y) of the integer point as doubles.
void QPointToDoubles(const QPoint& p, double* target);
// The largest of |x|, |y|, |z| and its index 0, 1, 2 (ties: the lower index). index may be null.
double MaxAbsComponent(const double* v, int* index);
// The smallest of |x|, |y|, |z| and its index (ties: the lower index). index may be null.
double MinAbsComponent(const double* v, int* index);

// ---- Comparisons, rounding and conversions --------------------------------------------------

// True unless |a - b| > 1e-6.
bool NearlyEqual(double a, double b);
// True unless some component differs by more than 1e-6.
bool PointsEqual(const double* a, const double* b);
// True when |(p - q) . n| < 1e-6 (p on the plane through q with normal n).
bool PointOnPlane(const double* p, const double* q, const double* n);
// 1 for x > 0, -1 for x < 0, 0 for zero (also -0.0), -2 when x is not a number.
int Sign(double x);
// With f = floor(x), r = x - f: f for r < 0.3, f + 0.5 for r < 0.8, else f + 1.
double RoundToHalf(double x);
// floor(x + 1e-6) as an integer (saturated at the int range; 0 for a value that is not a number).
int FloorEps(double x);
double RadToDeg(double x);
double DegToRad(double x);
// x with 10 decimals in fixed notation and a decimal comma: 2.5 gives "2,5000000000".
QString FormatDecimalComma(double x);

// ---- Angles (radians unless said otherwise) -------------------------------------------------

// acos of a . b for unit vectors, the dot product clamped into [-1, 1]; 0 to pi.
double VectorAngle(const double* a, const double* b);
// VectorAngle(a, b), negated when (a x b) . r < 0.
double SignedVectorAngle(const double* a, const double* b, const double* r);
// The signed acute angle (-pi/2 to pi/2) between the lines p1-p3 and p2-p3, its sign taken from
// the component of u x w (u = p3 - p1, w = p3 - p2) along the largest component of r.  0 when a
// line is degenerate or the lines are parallel.
double GetAngle(const double* p1, const double* p2, const double* p3, const double* r);
// In degrees, -180 to 180: the direction of b - o minus that of a - o, y measured upwards.
double AngleBetween2D(const double* o, const double* a, const double* b);
// Flips exactly one of two normals so that they face each other consistently: -1 when na was
// negated, 1 when nb was, 0 (with an information box "NOrm(rot) < _EPS") when na is nearly
// parallel to the y axis.
int OrientNormalPair(double* na, double* nb);
