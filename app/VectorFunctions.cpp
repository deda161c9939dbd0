/*
 * Does vector arithmetic, comparisons and angle measurement on bare arrays of three doubles, or
 * two where the name ends in 2. Results are built so that the target may be the same array as an
 * input. Small thresholds catch degenerate input, which then yields zero, an unchanged vector or a
 * message box, depending on the function. VectorAngle, SignedVectorAngle and GetAngle return
 * radians, AngleBetween2D degrees.
 */
#include "VectorFunctions.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPoint>
#include <climits>
#include <cmath>

#include "MessageBoxes.h"
#include "MessageSink.h"

namespace {

// The normalisation warnings use a warning-style box titled "Information"; they report a
// caller's degenerate input and the caller carries on with the vector unchanged.
void ShowNormalizeWarning(const char* text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, QCoreApplication::translate("Messages", "Information"),
                    QCoreApplication::translate("Messages", text));
}

}  // namespace

// ---- Vector arithmetic and norms -----------------------------------------------------------

void PointCopy(const double* source, double* target) {
  const double x = source[0], y = source[1], z = source[2];
  target[0] = x;
  target[1] = y;
  target[2] = z;
}

void SetPoint(const double* source, double* target) {
  if (!source) {
    // A null source still clears the target before the error is shown, so the caller never goes on
    // with stale coordinates. A null target alone is ignored silently.
    if (target) target[0] = target[1] = target[2] = 0.0;
    ShowErrorMessage(QStringLiteral("Error::SetPoint(X == NULL)."));
    return;
  }
  if (target) PointCopy(source, target);
}

void PointCopyUpward(const double* source, double* target) {
  // Negates the whole vector when z is negative, keeping its line but not its direction: (1, 2,
  // -3) becomes (-1, -2, 3). With z = 0 it stays as it is.
  const double s = source[2] < 0.0 ? -1.0 : 1.0;
  const double x = source[0], y = source[1], z = source[2];
  target[0] = s * x;
  target[1] = s * y;
  target[2] = s * z;
}

void PointAdd(const double* a, const double* b, double* target) {
  if (!target) return;
  const double x = a[0] + b[0], y = a[1] + b[1], z = a[2] + b[2];
  target[0] = x;
  target[1] = y;
  target[2] = z;
}

void PointAdd(double* a, const double* b, double* target) {
  // The cast selects the const overload; without it this function would call itself endlessly. A
  // null target means the result goes back into a.
  PointAdd(static_cast<const double*>(a), b, target ? target : a);
}

void PointSub(const double* a, const double* b, double* target) {
  if (!target) return;
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  target[0] = x;
  target[1] = y;
  target[2] = z;
}

void PointSub(double* a, const double* b, double* target) {
  PointSub(static_cast<const double*>(a), b, target ? target : a);
}

void PointScale(const double* v, double s, double* target) {
  if (!target) return;
  target[0] = s * v[0];
  target[1] = s * v[1];
  target[2] = s * v[2];
}

void PointScale(double* v, double s, double* target) {
  PointScale(static_cast<const double*>(v), s, target ? target : v);
}

void PointLerp(const double* a, double* b, double t) {
  // b is both the end point and the result: t = 0 turns it into a, t = 1 keeps it. With a = 0, b =
  // 10 and t = 0.25 a component becomes 2.5.
  for (int i = 0; i < 3; ++i) b[i] = a[i] + t * (b[i] - a[i]);
}

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double Dot2(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1]; }

double AbsDot(const double* a, const double* b) {
  // Terms cannot cancel here: (1, -1, 0) and (1, 1, 0) give 2, where Dot gives 0.
  return std::abs(a[0] * b[0]) + std::abs(a[1] * b[1]) + std::abs(a[2] * b[2]);
}

void CrossNormalized(const double* a, const double* b, double* target) {
  double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double len = Norm(c);
  // Nearly parallel or very short inputs leave too small a product to divide by. The raw product
  // is then returned, so the target is not always of unit length.
  if (len > 1e-5) {
    for (double& v : c) v /= len;
  }
  PointCopy(c, target);
}

double Norm(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

double Norm2(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1]); }

double Distance(const double* a, const double* b) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return Norm(d);
}

double Distance2(const double* a, const double* b) {
  const double d[2] = {a[0] - b[0], a[1] - b[1]};
  return Norm2(d);
}

void Normalize(double* v) {
  const double len = Norm(v);
  if (len < 1e-6) {
    ShowNormalizeWarning(QT_TRANSLATE_NOOP("Messages", "Normalize: zero vector!"));
    return;
  }
  v[0] /= len;
  v[1] /= len;
  v[2] /= len;
}

void Normalize2(double* v) {
  const double len = Norm2(v);
  if (len > 1e-6) {
    v[0] /= len;
    v[1] /= len;
    return;
  }
  ShowNormalizeWarning(QT_TRANSLATE_NOOP("Messages", "Normalize2: Vector norm too small!"));
}

void QPointToDoubles(const QPoint& p, double* target) {
  target[0] = p.x();
  target[1] = p.y();
}

double MaxAbsComponent(const double* v, int* index) {
  int k = 0;
  for (int i = 1; i < 3; ++i) {
    // The strict comparison keeps the lowest index on a tie: (-5, 5, 2) gives index 0 and the
    // value 5.
    if (std::abs(v[i]) > std::abs(v[k])) k = i;
  }
  if (index) *index = k;
  return std::abs(v[k]);
}

double MinAbsComponent(const double* v, int* index) {
  int k = 0;
  for (int i = 1; i < 3; ++i) {
    if (std::abs(v[i]) < std::abs(v[k])) k = i;
  }
  if (index) *index = k;
  return std::abs(v[k]);
}

