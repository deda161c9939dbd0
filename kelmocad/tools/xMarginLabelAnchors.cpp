/*
 * Turns the tooth list into label positions in two stages: a raw world point per tooth, then its
 * projection onto one plane shared by the list. Crowns supply their own centre, while pontics
 * derive theirs from the libraryCentre callback and the counting teeth around them. Neighbours are
 * found by list index, so the order of the list decides the result. A failed lookup leaves that
 * entry empty.
 */
#include "xMarginLabelAnchors.h"

#include "xMeshGeometry.h"
#include "xMeshRotations.h"
#include "xToothInfo.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <cmath>
#include <cstdlib>

namespace {

// Margin line 0 drawn or the marker registered.
bool Counts(const xToothInfo& tooth) { return tooth.IsMarginLineDefined(0) || tooth.IsMarkerRegistered(); }

bool Qualifies(const xToothInfo& tooth) { return !tooth.IsPontic() && Counts(tooth); }

void Centre(const xToothInfo& tooth, double out[3]) {
  const Vec3f c = tooth.GetCenter();
  for (int k = 0; k < 3; ++k) out[k] = c[k];
}

bool Finite(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

struct Plane {
  float origin[3] = {0.f, 0.f, 0.f};
  float normal[3] = {0.f, 0.f, 1.f};
};

// The normal is the normalised sum of the qualifying teeth's directions and a starting +z; the
// origin is the last qualifying tooth's centre. Directions (0,0,1) and (0.6,0,0.8) sum to
// (0.6,0,2.8), giving about (0.21,0,0.98). With no qualifying tooth this is the plane z = 0.
Plane ArchPlane(const std::vector<xToothInfo*>& teeth) {
  Plane plane;
  double sum[3] = {0.0, 0.0, 1.0};
  for (const xToothInfo* tooth : teeth) {
    if (!tooth || !Qualifies(*tooth)) continue;
    const Vec3f d = tooth->GetDirection(0);
    for (int k = 0; k < 3; ++k) sum[k] += d[k];
    const Vec3f c = tooth->GetCenter();
    for (int k = 0; k < 3; ++k) plane.origin[k] = c[k];
  }
  const double length = vtkMath::Norm(sum);
  // A zero sum, such as one direction (0,0,-1) against the starting +z, is kept undivided so that
  // no NaN arises.
  for (int k = 0; k < 3; ++k) plane.normal[k] = static_cast<float>(length != 0.0 ? sum[k] / length : sum[k]);
  return plane;
}

std::array<double, 3> OnPlane(const xToothInfo& tooth, const double p[3], const Plane& plane) {
  const float point[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
  float projected[3];
  ProjectPointOnPlaneF(point, plane.origin, plane.normal, projected);
  if (tooth.IsMarginLineDefined(0)) {
    const float offset = tooth.IsMaxilla() ? -kMarginLabelOffset : kMarginLabelOffset;
    for (int k = 0; k < 3; ++k) projected[k] += offset * plane.normal[k];
  }
  return {projected[0], projected[1], projected[2]};
}

}  // namespace

bool PonticLabelTransform(const double cL[3], const double cR[3], const double lL[3], const double lR[3],
                          vtkTransform* transform) {
  if (!transform || !Finite(cL) || !Finite(cR) || !Finite(lL) || !Finite(lR)) return false;
  double d[3], e[3];
  vtkMath::Subtract(cR, cL, d);
  vtkMath::Subtract(lR, lL, e);
  const double dn = vtkMath::Norm(d), en = vtkMath::Norm(e);
  // The ratio is tested as well, since a tiny library span can overflow it although both lengths
  // are positive.
  if (!(en > 0.0) || !(dn > 0.0) || !std::isfinite(dn / en)) return false;
  const float ef[3] = {float(e[0]), float(e[1]), float(e[2])}, df[3] = {float(d[0]), float(d[1]), float(d[2])};
  const double s = dn / en;
  vtkNew<vtkTransform> rotation;
  RotationBetweenVectorsF(ef, df, rotation);
  transform->Identity();
  // Makes the steps below apply in the order written. With cL (0,0,0), cR (20,0,0), lL (5,0,0) and
  // lR (15,0,0) the scale is 2, and library point (10,0,0) goes to (5,0,0), then (10,0,0).
  transform->PostMultiply();
  transform->Translate(-lL[0], -lL[1], -lL[2]);
  transform->Concatenate(rotation);
  transform->Scale(s, s, s);
  transform->Translate(cL[0], cL[1], cL[2]);
  transform->Update();
  return true;
}

std::vector<xLabelAnchor> ComputeMarginLabelAnchors(const std::vector<xToothInfo*>& teeth,
                                                    const xLibraryCentre& libraryCentre) {
  const int n = static_cast<int>(teeth.size());
  std::vector<xLabelAnchor> anchors(teeth.size());
  const Plane plane = ArchPlane(teeth);
  const auto library = [&](int index, double out[3]) {
    return teeth[size_t(index)] && libraryCentre && libraryCentre(*teeth[size_t(index)], out) && Finite(out);
  };
  const auto place = [&](int index, const double p[3]) { anchors[size_t(index)] = OnPlane(*teeth[size_t(index)], p, plane); };
  const auto isPontic = [&](int index) { return teeth[size_t(index)] && teeth[size_t(index)]->IsPontic(); };
  const auto counts = [&](int index) { return teeth[size_t(index)] && !isPontic(index) && Counts(*teeth[size_t(index)]); };

  for (int i = 0; i < n; ++i) {
    const xToothInfo* tooth = teeth[size_t(i)];
    if (!tooth) continue;
    if (!tooth->IsPontic()) {
      if (!Qualifies(*tooth)) continue;
      double c[3];
      Centre(*tooth, c);
      place(i, c);
      continue;
    }
    int left = i - 1, right = i + 1;
    while (left >= 0 && isPontic(left)) --left;
    while (right < n && isPontic(right)) ++right;
    if (left >= 0 && right < n && counts(left) && counts(right)) {
      double cL[3], cR[3], lL[3], lR[3];
      Centre(*teeth[size_t(left)], cL);
      Centre(*teeth[size_t(right)], cR);
      vtkNew<vtkTransform> transform;
      if (library(left, lL) && library(right, lR) && PonticLabelTransform(cL, cR, lL, lR, transform)) {
        // One transform serves the whole run: with crowns at 0 and 3, pontics 1 and 2 are both
        // placed here. One without a library centre is skipped alone.
        for (int k = i; k < right; ++k) {
          double lk[3], p[3];
          if (!library(k, lk)) continue;
          transform->TransformPoint(lk, p);
          place(k, p);
        }
        i = right - 1;  // the loop goes on with the crown after the run
      }
      continue;
    }
    int nearest = -1;
    // The strict comparison gives a tie to the lower index: for i = 5 with counting teeth at 3 and
    // 7, 3 is taken.
    for (int j = 0; j < n; ++j)
      if (j != i && counts(j) && (nearest < 0 || std::abs(j - i) < std::abs(nearest - i))) nearest = j;
    double li[3], lj[3];
    if (nearest < 0 || !library(i, li) || !library(nearest, lj)) continue;
    double c[3];
    Centre(*teeth[size_t(nearest)], c);
    // Only the library offset is carried over, unrotated and unscaled, because a single tooth
    // gives no span to derive either from.
    const double p[3] = {c[0] + li[0] - lj[0], c[1] + li[1] - lj[1], c[2] + li[2] - lj[2]};
    place(i, p);
  }
  return anchors;
}
