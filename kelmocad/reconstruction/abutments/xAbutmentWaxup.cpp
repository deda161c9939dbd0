/*
 * Builds an abutment wall over a rim in two stages. InitializeRings derives five further rings
 * from the rim, point k of each belonging to rim point k, and stores them in order from rim to top
 * edge. UpdateMesh then takes the stored samples of these rings, lets MeridianControls turn them
 * into seven points with tangents, and fills the grid along the resulting Hermite curves. Both
 * stages read params, so new values show fully only once the rings have been built again, as
 * SetParameters does.
 */
#include "xAbutmentWaxup.h"

#include "xSplineInterpolation.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kRingCount = 6;
constexpr int kSegments = 6;  // seven meridian points

void Diff(const double a[3], const double b[3], double out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = b[k] - a[k];
}

// out = unit direction a -> b ((0, 0, 0) when they coincide).
void UnitFromTo(const double a[3], const double b[3], double out[3]) {
  Diff(a, b, out);
  vtkMath::Normalize(out);
}

// Works in x and y only, so the ring has to be in the frame whose z axis is the abutment's axis. A
// negative distance moves the point outward, and a point on the axis has no direction to move in
// and stays.
void MoveTowardAxis(vtkPoints* ring, vtkIdType k, double distance) {
  double p[3];
  ring->GetPoint(k, p);
  const double r = std::hypot(p[0], p[1]);
  if (r <= 0) return;
  p[0] -= distance * p[0] / r;
  p[1] -= distance * p[1] / r;
  ring->SetPoint(k, p);
}

}  // namespace

xAbutmentWaxup::xAbutmentWaxup() : xAbutmentWaxup(nullptr, -1, -1, -1) {}

xAbutmentWaxup::xAbutmentWaxup(xReconstructionBottom* bottom, int createdId, int mergedCrownId, int waxupId_)
    : xAbutmentParametric(bottom, createdId, mergedCrownId, kRingCount), waxupId(waxupId_) {}

// Angle is kept in degrees: the default 5 gives 0.0873 radians, whose tangent 0.0875 is the inward
// shift per unit of height.
double xAbutmentWaxup::GetAngleRadians() const { return params.Angle * 0.017453292; }

void xAbutmentWaxup::SetParameters(const xAbutmentWaxupParameters& record) {
  params = record;
  Regenerate();
}