// ---- Comparisons, rounding and conversions --------------------------------------------------

bool NearlyEqual(double a, double b) { return !(std::abs(a - b) > 1e-6); }

bool PointsEqual(const double* a, const double* b) {
  return NearlyEqual(a[0], b[0]) && NearlyEqual(a[1], b[1]) && NearlyEqual(a[2], b[2]);
}

bool PointOnPlane(const double* p, const double* q, const double* n) {
  const double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
  // This is a distance only for a unit normal; a longer n tightens the tolerance in proportion.
  return std::abs(Dot(d, n)) < 1e-6;
}

int Sign(double x) {
  // NaN fails both comparisons below and would otherwise pass for 0.
  if (std::isnan(x)) return -2;
  if (x > 0.0) return 1;
  if (x < 0.0) return -1;
  return 0;
}

double RoundToHalf(double x) {
  const double f = std::floor(x);
  const double r = x - f;
  // The steps lie at 0.3 and 0.8 rather than midway: 2.27 gives 2, 2.4 and 2.77 give 2.5, 2.9
  // gives 3. Since floor rounds downwards, -1.4 has the remainder 0.6 and gives -1.5.
  if (r < 0.3) return f;
  if (r < 0.8) return f + 0.5;
  return f + 1.0;
}

int FloorEps(double x) {
  // The small offset lifts values that rounding left just under an integer: 2.9999999 gives 3,
  // while 2.9999 still gives 2.
  const double f = std::floor(x + 1e-6);
  // Converting a double outside the int range is undefined; saturate instead.
  if (std::isnan(f)) return 0;
  if (f >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (f <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(f);
}

double RadToDeg(double x) { return x * 180.0 / vl::kPi; }

double DegToRad(double x) { return x * vl::kPi / 180.0; }

QString FormatDecimalComma(double x) {
  // QString::number always formats in the C locale; the comma is put in by hand.
  return QString::number(x, 'f', 10).replace(QLatin1Char('.'), QLatin1Char(','));
}

// ---- Angles ---------------------------------------------------------------------------------

double VectorAngle(const double* a, const double* b) {
  // Both vectors must already have unit length, because the dot product is taken as the cosine
  // directly and the clamp would hide a larger one. The result runs from 0 to pi.
  const double d = Dot(a, b);
  // Rounding can push the dot product of unit vectors just past +-1, outside acos' domain.
  return std::acos(d > 1.0 ? 1.0 : (d < -1.0 ? -1.0 : d));
}

double SignedVectorAngle(const double* a, const double* b, const double* r) {
  const double angle = VectorAngle(a, b);
  double c[3];
  CrossNormalized(a, b, c);
  // The angle is negative when the turn from a to b runs clockwise about r. Opposite vectors have
  // no cross product to judge by and give plus pi.
  return Dot(c, r) < 0.0 ? -angle : angle;
}

double GetAngle(const double* p1, const double* p2, const double* p3, const double* r) {
  double u[3], w[3];
  PointSub(p3, p1, u);
  PointSub(p3, p2, w);
  const double lu = Norm(u), lw = Norm(w);
  if (!(lu > 1e-6) || !(lw > 1e-6)) return 0.0;
  const double c = Dot(u, w) / lu / lw;
  // The absolute value keeps the root real when rounding makes c * c slightly larger than 1.
  double s = std::sqrt(std::abs(1.0 - c * c));
  // Arms on one line span no plane, so there is no normal to take a sign from.
  if (!(s > 1e-6)) return 0.0;
  double n[3];
  CrossNormalized(u, w, n);
  int k = 0;
  // Comparing the normal with r on r's largest axis keeps the divisor as far from zero as
  // possible. With p3 at the origin, p1 = (1, 0, 0), p2 = (0, 1, 0) and r = (0, 0, 1), n is (0, 0,
  // 1) and the result is -pi/2.
  MaxAbsComponent(r, &k);
  if (n[k] / r[k] > 0.0) s = -s;
  return std::asin(s);
}

double AngleBetween2D(const double* o, const double* a, const double* b) {
  // Screen y grows downwards; directions are measured with y pointing up.
  const auto direction = [o](const double* p) {
    const double dx = p[0] - o[0];
    const double dy = o[1] - p[1];
    if (dx == 0.0 && dy != 0.0) return dy > 0.0 ? 90.0 : -90.0;
    return std::atan2(dy, dx) * 180.0 / vl::kPi;
  };
  // The difference of two directions can reach beyond half a turn, so it is wrapped to the shorter
  // way round: from 170 to -170 degrees gives -340, then 20.
  double angle = direction(b) - direction(a);
  if (angle > 180.0) angle -= 360.0;
  if (angle < -180.0) angle += 360.0;
  return angle;
}

int OrientNormalPair(double* na, double* nb) {
  // This vanishes when na points along the y axis; neither normal is changed then and the result
  // is 0.
  double r[3] = {na[2], 0.0, -na[0]};  // (0, 1, 0) x na
  if (Norm(r) > 1e-5) Normalize(r);
  if (!(Norm(r) > 1e-5)) {
    ShowInformationMessage("NOrm(rot) < _EPS");
    return 0;
  }
  Normalize(r);
  // r[2] has the opposite sign of na[0], so exactly one normal is flipped: na when its x is
  // negative, otherwise nb. For na = (-1, 0, 0), r is (0, 0, 1), na becomes (1, 0, 0) and -1 is
  // returned.
  if (r[2] > 0.0) {
    PointScale(na, -1.0);
    return -1;
  }
  PointScale(nb, -1.0);
  return 1;
}
