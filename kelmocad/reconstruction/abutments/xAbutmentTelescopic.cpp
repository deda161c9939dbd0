/*
 * Builds the working mesh of a telescopic abutment from four rings and keeps those rings within
 * the cone angle while they are edited. InitializeRings lays the rings out from the bottom's rim,
 * ConstrainRing makes the neighbours of a moved ring follow it, and UpdateMesh turns the sampled
 * rings into points and colours. The rings, their samples and the mesh come from the base class,
 * and UpdateMesh only overwrites a grid that already exists. All three steps read the same params
 * record, so angle and diameter mean the same in each.
 */
#include "xAbutmentTelescopic.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "xColor.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xPointSequences.h"
#include "xSplineInterpolation.h"

#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

constexpr int kRingCount = 4;
// Per meridian: collar, wall, top edge, top (5 + 35 + 5 + 4 = 49 points).
constexpr int kCollar = 5;
constexpr int kWall = 35;
constexpr int kEdge = 5;
// The first 17 of the 35 wall points are kept for the rounding, the other 18 run along the cone.
// It must stay above 1, because a quarter arc divides by kArc - 1, and below kWall.
constexpr int kArc = 17;

Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec Scale(const Vec& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }
Vec Lerp(const Vec& a, const Vec& b, double t) { return Add(a, Scale(Sub(b, a), t)); }
// A zero vector stays zero instead of becoming NaN, so coinciding ring points still give finite
// directions.
Vec Unit(const Vec& a) {
  const double n = Norm(a);
  return n > 0 ? Scale(a, 1.0 / n) : Vec{0, 0, 0};
}

// Moves every point in the XY plane toward the Z axis by distance(k).
template <typename Distance>
void MoveTowardAxis(vtkPoints* ring, Distance distance) {
  for (vtkIdType k = 0; k < ring->GetNumberOfPoints(); ++k) {
    double p[3];
    ring->GetPoint(k, p);
    const double r = std::hypot(p[0], p[1]);
    // A point on the axis has no direction to move in and would divide by zero. A negative
    // distance moves a point outward; z is never touched.
    if (r <= 0) continue;
    const double d = distance(k, p);
    p[0] -= d * p[0] / r;
    p[1] -= d * p[1] / r;
    ring->SetPoint(k, p);
  }
}

}  // namespace

constexpr unsigned char xAbutmentTelescopic::kWallColour[3];

xAbutmentTelescopic::xAbutmentTelescopic() : xAbutmentTelescopic(nullptr, -1, -1, -1) {}

xAbutmentTelescopic::xAbutmentTelescopic(xReconstructionBottom* bottom, int createdId, int mergedCrownId, int waxupId_)
    : xAbutmentParametric(bottom, createdId, mergedCrownId, kRingCount),
      waxupId(waxupId_),
      colours(vtkSmartPointer<vtkUnsignedCharArray>::New()) {
  colours->SetName("ColorLUT");
  colours->SetNumberOfComponents(3);
}

xAbutmentTelescopic::~xAbutmentTelescopic() {
  // The mesh can outlive this object, so the array is taken off it, but only when the one under
  // that name is ours.
  if (vtkPolyData* mesh = GetTempMesh(); mesh && mesh->GetPointData()->GetArray("ColorLUT") == colours.Get())
    mesh->GetPointData()->RemoveArray("ColorLUT");
}

double xAbutmentTelescopic::GetAngleRadians() const { return params.Angle * 0.017453292; }

void xAbutmentTelescopic::SetParameters(const xAbutmentTelescopicParameters& record) {
  params = record;
  Regenerate();
}