void xAbutmentWaxup::InitializeRings() {
  vtkNew<vtkPoints> r;
  vtkNew<vtkTransform> t;
  if (!InitBottomRing(r, t)) return;
  const float s = params.ShrinkValue;
  vtkNew<vtkPoints> r1, r2, r3, r4, r5;
  // The collar takes the larger of half the shrink and the shrink less 0.15; the two meet at 0.3.
  // A shrink of 0.75 gives 0.6, one of 0.2 gives 0.1, so the collar stays between rim and wall
  // foot.
  OffsetInFrame(r, -std::max(s / 2.f, s - 0.15f), r1);
  OffsetInFrame(r, -s, r2);
  OffsetInFrame(r, -s, r3);
  OffsetInFrame(r, -(s + 0.4f), r5);
  // The loops below read all these rings with one index k, so they depend on this matching. r4 is
  // left out because it is computed point by point from r3 and r5.
  MatchRingsInFrame({r, r1, r2, r3, r5});
  const vtkIdType n = r->GetNumberOfPoints();
  // The offsets lie flat; every ring point starts at its rim point's height.
  double highest = -1e300;
  for (vtkIdType k = 0; k < n; ++k) {
    const double z = r->GetPoint(k)[2];
    for (vtkPoints* ring : {r1.Get(), r2.Get(), r3.Get(), r5.Get()}) {
      double p[3];
      ring->GetPoint(k, p);
      p[2] = z;
      ring->SetPoint(k, p);
    }
    highest = std::max(highest, z);
  }
  const double tanA = std::tan(GetAngleRadians());
  r4->SetNumberOfPoints(n);
  // This needs a second pass: a flat top uses the highest rim point, which is known only after the
  // first loop has seen them all.
  for (vtkIdType k = 0; k < n; ++k) {
    double p0[3], p1[3], p2[3], p3[3], p5[3];
    r->GetPoint(k, p0);
    r1->GetPoint(k, p1);
    r2->GetPoint(k, p2);
    r3->GetPoint(k, p3);
    r5->GetPoint(k, p5);
    p1[2] += 0.25;
    p2[2] += 1.0;
    // With a flat top, low rim points get a taller wall: for a highest rim of 10 and a rim point
    // at 8, the foot is at 9 and the wall's top at 12.5, a rise of 3.5 instead of the usual 1.5.
    p3[2] = params.Flag ? highest + 2.5 : p3[2] + 2.5;
    p5[2] = params.Flag ? highest + 2.9 : p5[2] + 2.9;
    r1->SetPoint(k, p1);
    r2->SetPoint(k, p2);
    r3->SetPoint(k, p3);
    r5->SetPoint(k, p5);
    // A shrunk wall tapers from its foot, so r1 and r2 keep their offsets; a rise of 1.5 at 5
    // degrees moves r3 inward by about 0.13. Without shrink the taper starts at the rim and moves
    // every ring above it.
    if (s > 0) {
      MoveTowardAxis(r3, k, (p3[2] - p2[2]) * tanA);
      MoveTowardAxis(r5, k, (p5[2] - p2[2]) * tanA);
    } else {
      MoveTowardAxis(r1, k, (p1[2] - p0[2]) * tanA);
      MoveTowardAxis(r2, k, (p2[2] - p0[2]) * tanA);
      MoveTowardAxis(r3, k, (p3[2] - p0[2]) * tanA);
      MoveTowardAxis(r5, k, (p5[2] - p0[2]) * tanA);
    }
    // The shoulder bulges outward, away from the wall's foot, by a quarter of the edge's width.
    r2->GetPoint(k, p2);
    r3->GetPoint(k, p3);
    r5->GetPoint(k, p5);
    double edge[3], away[3];
    Diff(p3, p5, edge);
    Diff(p2, p3, away);
    const double width = vtkMath::Norm(edge);
    double u[3] = {0, 0, 0};
    // Subtracting the part of away that runs along the edge leaves the direction square to the
    // edge. With a zero width the division is skipped, u stays zero and the bulge falls on the
    // edge's midpoint.
    if (width > 0) {
      const double along = vtkMath::Dot(away, edge) / (width * width);
      for (int c = 0; c < 3; ++c) u[c] = away[c] - along * edge[c];
      vtkMath::Normalize(u);
    }
    double p4[3];
    for (int c = 0; c < 3; ++c) p4[c] = 0.5 * (p3[c] + p5[c]) + 0.25 * width * u[c];
    r4->SetPoint(k, p4);
  }
  StoreRings({r, r1, r2, r3, r4, r5}, t);
}

void xAbutmentWaxup::MeridianControls(int i, double p[7][3], double t[7][3]) const {
  // The rings' stored samples: an edit samples again only the rings it moved.
  for (int n = 0; n < kRingCount; ++n) {
    const std::array<float, 3>& q = GetRingSamples(n)[size_t(i)];
    for (int k = 0; k < 3; ++k) p[n][k] = q[size_t(k)];
  }
  GetTopCentre(p[6]);
  double radial[3], tangent[3];
  RadialFrame(p[1], p[0], radial, tangent);
  const bool shrunk = params.ShrinkValue > 0;
  double d01[3], d12[3];
  UnitFromTo(p[0], p[1], d01);
  UnitFromTo(p[1], p[2], d12);
  // A shrunk wall leaves the rim along the radial direction and passes the collar on the bisector
  // of its two chords; otherwise both tangents follow the chord that starts at their point.
  for (int k = 0; k < 3; ++k) {
    t[0][k] = shrunk ? radial[k] : d01[k];
    t[1][k] = shrunk ? d01[k] + d12[k] : d12[k];
  }
  vtkMath::Normalize(t[1]);
  // Points 2 and 3 share the direction of the chord between them, which keeps the wall a straight
  // line from foot to top.
  UnitFromTo(p[2], p[3], t[2]);
  UnitFromTo(p[2], p[3], t[3]);
  UnitFromTo(p[3], p[5], t[4]);
  UnitFromTo(p[4], p[6], t[5]);
  UnitFromTo(p[5], p[6], t[6]);
  double d46[3];
  Diff(p[6], p[4], d46);
  // The end tangent grows with the radial reach from bulge to centre: a reach of 3 gives length
  // 0.25 * 4 = 1, while the others stay at 0.25.
  const double last = 1.0 + std::fabs(vtkMath::Dot(d46, radial));
  for (int n = 0; n < 7; ++n)
    for (int k = 0; k < 3; ++k) t[n][k] *= 0.25 * (n == 6 ? last : 1.0);
}

