/*
 * Computes the half-profiles of the pillar's solids as points with y = 0 and turns them into
 * surfaces. Each outline function empties the caller's points and appends its profile in walking
 * order, which matters because SweepOutline joins the points as they come. The outlines differ in
 * how they end: the wall's ring relies on being swept closed, the others begin at or near the axis
 * and end on it.
 */
#include "xPillarOutlines.h"

#include "xPrimitiveMeshes.h"
#include "xProfileBands.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace {

// The rounded outer top edge of radius m, a corner at (radius, top): arcPoints points from the
// side (a = 0) towards the top, the last one a step short of it; reversed walks it top first.
void AppendTopArc(vtkPoints* out, double radius, double top, double m, int arcPoints, bool reversed) {
  for (int i = 0; i < arcPoints; ++i) {
    const int k = reversed ? arcPoints - 1 - i : i;
    const double a = k * (vtkMath::Pi() / 2) / arcPoints;
    out->InsertNextPoint(radius - (1 - std::cos(a)) * m, 0, top - m + m * std::sin(a));
  }
}

}  // namespace

// The axial shift reaches only PillarOffset, which the channels do not use, so their builders need
// it passed separately. Radii are not clamped here: a radial larger than PillarInnerRadii yields a
// negative one, and callers limit it.
xPillarParameters OffsetPillarParameters(const xPillarParameters& p, float radial, float axial) {
  xPillarParameters q = p;
  q.PillarOffset += axial;
  q.PillarOuterRadii += radial;
  q.PillarInnerRadii -= radial;
  q.SlotRadii += radial;
  q.SlotHeight += radial;
  q.InclinedTopRadii += radial;
  q.InclinedTopHeight += radial;
  q.InclinedBottomRadii += radial;
  return q;
}

void PillarBodyOutline(const xPillarParameters& p, int arcPoints, vtkPoints* out) {
  out->Reset();
  const double e = xPillar::GetTolerance(), O = p.PillarOffset, H = p.PillarHeight, Ri = p.PillarInnerRadii + e,
               Ro = p.PillarOuterRadii;
  // The rounding can take at most the wall's thickness: with the default radii, 2.95 - 1.751 =
  // 1.199. At that limit the arc would end on the ring's first point, which stopping a step short
  // avoids duplicating.
  const double m = std::min<double>(p.PillarTopRoundness, Ro - Ri);
  out->InsertNextPoint(Ri, 0, O + H);
  out->InsertNextPoint(Ri, 0, O);
  out->InsertNextPoint(Ro, 0, O);
  if (m > 0)
    AppendTopArc(out, Ro, O + H, m, arcPoints, false);
  else
    out->InsertNextPoint(Ro, 0, O + H);
}

void InclinedChannelOutline(const xPillarParameters& p, float shift, int arcPoints, vtkPoints* out) {
  out->Reset();
  const double s = shift, Rb = p.InclinedBottomRadii, Rp = p.InclinedTopRadii, z1 = s + p.InclinedBottomHeight,
               z2 = z1 + p.InclinedTransitionHeight, z3 = z2 + p.InclinedTopHeight;
  // A quarter circle from the pole (0, s - Rb) to (Rb, s): turned, the hemispherical bottom.
  const double step = arcPoints > 1 ? (vtkMath::Pi() / 2) / (arcPoints - 1) : 0;
  // Angles run from 90 degrees down to 0, both ends included; 8 points give steps of about 12.9
  // degrees. With the defaults and no shift, the pole lies at z = -1.75 and z1, z2, z3 are 1.75,
  // 2.75 and 12.75.
  for (int k = 0; k < arcPoints; ++k) {
    const double a = (arcPoints - 1 - k) * step;
    out->InsertNextPoint(Rb * std::cos(a), 0, s - Rb * std::sin(a));
  }
  out->InsertNextPoint(Rb, 0, z1);
  out->InsertNextPoint(Rp, 0, z2);
  out->InsertNextPoint(Rp, 0, z3);
  out->InsertNextPoint(0, 0, z3);
}

void BlockoutSolidOutline(const xPillarParameters& p, float below, int arcPoints, vtkPoints* out) {
  out->Reset();
  const double O = p.PillarOffset, H = p.PillarHeight, Ro = p.PillarOuterRadii;
  const double m = std::min<double>(p.PillarTopRoundness, Ro - p.PillarInnerRadii);
  out->InsertNextPoint(0, 0, O - below);
  out->InsertNextPoint(Ro, 0, O - below);
  if (m > 0)
    AppendTopArc(out, Ro, O + H, m, arcPoints, false);
  else
    out->InsertNextPoint(Ro, 0, O + H);
  out->InsertNextPoint(0, 0, O + H);
}

void WallCutBodyOutline(const xPillarParameters& p, int arcPoints, vtkPoints* out) {
  out->Reset();
  const double e = xPillar::GetTolerance(), O = p.PillarOffset, H = p.PillarHeight, Ri = p.PillarInnerRadii,
               R = p.PillarOuterRadii + e, Hs = p.SlotHeight;
  const double m = std::min<double>(p.PillarTopRoundness, R - Ri);
  out->InsertNextPoint(0, 0, -Hs);
  out->InsertNextPoint(R, 0, -Hs);
  // Turns inward along the wall's underside, so the wall's space stays outside the solid.
  out->InsertNextPoint(R, 0, O);
  out->InsertNextPoint(Ri, 0, O);
  out->InsertNextPoint(Ri, 0, O + H);
  // Over the wall's rounded edge down to its side, then back out to the square corner.
  if (m > 0) AppendTopArc(out, R, O + H, m, arcPoints, true);
  out->InsertNextPoint(R, 0, O + H);
  out->InsertNextPoint(R, 0, O + H + Hs);
  out->InsertNextPoint(0, 0, O + H + Hs);
}

void SweepOutline(vtkPoints* outline, bool closed, int steps, vtkPolyData* out) {
  vtkNew<vtkPolyData> profile;
  profile->SetPoints(outline);
  SetLinesFromPoints(profile, closed);
  vtkNew<vtkPolyData> swept;
  // At least one step, since a negative count would become huge as unsigned.
  SweepProfileAroundAxis(profile, swept, static_cast<unsigned>(std::max(steps, 1)), 360.0);
  out->DeepCopy(swept);
}