// Works in the frame InitBottomRing returns, with z as the height, and hands that transform on
// with the rings. Without a bottom ring the stored rings stay as they are.
void xAbutmentTelescopic::InitializeRings() {
  vtkNew<vtkPoints> r;
  vtkNew<vtkTransform> t;
  if (!InitBottomRing(r, t)) return;
  const float half = params.Diameter / 2.f;
  vtkNew<vtkPoints> r1, r2, r3;
  r1->DeepCopy(r);
  OffsetInFrame(r, -half, r2);
  OffsetInFrame(r, -(half + 0.4f), r3);
  MatchRingsInFrame({r, r1, r2, r3});
  // The offsets lie flat; every ring point starts at its rim point's height.
  double h = -1e300;
  for (vtkIdType k = 0; k < r->GetNumberOfPoints(); ++k) {
    const double z = r->GetPoint(k)[2];
    for (vtkPoints* ring : {r1.Get(), r2.Get(), r3.Get()}) {
      double p[3];
      ring->GetPoint(k, p);
      p[2] = z;
      ring->SetPoint(k, p);
    }
    h = std::max(h, z);
  }
  // A second pass, because the highest rim point h is known only after the first. Rings 2 and 3
  // become level at h + 2.5 and h + 2.9, while the collar top keeps following the rim at 0.25
  // above it.
  const double tanA = std::tan(GetAngleRadians());
  for (vtkIdType k = 0; k < r->GetNumberOfPoints(); ++k) {
    double p[3];
    r1->GetPoint(k, p);
    p[2] += 0.25;
    r1->SetPoint(k, p);
    r2->GetPoint(k, p);
    p[2] = h + 2.5;
    r2->SetPoint(k, p);
    r3->GetPoint(k, p);
    p[2] = h + 2.9;
    r3->SetPoint(k, p);
  }
  const double diameter = params.Diameter;
  // Needs the final heights of all rings. With the default values on a level rim, ring 2 moves in
  // by (2.25 - 1.1) * tan 5° = 0.10 and ring 3 by (2.65 - 1.1) * tan 5° = 0.14.
  auto lean = [&](vtkIdType k, const double* p) { return (p[2] - r1->GetPoint(k)[2] - diameter) * tanA; };
  MoveTowardAxis(r2, lean);
  MoveTowardAxis(r3, lean);
  StoreRings({r, r1, r2, r3}, t);
}

// p stays fixed and only q may move. The test looks at the axial and radial parts of the segment
// alone; r and t are expected to be unit vectors.
void xAbutmentTelescopic::ConstrainSegment(const double p[3], double q[3], const double r[3], const double t[3],
                                           double angle, bool outward) const {
  const double* ins = InsDir();
  const Vec axis{ins[0], ins[1], ins[2]};
  const Vec radial{r[0], r[1], r[2]};
  Vec limit = axis;
  if (angle != 0.0) {
    const double half = -0.5 * angle;
    const double quat[4] = {std::cos(half), std::sin(half) * t[0], std::sin(half) * t[1], std::sin(half) * t[2]};
    float v[3] = {float(axis[0]), float(axis[1]), float(axis[2])};
    RotatePointByQuaternion(quat, v);
    limit = {v[0], v[1], v[2]};
  }
  const Vec pq{p[0] - q[0], p[1] - q[1], p[2] - q[2]};
  const Vec w = Add(Scale(axis, Dot(pq, axis)), Scale(radial, Dot(pq, radial)));
  double c[3];
  vtkMath::Cross(w.data(), limit.data(), c);
  // Parallel to the limit already, or p and q coincide: there is no side to decide on.
  if (vtkMath::Norm(c) < 1e-12) return;
  if (outward)
    for (double& v : c) v = -v;
  // The sign along t tells on which side of the limit the segment lies; the flip above lets one
  // test serve both directions.
  if (vtkMath::Dot(c, t) >= 0) return;
  const Vec axial = Scale(axis, Dot(pq, axis));
  // q keeps its height and lands in the meridian plane of p. For an axial distance of 2.25 at 5
  // degrees it sits 0.197 along r from p, against r when outward. Angle 0 puts it straight in line
  // with p along the axis.
  const double shift = Norm(axial) * std::tan(angle) * (outward ? -1.0 : 1.0);
  for (int k = 0; k < 3; ++k) q[k] = p[k] - axial[size_t(k)] + shift * r[k];
}