void xAbutmentWaxup::EvaluateMeridian(const double p[7][3], const double t[7][3], int j, double out[3]) {
  // For j = 10, u is 60/49 = 1.224, so segment 1 is evaluated at s = 0.224. The last sample, j =
  // 48, gives 5.878 and stops short of the top centre, which UpdateMesh stores as its own point.
  const double u = kSegments * double(j) / double(kMeridianPoints);
  const int n = std::min(int(u), kSegments - 1);
  const double s = u - n, s2 = s * s, s3 = s2 * s;
  const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  for (int k = 0; k < 3; ++k) out[k] = h00 * p[n][k] + h10 * t[n][k] + h01 * p[n + 1][k] + h11 * t[n + 1][k];
}

void xAbutmentWaxup::UpdateMesh() {
  vtkPolyData* mesh = GetTempMesh();
  // The point indices below assume the full grid, so a mesh of another size is left alone.
  if (!mesh || mesh->GetNumberOfPoints() != kGridPoints) return;
  vtkPoints* points = mesh->GetPoints();
  double top[3];
  GetLowestTopMidpoint(GetRing(kRingCount - 1), top);
  // A top that follows the rim is raised by 0.35 along InsDir; a flat top keeps the midpoint's
  // height.
  if (!params.Flag)
    for (int k = 0; k < 3; ++k) top[k] += 0.35 * InsDir()[k];
  points->SetPoint(kGridPoints - 1, top);
  for (int i = 0; i < kMeridianCount; ++i) {
    double p[7][3], t[7][3];
    MeridianControls(i, p, t);
    for (int j = 0; j < kMeridianPoints; ++j) {
      double q[3];
      EvaluateMeridian(p, t, j, q);
      points->SetPoint(vtkIdType(i) * kMeridianPoints + j, q);
    }
  }
  points->Modified();
  mesh->Modified();
}

QDomElement xAbutmentWaxup::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xAbutmentParametric::WriteData(doc, parent, project);
  const char flat = params.Flag ? 1 : 0;
  WriteArray32(doc, element, QStringLiteral("WaxupId"), &waxupId, 1);
  WriteBytes(doc, element, QStringLiteral("FlatTop"), &flat, 1);
  WriteArray32(doc, element, QStringLiteral("Angle"), &params.Angle, 1);
  WriteArray32(doc, element, QStringLiteral("ShrinkValue"), &params.ShrinkValue, 1);
  return element;
}

// The value sizes, 4 bytes for the numbers and 1 for the flag, have to agree with WriteData.
// Values go straight into params without a rebuild here.
bool xAbutmentWaxup::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("WaxupId")) return ReadValues(element, &waxupId, 1, 4);
  if (tag == QLatin1String("FlatTop")) {
    char flat = 1;
    if (!ReadValues(element, &flat, 1, 1)) return false;
    params.Flag = flat != 0;
    return true;
  }
  if (tag == QLatin1String("ShrinkValue")) return ReadValues(element, &params.ShrinkValue, 1, 4);
  if (tag == QLatin1String("Angle")) return ReadValues(element, &params.Angle, 1, 4);
  return xAbutmentParametric::ReadData(element, project);
}
