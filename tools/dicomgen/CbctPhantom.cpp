#include "CbctPhantom.h"

#include <algorithm>
#include <cmath>

namespace vl::dicomgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTeethPerJaw = 14;
// Teeth sit along the arch parameter from kFirstTooth to kFirstTooth + kTeethPerJaw * kToothStep;
// the ends reach slightly into the straight parts behind the half ellipse (the molars).
constexpr double kArchTail = 28.0;  // mm of straight arch behind the half ellipse
constexpr double kFirstTooth = -0.2;
constexpr double kToothStep = (kPi + 0.4) / kTeethPerJaw;

// A point relative to a U-shaped arch: a half ellipse in front of the line y = cy (the face is
// towards -y), continued straight back on both sides.  s is the signed distance across the arch
// (positive outwards, towards cheeks and lips), t the position along it (0 at the right end of
// the half ellipse, pi at the left; the straight parts continue below 0 and above pi).
struct ArchCoord {
  double s;
  double t;
};

struct Arch {
  double a;  // half-width (x)
  double b;  // depth (y)
  double cy;

  ArchCoord At(double x, double y) const {
    if (y <= cy) {
      const double u = x / a;
      const double v = (cy - y) / b;
      const double r = std::sqrt(u * u + v * v);
      if (r < 1e-9) return {-std::min(a, b), kPi / 2};
      const double t = std::atan2(v, u);
      const double c = std::cos(t) / a;
      const double d = std::sin(t) / b;
      return {(r - 1.0) / std::sqrt(c * c + d * d), t};
    }
    const double back = (y - cy) / a;
    if (x >= 0) return {x - a, -back};
    return {-x - a, kPi + back};
  }

  // The centre line of the arch at parameter t, in the xy plane.
  void Point(double t, double& x, double& y) const {
    if (t < 0) {
      x = a;
      y = cy - t * a;
    } else if (t > kPi) {
      x = -a;
      y = cy + (t - kPi) * a;
    } else {
      x = a * std::cos(t);
      y = cy - b * std::sin(t);
    }
  }

  bool InTail(double y) const { return y <= cy + kArchTail; }
};

const Arch kMandibleArch{CbctPhantom::kMandibleArchA, CbctPhantom::kMandibleArchB, CbctPhantom::kArchCentreY};
const Arch kMaxillaArch{CbctPhantom::kMaxillaArchA, CbctPhantom::kMaxillaArchB, CbctPhantom::kArchCentreY};

double Pow4(double v) {
  const double q = v * v;
  return q * q;
}

// A rounded box: inside when (|u|/ru)^4 + (|v|/rv)^4 <= 1.
bool InRoundedBox(double u, double v, double ru, double rv) { return Pow4(u / ru) + Pow4(v / rv) <= 1.0; }

double ToothRadius(int index) {
  const double f = std::abs(index - (kTeethPerJaw - 1) / 2.0) / ((kTeethPerJaw - 1) / 2.0);
  return 2.3 + 2.2 * std::pow(f, 1.5);
}

// One tooth: e is the depth below the alveolar edge (positive into the bone, where the root
// is; negative in the crown), d the distance from the tooth's axis.  0 when outside.
int ToothHu(double e, double d, double r) {
  constexpr double kRootLength = 13.0;
  constexpr double kCrownHeight = 8.0;
  constexpr double kEnamel = 1.2;
  if (e >= 0) {
    if (e > kRootLength) return 0;
    const double rr = r * (1.0 - 0.6 * e / kRootLength);
    if (d > rr) return 0;
    if (d < 0.3 * rr && e < kRootLength - 1.0) return hu::kSoftTissue;  // pulp canal
    return hu::kDentin;
  }
  const double h = -e;
  if (h > kCrownHeight) return 0;
  const double rc = (r + 0.6) * std::pow(1.0 - Pow4(h / kCrownHeight), 0.25);
  if (d > rc) return 0;
  const double innerHeight = kCrownHeight - kEnamel;
  if (h >= innerHeight) return hu::kEnamel;
  const double ri = (r + 0.6 - kEnamel) * std::pow(1.0 - Pow4(h / innerHeight), 0.25);
  if (d > ri) return hu::kEnamel;
  if (d < 0.3 * r && h < 4.0) return hu::kSoftTissue;  // pulp chamber
  return hu::kDentin;
}

