/*
 * Finds where the connection bars of neighbouring crowns should touch them. A smooth curve through
 * the centres of the crowns' bounding boxes gives each crown a sideways direction, and a march
 * along it from outside finds an anchor near the crown's surface. A second curve through the
 * anchors is then followed inside each crown's box to a contact point for each neighbour. Crowns
 * must come in arch order, since curves, tangents and result slots all follow it.
 */
#include "xConnectorContacts.h"

#include "xPointSearches.h"
#include "xPointSequenceResampling.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>

#include <array>
#include <cmath>

namespace {

constexpr int kCurvePoints = 500;
constexpr int kSmoothHalfWindow = 2;  // a window of 5 points
constexpr int kSmoothPasses = 5;
constexpr double kTilt = 0.17453292;  // 10 degrees
constexpr double kMarchStep = 0.1;
constexpr int kMarchStart = 150;      // 15 mm out
constexpr int kMarchEnd = -1500;      // through the crown and as far out on the other side
constexpr double kAnchorDepth = 2.0;

using V = std::array<double, 3>;

V Of(const Vec3f& v) { return {v[0], v[1], v[2]}; }
Vec3f F(const V& v) { return {float(v[0]), float(v[1]), float(v[2])}; }
V Add(const V& a, const V& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V Sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V Mul(const V& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Length(const V& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
V Cross(const V& a, const V& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Unit length, or as it is when of length 0.
V Unit(const V& a) {
  const double length = Length(a);
  return length > 0 ? Mul(a, 1.0 / length) : a;
}

V PointOf(vtkPoints* points, vtkIdType i) {
  double p[3];
  points->GetPoint(i, p);
  return {p[0], p[1], p[2]};
}

// The nearest mesh point of one crown.
class Nearest {
 public:
  // Keeps a bare pointer to the mesh, which therefore has to outlive this object. Distances are to
  // mesh points, not to the faces between them.
  explicit Nearest(vtkPolyData* mesh) : mesh(mesh) {
    locator->SetDataSet(mesh);
    locator->BuildLocator();
  }
  V Point(const V& at) const {
    const vtkIdType id = locator->FindClosestPoint(at.data());
    return id < 0 ? at : PointOf(mesh->GetPoints(), id);
  }
  double Distance(const V& at) const { return Length(Sub(Point(at), at)); }

 private:
  vtkPolyData* mesh;
  vtkNew<vtkStaticPointLocator> locator;
};

// The result has kCurvePoints points however few go in; the tangents are sized and indexed by that
// count.
vtkSmartPointer<vtkPoints> SmoothedCurve(const std::vector<V>& through) {
  vtkNew<vtkPoints> source;
  source->SetDataTypeToFloat();
  for (const V& p : through) source->InsertNextPoint(p.data());
  auto curve = vtkSmartPointer<vtkPoints>::New();
  curve->SetDataTypeToFloat();
  ResamplePolyline(source, kCurvePoints, curve, false);
  SmoothOpenPolyline(curve, kSmoothHalfWindow, kSmoothPasses);
  return curve;
}

// Marches from `from` one step at a time while the distance to the crown keeps falling; the last
// point and the crown's point nearest to it.
std::pair<V, V> Approach(const std::vector<V>& points, int from, int step, const Nearest& crown) {
  int p = from;
  // Stops at the first step that brings no gain, so it finds the first local minimum and not
  // necessarily the closest sample of all.
  while (p + step >= 0 && p + step < int(points.size()) &&
         crown.Distance(points[size_t(p)]) - crown.Distance(points[size_t(p + step)]) > 0)
    p += step;
  return {points[size_t(p)], crown.Point(points[size_t(p)])};
}

}  // namespace

// With t = (1,0,0), d = (0,0,1), w = 4, h = 3 and side 1, the sum is (0, -3.94, 0.52), or about
// (0, -0.99, 0.13) at unit length. Since w and h weigh the two parts, the real tilt is 10 degrees
// only when they are equal, here about 7.5. Reversing t or side flips the sideways part.
Vec3f ConnectorAnchorDirection(const Vec3f& t, const Vec3f& d, double w, double h, double side) {
  const V across = Mul(Cross(Of(t), Of(d)), side * std::cos(kTilt) * w);
  return F(Unit(Add(across, Mul(Of(d), std::sin(kTilt) * h))));
}

xConnectorContacts ComputeConnectorContacts(const std::vector<xConnectorCrown>& crowns) {
  xConnectorContacts out;
  const size_t n = crowns.size();
  // Fewer than two crowns, or one without points, gives a result with all lists empty.
  if (n < 2) return out;
  for (const xConnectorCrown& crown : crowns)
    if (!crown.worldMesh || crown.worldMesh->GetNumberOfPoints() == 0) return out;

  std::vector<V> centres(n), extents(n);
  V direction{0, 0, 0};
  for (size_t k = 0; k < n; ++k) {
    double b[6];
    crowns[k].worldMesh->GetBounds(b);
    centres[k] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    extents[k] = {std::abs(b[1] - b[0]), std::abs(b[3] - b[2]), std::abs(b[5] - b[4])};
    direction = Add(direction, {crowns[k].undercutDir[0], crowns[k].undercutDir[1], crowns[k].undercutDir[2]});
  }
  direction = Unit(direction);
  // The left crown of the last pair decides.
  const double side = crowns[n - 2].maxilla ? -1.0 : 1.0;

  vtkSmartPointer<vtkPoints> arch = SmoothedCurve(centres);
  std::vector<V> tangents(kCurvePoints);
  for (int i = 0; i < kCurvePoints; ++i) {
    // Inner points take the difference of their two neighbours; the ends have only one, so points
    // 0 and 1 serve the first and 498 and 499 the last.
    const int a = i == 0 ? 0 : (i == kCurvePoints - 1 ? kCurvePoints - 2 : i - 1);
    const int b = i == 0 ? 1 : (i == kCurvePoints - 1 ? kCurvePoints - 1 : i + 1);
    tangents[size_t(i)] = Unit(Sub(PointOf(arch, b), PointOf(arch, a)));
  }

  std::vector<Nearest> nearest;
  nearest.reserve(n);
  for (const xConnectorCrown& crown : crowns) nearest.emplace_back(crown.worldMesh);

  std::vector<V> anchors(n);
  for (size_t k = 0; k < n; ++k) {
    const Vec3f centre = F(centres[k]);
    const vtkIdType at = FindClosestPointIndex(arch, centre.data(), nullptr);
    const V c = PointOf(arch, at);
    const V u = Of(ConnectorAnchorDirection(F(tangents[size_t(at)]), F(direction), extents[k][0] / 2,
                                            extents[k][2] / 2, side));
    V a = Add(c, Mul(u, kMarchStart * kMarchStep));
    for (int s = kMarchStart; s > kMarchEnd; --s) {
      a = Add(c, Mul(u, s * kMarchStep));
      const V next = Add(c, Mul(u, (s - 1) * kMarchStep));
      // A distance that stays equal ends the march too. Starting 15 mm out means the side u points
      // to is reached first.
      if (!(nearest[k].Distance(a) - nearest[k].Distance(next) > 0)) break;
    }
    // Moves the anchor 2 mm further along the march: a stop at s = 42 lies 4.2 mm from c, and its
    // anchor 2.2 mm.
    anchors[k] = Sub(a, Mul(u, kAnchorDepth));
    out.anchors.push_back(F(anchors[k]));
  }

  vtkSmartPointer<vtkPoints> offsetCurve = SmoothedCurve(anchors);
  // Slot 2k faces the crown before and 2k + 1 the one after. With three crowns, slots 1 and 2
  // belong to the first connector and 3 and 4 to the second; 0 and 5 have no neighbour and stay
  // zero.
  out.surfacePoints.assign(2 * n, Vec3f{0, 0, 0});
  out.curvePoints.assign(2 * n, Vec3f{0, 0, 0});
  for (size_t k = 0; k < n; ++k) {
    double b[6];
    crowns[k].worldMesh->GetBounds(b);
    std::vector<V> inside;
    for (vtkIdType i = 0; i < offsetCurve->GetNumberOfPoints(); ++i) {
      const V p = PointOf(offsetCurve, i);
      if (p[0] >= b[0] && p[0] <= b[1] && p[1] >= b[2] && p[1] <= b[3] && p[2] >= b[4] && p[2] <= b[5])
        inside.push_back(p);
    }
    // A crown the curve hardly enters: its point nearest to the neighbour's centre stands in.
    const auto contact = [&](size_t neighbour, bool forwards) -> std::pair<V, V> {
      // The samples are in curve order, so the walk starts at the end facing the neighbour: the
      // first sample for the crown before, the last for the crown after.
      if (inside.size() >= 2)
        return Approach(inside, forwards ? 0 : int(inside.size()) - 1, forwards ? 1 : -1, nearest[k]);
      const V point = nearest[k].Point(centres[neighbour]);
      return {point, point};
    };
    if (k > 0) {
      const auto found = contact(k - 1, true);
      out.curvePoints[2 * k] = F(found.first);
      out.surfacePoints[2 * k] = F(found.second);
    }
    if (k + 1 < n) {
      const auto found = contact(k + 1, false);
      out.curvePoints[2 * k + 1] = F(found.first);
      out.surfacePoints[2 * k + 1] = F(found.second);
    }
  }
  return out;
}
