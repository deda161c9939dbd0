// The sleeve solid of TRingSurface.h: bore, body, head and flat as outlines of ring points that
// are joined wall by wall and, across the annuli, by walking two outlines in angle.

#include "TRingSurface.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A vertex of an outline: its angle in [0, 2 pi) and its point.
struct OutlineVertex {
  double angle;
  vtkIdType id;
};
using Outline = std::vector<OutlineVertex>;

class SleeveMesh {
 public:
  SleeveMesh() { points->SetDataTypeToDouble(); }

  // The point at radius r, angle t and height z in sleeve coordinates.
  vtkIdType Add(double r, double angle, double z) {
    return points->InsertNextPoint(r * std::sin(angle), r * std::cos(angle), z);
  }
  void Triangle(vtkIdType a, vtkIdType b, vtkIdType c) {
    const vtkIdType t[3] = {a, b, c};
    triangles->InsertNextCell(3, t);
  }
  // Two triangles of an outward wall between angle-neighbours p and k, each given low and high.
  void Wall(vtkIdType pLow, vtkIdType pHigh, vtkIdType kLow, vtkIdType kHigh) {
    Triangle(pLow, pHigh, kLow);
    Triangle(kHigh, kLow, pHigh);
  }
  // The flat region between two closed outlines in one plane z = const, the inner one inside the
  // outer one and both starting at their smallest angle; facing +z when `up`.  Both are walked in
  // angle and each step takes the shorter of the two possible new edges (in angle), so an inner
  // vertex is fanned to the nearest outer one.  Triangles without area (an inner vertex on an
  // outer edge) are left out.
  void Zip(const Outline& inner, const Outline& outer, bool up) {
    const size_t ni = inner.size(), no = outer.size();
    size_t start = no - 1;  // the outer vertex at or before the inner start, cyclically
    for (size_t j = 0; j < no; ++j) {
      if (outer[j].angle <= inner[0].angle) start = j;
    }
    // Angles unwrapped along the walk, one turn each, the outer walk starting at or before the
    // inner one.
    std::vector<double> innerAngle(ni + 1), outerAngle(no + 1);
    innerAngle[0] = inner[0].angle;
    outerAngle[0] = outer[start].angle > inner[0].angle ? outer[start].angle - 2 * kPi : outer[start].angle;
    for (size_t j = 1; j <= ni; ++j) {
      innerAngle[j] = inner[j % ni].angle;
      while (innerAngle[j] <= innerAngle[j - 1]) innerAngle[j] += 2 * kPi;
    }
    for (size_t j = 1; j <= no; ++j) {
      outerAngle[j] = outer[(start + j) % no].angle;
      while (outerAngle[j] <= outerAngle[j - 1]) outerAngle[j] += 2 * kPi;
    }
    auto in = [&](size_t j) { return inner[j % ni].id; };
    auto out = [&](size_t j) { return outer[(start + j) % no].id; };
    size_t i = 0, o = 0;
    while (i < ni || o < no) {
      const bool advanceInner =
          o == no || (i < ni && innerAngle[i + 1] - outerAngle[o] <= outerAngle[o + 1] - innerAngle[i]);
      const vtkIdType a = in(i), b = advanceInner ? in(i + 1) : out(o + 1), c = out(o);
      if (advanceInner) {
        ++i;
      } else {
        ++o;
      }
      if (!HasArea(a, b, c)) continue;
      if (up) {
        Triangle(a, b, c);
      } else {
        Triangle(a, c, b);
      }
    }
  }
  vtkSmartPointer<vtkPolyData> Finish() {
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->SetPoints(points);
    mesh->SetPolys(triangles);
    return mesh;
  }

 private:
  bool HasArea(vtkIdType a, vtkIdType b, vtkIdType c) const {
    double pa[3], pb[3], pc[3];
    points->GetPoint(a, pa);
    points->GetPoint(b, pb);
    points->GetPoint(c, pc);
    const double ux = pb[0] - pa[0], uy = pb[1] - pa[1], vx = pc[0] - pa[0], vy = pc[1] - pa[1];
    const double scale = (ux * ux + uy * uy) + (vx * vx + vy * vy);
    return std::fabs(ux * vy - uy * vx) > 1e-12 * scale;
  }

  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> triangles;
};

bool Fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