// The teeth of one arch near arch parameter t; e measured from that jaw's alveolar edge.
int TeethHu(const Arch& arch, double x, double y, double t, double e) {
  const int nearest = static_cast<int>(std::floor((t - kFirstTooth) / kToothStep));
  for (int i = nearest - 1; i <= nearest + 1; ++i) {
    if (i < 0 || i >= kTeethPerJaw) continue;
    double tx = 0, ty = 0;
    arch.Point(kFirstTooth + (i + 0.5) * kToothStep, tx, ty);
    const int v = ToothHu(e, std::hypot(x - tx, y - ty), ToothRadius(i));
    if (v != 0) return v;
  }
  return 0;
}

int MandibleHu(double x, double y, double h, const ArchCoord& c) {
  // Alveolar edge at h = +14, crowns up to +22; body of 12 x 28 mm with a 2 mm cortex.
  if (h > 0.5 && h < 22.5 && std::abs(c.s) < 6.0) {
    const int tooth = TeethHu(kMandibleArch, x, y, c.t, 14.0 - h);
    if (tooth != 0) return tooth;
  }
  const bool posterior = c.t < 0.95 || c.t > kPi - 0.95;
  if (posterior) {
    const double n = std::hypot(c.s, h + 5.0);
    if (n <= 1.4) return hu::kNerve;
    if (n <= 2.0) return hu::kCorticalBone;
  }
  if (!InRoundedBox(c.s, h, 6.0, 14.0)) return 0;
  return InRoundedBox(c.s, h, 4.0, 12.0) ? hu::kCancellousBone : hu::kCorticalBone;
}

int MaxillaHu(double x, double y, double h, const ArchCoord& c) {
  // Alveolar edge at h = -12, crowns down to -20; ridge up to +8, palate between +2 and +8.
  if (h < 1.5 && h > -20.5 && std::abs(c.s) < 6.0) {
    const int tooth = TeethHu(kMaxillaArch, x, y, c.t, h + 12.0);
    if (tooth != 0) return tooth;
  }
  if (InRoundedBox(c.s, h + 2.0, 5.5, 10.0)) {
    return InRoundedBox(c.s, h + 2.0, 3.7, 8.2) ? hu::kCancellousBone : hu::kCorticalBone;
  }
  if (c.s < 0 && h >= 2.0 && h <= 8.0 && y <= kMaxillaArch.cy + 10.0) return hu::kPalate;
  if (c.s < -5.5 && h >= -4.0 && h < 2.0 && y <= kMaxillaArch.cy + 10.0) return hu::kAir;  // under the palate
  return 0;
}

// Maxillary sinuses: air in a thin bony wall.
int SinusHu(double x, double y, double z) {
  const double cz = CbctPhantom::kMaxillaZ + 24.0;
  const double cy = CbctPhantom::kArchCentreY - 2.0;
  const double dx = std::abs(x) - 24.0;
  const double q = (dx / 11.0) * (dx / 11.0) + ((y - cy) / 14.0) * ((y - cy) / 14.0) + ((z - cz) / 12.0) * ((z - cz) / 12.0);
  if (q <= 1.0) return hu::kAir;
  const double w = (dx / 12.2) * (dx / 12.2) + ((y - cy) / 15.2) * ((y - cy) / 15.2) + ((z - cz) / 13.2) * ((z - cz) / 13.2);
  return w <= 1.0 ? hu::kCorticalBone : 0;
}

}  // namespace

int CbctPhantom::Hu(const Vec3& p) const {
  const double x = p.x, y = p.y, z = p.z;
  const double hx = x / 70.0, hy = (y - 5.0) / 82.0;
  if (hx * hx + hy * hy > 1.0) return hu::kAir;

  // Airway behind the tongue.
  const double ax = x / 10.0, ay = (y - (kArchCentreY + 38.0)) / 7.0;
  if (z > kMandibleZ - 20.0 && ax * ax + ay * ay <= 1.0) return hu::kAir;

  const int sinus = SinusHu(x, y, z);
  if (sinus != 0) return sinus;

  const double hm = z - kMandibleZ;
  if (hm > -16.0 && hm < 23.0 && kMandibleArch.InTail(y)) {
    const int v = MandibleHu(x, y, hm, kMandibleArch.At(x, y));
    if (v != 0) return v;
  }
  const double hx2 = z - kMaxillaZ;
  if (hx2 > -21.0 && hx2 < 12.0 && kMaxillaArch.InTail(y)) {
    const int v = MaxillaHu(x, y, hx2, kMaxillaArch.At(x, y));
    if (v != 0) return v;
  }
  // The narrow gap between the rows of teeth.
  if (hm >= 22.0 && hm < 23.0 && kMandibleArch.InTail(y) && std::abs(kMandibleArch.At(x, y).s) < 7.0) return hu::kAir;
  return hu::kSoftTissue;
}

}  // namespace vl::dicomgen