// The edited ring is the fixed one and the correction spreads away from it, so the user's move is
// kept. The rim, ring 0, is never changed.
void xAbutmentTelescopic::ConstrainRing(int ring) {
  if (ring < 1 || ring > 3) return;
  double centre[3];
  GetTopCentre(centre);
  const double angle = GetAngleRadians();
  vtkPoints* r1 = GetRing(1);
  vtkPoints* r2 = GetRing(2);
  vtkPoints* r3 = GetRing(3);
  for (int i = 0; i < kControlPointsPerRing; ++i) {
    double p0[3], r[3], t[3], a[3], b[3], c[3];
    EvaluateBottomRing(i, p0);
    RadialFrame(p0, centre, r, t);
    r1->GetPoint(i, a);
    r2->GetPoint(i, b);
    r3->GetPoint(i, c);
    if (ring == 1) {
      // The order matters: b is corrected against a first, then c against the new b. Ring 3 runs
      // the same chain downward, and ring 2 corrects both neighbours independently.
      ConstrainSegment(a, b, r, t, angle, true);
      ConstrainSegment(b, c, r, t, 0.0, true);
    } else if (ring == 2) {
      ConstrainSegment(b, a, r, t, angle, false);
      ConstrainSegment(b, c, r, t, 0.0, true);
    } else {
      ConstrainSegment(c, b, r, t, 0.0, false);
      ConstrainSegment(b, a, r, t, angle, false);
    }
    r1->SetPoint(i, a);
    r2->SetPoint(i, b);
    r3->SetPoint(i, c);
  }
  MarkRingsModified();
}