bool Positive(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

vtkSmartPointer<vtkPolyData> BuildSleeveSolid(double a, double b, double c, double d, double e,
                                              double f, int g, QString* error) {
  const bool head = e != 0;
  const int n = b >= 0 ? 6 : g;
  auto check = [&]() {
    if (!Positive(a) || !Positive(c) || !Positive(d))
      return Fail(error, QString("Sleeve length, outer and inner diameter must be positive (%1, %2, %3).")
                             .arg(a).arg(c).arg(d));
    if (!std::isfinite(b) || !std::isfinite(e) || !std::isfinite(f))
      return Fail(error, "Sleeve head and cut sizes must be finite numbers.");
    if (d >= c) return Fail(error, QString("The sleeve bore (%1) must be narrower than its body (%2).").arg(d).arg(c));
    if (g < 3 || g < n)
      return Fail(error, QString("A sleeve needs at least %1 segments, %2 given.").arg(std::max(n, 3)).arg(g));
    if (f > 0 && c - 2 * f < d)
      return Fail(error, QString("The sleeve's flat (cut depth %1) would cut into its bore.").arg(f));
    if (head) {
      if (e < 0 || e >= a)
        return Fail(error, QString("The sleeve's lip height (%1) must lie between 0 and its length (%2).").arg(e).arg(a));
      if (b == 0 || std::fabs(b) / 2 * std::cos(kPi / n) <= c / 2)
        return Fail(error, QString("The sleeve's head (diameter %1) must be wider than its body (%2).")
                               .arg(std::fabs(b)).arg(c));
    }
    return true;
  };
  if (!check()) return nullptr;
  if (error) error->clear();

  g -= g % n;
  const double step = 2 * kPi / g;
  const double rBore = d / 2, rBody = c / 2, rHead = std::fabs(b) / 2;
  const double low = head ? e : 0.0;  // the body's lower height

  // The flat, centred at t = pi: ring indices I and J outside it; none when they meet.
  int first = 0, last = 0;
  double halfAngle = 0;
  if (f > 0) {
    halfAngle = std::acos((c - 2 * f) / c);
    first = static_cast<int>(std::floor((kPi - halfAngle) / step));
    last = static_cast<int>(std::ceil((kPi + halfAngle) / step));
  }
  const bool flat = first != last;
  const bool extraEnds = flat && first * step != kPi - halfAngle && last * step != kPi + halfAngle;

  SleeveMesh mesh;
  // Bore: points 2k (z = 0) and 2k + 1 (z = a), walls facing the axis.
  Outline boreLow, boreHigh;
  for (int k = 0; k < g; ++k) {
    const vtkIdType lowId = mesh.Add(rBore, k * step, 0);
    const vtkIdType highId = mesh.Add(rBore, k * step, a);
    boreLow.push_back({k * step, lowId});
    boreHigh.push_back({k * step, highId});
  }
  for (int k = 0; k < g; ++k) {
    const int p = k == 0 ? g - 1 : k - 1;
    mesh.Triangle(2 * p, 2 * k, 2 * p + 1);
    mesh.Triangle(2 * k + 1, 2 * p + 1, 2 * k);
  }

  // Head: a polygon of n corners from z = 0 to e.
  Outline headLow, headHigh;
  if (head) {
    for (int i = 0; i < n; ++i) {
      const double angle = (2 * i + 1) * kPi / n;
      headLow.push_back({angle, mesh.Add(rHead, angle, 0)});
      headHigh.push_back({angle, mesh.Add(rHead, angle, e)});
    }
    for (int i = 0; i < n; ++i) {
      const int p = i == 0 ? n - 1 : i - 1;
      mesh.Wall(headLow[p].id, headHigh[p].id, headLow[i].id, headHigh[i].id);
    }
  }

  // Body: the ring without the indices inside the flat, with the flat's ends between.
  Outline bodyLow, bodyHigh;
  auto addBody = [&](double angle) {
    bodyLow.push_back({angle, mesh.Add(rBody, angle, low)});
    bodyHigh.push_back({angle, mesh.Add(rBody, angle, a)});
  };
  for (int k = 0; k < g; ++k) {
    if (flat && k > first && k < last) continue;
    if (flat && k == last && extraEnds) {
      addBody(kPi - halfAngle);
      addBody(kPi + halfAngle);
    }
    addBody(k * step);
  }
  for (size_t k = 0; k < bodyLow.size(); ++k) {
    const size_t p = k == 0 ? bodyLow.size() - 1 : k - 1;
    mesh.Wall(bodyLow[p].id, bodyHigh[p].id, bodyLow[k].id, bodyHigh[k].id);
  }

  mesh.Zip(boreHigh, bodyHigh, true);
  if (head) {
    mesh.Zip(boreLow, headLow, false);
    mesh.Zip(bodyLow, headHigh, true);
  } else {
    mesh.Zip(boreLow, bodyLow, false);
  }
  return mesh.Finish();
}