void xAbutmentTelescopic::UpdateMesh() {
  vtkPolyData* mesh = GetTempMesh();
  // The grid's size must already match, since the raw writes below rely on it.
  if (!mesh || mesh->GetNumberOfPoints() != kGridPoints) return;
  vtkPoints* points = mesh->GetPoints();
  // 1. Every point in the object's colour.
  std::array<float, 4> base = GetDefaultObjectColor(GetObjectKind()).ToArray();
  if (const xMeshLabel* label = GetAbutmentMesh()) base = label->GetColor();
  const unsigned char baseColour[3] = {static_cast<unsigned char>(std::lround(255.f * std::clamp(base[0], 0.f, 1.f))),
                                       static_cast<unsigned char>(std::lround(255.f * std::clamp(base[1], 0.f, 1.f))),
                                       static_cast<unsigned char>(std::lround(255.f * std::clamp(base[2], 0.f, 1.f)))};
  // Sized before the pointer is taken, as resizing may move the storage.
  colours->SetNumberOfTuples(kGridPoints);
  unsigned char* rgb = colours->GetPointer(0);
  // Each meridian point takes its colour where it is laid (below); the top centre here.
  for (int k = 0; k < 3; ++k) rgb[3 * (kGridPoints - 1) + k] = baseColour[k];
  // 2. The top centre.
  double top[3];
  GetLowestTopMidpoint(GetRing(3), top);
  points->SetPoint(kGridPoints - 1, top);
  const Vec h4{top[0], top[1], top[2]};
  const double k = params.Diameter / 2.0;
  const double angle = GetAngleRadians();
  const double tanA = std::tan(angle);
  const double* ins = InsDir();
  const Vec axis{ins[0], ins[1], ins[2]};
  // 4. The rings at meridian i and its rounding length g (0 without rounding).  The rings'
  // samples come from the abutment's store, which samples again only the rings an edit moved.
  const std::array<const std::vector<std::array<float, 3>>*, kRingCount> ringAt{
      &GetRingSamples(0), &GetRingSamples(1), &GetRingSamples(2), &GetRingSamples(3)};
  // Runs on several threads at once: it only reads the ring samples, fetched before the threads
  // start, and writes to its caller's own entries.
  auto sample = [&](int i, std::array<Vec, 4>& hi, double& gi, char& roundedi) {
    for (size_t n = 0; n < size_t(kRingCount); ++n) {
      const std::array<float, 3>& p = (*ringAt[n])[size_t(i)];
      hi[n] = {p[0], p[1], p[2]};
    }
    gi = 0.0;
    roundedi = 0;
    const Vec w = Sub(hi[1], hi[2]);
    const Vec a = Scale(axis, Dot(w, axis));
    const Vec s = Sub(w, a);
    double radial[3], tangent[3];
    RadialFrame(hi[1].data(), top, radial, tangent);
    // Signed angle between the wall and the axis: negative where the collar top lies further in
    // than the top edge, which rules out rounding there.
    double b = std::acos(std::clamp(Dot(Unit(w), Unit(a)), -1.0, 1.0));
    if (Dot(s, Vec{radial[0], radial[1], radial[2]}) < 0) b = -b;
    if (k > 0 && b > angle) {
      // G is the radial gap between the cone and the collar top, at most the radius k. With k =
      // 0.55 and G = 0.275 the arc spans acos(0.5), 60 degrees, and its length g is 0.576.
      const double G = std::min(k, Norm(s) - Norm(a) * tanA);
      if (G > 0) {
        gi = k * std::acos((k - G) / k);
        roundedi = 1;
      }
    }
  };
  // 5. Each meridian writes its own 49 points and colours, straight into the float storage the
  // grid was built with (plain storage otherwise, copied in afterwards).
  auto* direct = vtkFloatArray::FastDownCast(points->GetData());
  float* xyz = direct ? direct->GetPointer(0) : nullptr;
  std::vector<float> copied;
  if (!xyz) {
    copied.resize(size_t(3) * kGridPoints);
    xyz = copied.data();
  }
  // One pass over the threads: each range samples its own meridians and the one on either side
  // of it, whose rounding lengths its end meridians look at, so no range waits for another.
  tbb::parallel_for(tbb::blocked_range<int>(0, kMeridianCount, 25), [&](const tbb::blocked_range<int>& range) {
   // Entry 0 is the meridian before the range and the last entry the one after it, so meridian i
   // sits at i - begin + 1. Adding kMeridianCount before the modulo keeps the index of meridian -1
   // from going negative.
   const int count = int(range.size()) + 2;
   const size_t entries = static_cast<size_t>(count);
   std::vector<std::array<Vec, 4>> h(entries);
   std::vector<double> g(entries, 0.0);
   std::vector<char> rounded(entries, 0);
   for (int j = 0; j < count; ++j)
     sample((range.begin() - 1 + j + kMeridianCount) % kMeridianCount, h[size_t(j)], g[size_t(j)], rounded[size_t(j)]);
   for (int i = range.begin(); i < range.end(); ++i) {
    const size_t at = size_t(i - range.begin() + 1);
    const auto& hi = h[at];
    // Local cursors: byte stores may alias any memory, so the shared pointers would be read
    // again after every colour written.
    float* point = xyz + 3 * vtkIdType(i) * kMeridianPoints;
    unsigned char* colour = rgb + 3 * vtkIdType(i) * kMeridianPoints;
    const unsigned char wallColour[3] = {kWallColour[0], kWallColour[1], kWallColour[2]};
    const unsigned char plainColour[3] = {baseColour[0], baseColour[1], baseColour[2]};
    // The cursors only step forward, so every branch below must put exactly 35 wall points; one
    // more or less would shift the rest of the meridian into its neighbour.
    auto put = [&](const Vec& p, bool wall) {
      const unsigned char* c = wall ? wallColour : plainColour;
      point[0] = float(p[0]);
      point[1] = float(p[1]);
      point[2] = float(p[2]);
      colour[0] = c[0];
      colour[1] = c[1];
      colour[2] = c[2];
      point += 3;
      colour += 3;
    };
    // Dividing by 4 puts the fifth point on the collar top itself, which is why the straight wall
    // below starts one step past it.
    for (int j = 0; j < kCollar; ++j) put(Lerp(hi[0], hi[1], j / 4.0), false);
    const Vec w = Sub(hi[1], hi[2]);
    const Vec a = Scale(axis, Dot(w, axis));
    const Vec s = Sub(w, a);
    const double na = Norm(a), ns = Norm(s);
    if (rounded[at]) {
      // S is where the arc meets the cone, J its axial distance from ring 2, and C the arc's
      // centre, one radius outward from S. The arc begins level with the collar top.
      const double G = std::min(k, ns - na * tanA);
      const Vec ah = Unit(a), sh = Unit(s);
      const double H = std::acos((k - G) / k);
      const double J = na - std::sin(H) * k;
      const Vec S = Add(hi[2], Add(Scale(ah, J), Scale(sh, J * tanA)));
      const Vec C = Add(S, Scale(sh, k));
      // theta falls by one even step per point; the step's turn is applied by rotation rather
      // than a sine and cosine per point.
      const bool below = H < vtkMath::Pi() / 2;
      // A full quarter arc ends on S itself; a shorter one stops one step, H / 17, before it.
      const double stepAngle = below ? H / kArc : H / (kArc - 1);
      double cosT = std::cos(H), sinT = std::sin(H);
      const double cosD = std::cos(stepAngle), sinD = std::sin(stepAngle);
      for (int n = kArc - 1; n >= 0; --n) {
        put(Add(C, Add(Scale(sh, -k * cosT), Scale(ah, k * sinT))), false);
        // Held in a temporary because the new sine still needs the old cosine.
        const double c = cosT * cosD + sinT * sinD;
        sinT = sinT * cosD - cosT * sinD;
        cosT = c;
      }
      // Both ends are left out: the arc covers the lower one, and the edge points begin with ring
      // 2.
      for (int m = 0; m < kWall - kArc; ++m) put(Lerp(S, hi[2], (m + 1) / double(kWall - kArc + 1)), true);
    } else {
      const double gp = g[at - 1], gn = g[at + 1];
      // An unrounded meridian borrows its neighbours' arc length, the shorter if both are rounded,
      // so its points line up with theirs across the seam.
      const double b = gp > 0 && gn > 0 ? std::min(gp, gn) : std::max(gp, gn);
      if (ns <= na * tanA) {
        for (int m = 0; m < kWall; ++m) put(Lerp(hi[1], hi[2], (m + 1) / double(kWall + 1)), true);
      } else {
        // X is the point of the cone's line at the collar top's height; the wall starts there
        // instead of at the collar top.
        const Vec X = Add(hi[2], Add(a, Scale(s, na * tanA / ns)));
        const Vec toward = Sub(hi[2], X);
        const double length = Norm(toward);
        const Vec unit = Unit(toward);
        // A wall no longer than b has no room for the second stretch, so all 35 points are spread
        // evenly.
        if (b == 0 || length <= b) {
          for (int m = 0; m < kWall; ++m) put(Lerp(X, hi[2], m / double(kWall)), true);
        } else {
          for (int m = 0; m < kArc; ++m) put(Add(X, Scale(unit, m / double(kArc) * b)), true);
          for (int m = 0; m < kWall - kArc; ++m)
            put(Add(X, Scale(unit, b + m / double(kWall - kArc) * (length - b))), true);
        }
      }
    }
    for (int j = 0; j < kEdge; ++j) put(Lerp(hi[2], hi[3], j / 5.0), false);
    // Stops a quarter short of the centre, which all meridians share as the grid's last point.
    for (int j = 0; j < 4; ++j) put(Lerp(hi[3], h4, j / 4.0), false);
   }
  });
  // The last point is skipped: the centre was set directly above, and its entry in the copy is
  // still zero.
  if (!direct)
    for (vtkIdType i = 0; i + 1 < kGridPoints; ++i) points->SetPoint(i, xyz + 3 * i);
  // 6. The colours join the mesh once; everything is marked changed.
  if (mesh->GetPointData()->GetArray("ColorLUT") != colours.Get()) mesh->GetPointData()->AddArray(colours);
  // Writes through raw pointers do not change VTK's modification times, so without these calls the
  // pipeline could keep showing the old shape.
  colours->Modified();
  points->Modified();
  mesh->GetPolys()->Modified();
  mesh->Modified();
}

QDomElement xAbutmentTelescopic::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xAbutmentParametric::WriteData(doc, parent, project);
  WriteArray32(doc, element, QStringLiteral("WaxupId"), &waxupId, 1);
  WriteArray32(doc, element, QStringLiteral("Diameter"), &params.Diameter, 1);
  WriteArray32(doc, element, QStringLiteral("Angle"), &params.Angle, 1);
  return element;
}

// Called with one child element at a time; tags not known here go to the base class. Values are
// only stored, the rings are not rebuilt here.
bool xAbutmentTelescopic::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("WaxupId")) return ReadValues(element, &waxupId, 1, 4);
  if (tag == QLatin1String("Diameter")) return ReadValues(element, &params.Diameter, 1, 4);
  if (tag == QLatin1String("Angle")) return ReadValues(element, &params.Angle, 1, 4);
  return xAbutmentParametric::ReadData(element, project);
}
