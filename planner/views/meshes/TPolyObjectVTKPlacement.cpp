// Placement of a mesh object: its axis, position and rotations.

#include "TPolyObjectVTK.h"
#include "TPolyObjectVTKInternal.h"

#include <vtkActor.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

using namespace polyobject;

// ---- placement -----------------------------------------------------------------------------------

void TPolyObjectVTK::GetAxis(double primary[3], double secondary[3]) {
  // Only the upper 3x3 part of the actor's matrix is applied, so the results are world directions
  // without the translation. They carry any scale of the actor and need not be unit vectors.
  vtkMatrix4x4* m = actor->GetMatrix();
  for (int r = 0; r < 3; ++r) {
    primary[r] = secondary[r] = 0;
    for (int c = 0; c < 3; ++c) {
      primary[r] += m->GetElement(r, c) * axisPrimary[c];
      secondary[r] += m->GetElement(r, c) * axisSecondary[c];
    }
  }
}

// Stores the axes in the object's own frame, as GetAxis multiplies them by the actor's matrix; the
// actor itself does not move.
void TPolyObjectVTK::SetAxis(const double primary[3], const double secondary[3]) {
  for (int i = 0; i < 3; ++i) {
    axisPrimary[i] = primary[i];
    axisSecondary[i] = secondary[i];
  }
}

// Turns the actor in two steps about one fixed world point: first the primary axis onto its
// target, then a roll about the new primary axis, which leaves the first result intact.
void TPolyObjectVTK::AlignAxis(const double primary[3], const double secondary[3]) {
  double position[3];
  actor->GetPosition(position);
  double p[3], s[3];
  GetAxis(p, s);
  double targetP[3] = {primary[0], primary[1], primary[2]};
  double targetS[3] = {secondary[0], secondary[1], secondary[2]};
  if (!NormalizeVector(p) || !NormalizeVector(s)) return;
  if (NormalizeVector(targetP)) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    const double d = std::clamp(vtkMath::Dot(p, targetP), -1.0, 1.0);
    if (std::fabs(d - 1.0) > kTolerance) {
      // Opposite vectors have no usable cross product, so the secondary axis serves as the axis of
      // the half turn.
      if (std::fabs(d + 1.0) <= kTolerance) {
        RotateAboutWorldPoint(180.0, s, position);
      } else {
        double n[3];
        vtkMath::Cross(p, targetP, n);
        if (NormalizeVector(n)) RotateAboutWorldPoint(vtkMath::DegreesFromRadians(std::acos(d)), n, position);
      }
    }
  }
  // The first turn carried both axes along, so they are read again.
  GetAxis(p, s);
  if (!NormalizeVector(p) || !NormalizeVector(s)) return;
  // Only the part of the target secondary across the primary can be matched.
  const double along = vtkMath::Dot(targetS, p);
  // With p = (0,0,1) and target (1,0,1), along is 1 and (1,0,0) remains. A target parallel to p
  // leaves zero, and the roll is skipped.
  for (int i = 0; i < 3; ++i) targetS[i] -= along * p[i];
  if (NormalizeVector(targetS)) {
    const double c = std::clamp(vtkMath::Dot(s, targetS), -1.0, 1.0);
    if (std::fabs(c - 1.0) > kTolerance) {
      double angle = vtkMath::DegreesFromRadians(std::acos(c));
      double n[3];
      vtkMath::Cross(s, targetS, n);
      // acos gives no sign. For p = +z, s = +x and target -y, n is -z, so 90 becomes -90.
      if (vtkMath::Dot(n, p) < 0) angle = -angle;
      RotateAboutWorldPoint(angle, p, position);
    }
  }
  PlacementChanged();
}

void TPolyObjectVTK::GetPosition(double out[3]) const { actor->GetPosition(out); }

void TPolyObjectVTK::SetPosition(const double position[3]) {
  actor->SetPosition(position[0], position[1], position[2]);
  PlacementChanged();
}

void TPolyObjectVTK::RotateWXYZ(double angle, double x, double y, double z, const double* centre) {
  double pivot[3];
  if (centre) {
    for (int i = 0; i < 3; ++i) pivot[i] = centre[i];
  } else {
    // Without a centre the pivot is the actor's position, which leaves out its origin.
    actor->GetPosition(pivot);
  }
  const double axis[3] = {x, y, z};
  RotateAboutWorldPoint(angle, axis, pivot);
  PlacementChanged();
}

// Does not call PlacementChanged; that is left to the caller, so AlignAxis can report once after
// both turns.
void TPolyObjectVTK::RotateAboutWorldPoint(double angle, const double axis[3], const double centre[3]) {
  double unit[3] = {axis[0], axis[1], axis[2]};
  if (!NormalizeVector(unit) || !std::isfinite(angle)) return;
  // The actor turns about the world point position + origin; move its position so that the turn
  // is about the centre instead: pos' = c - o + R (pos + o - c).
  double origin[3], position[3];
  actor->GetOrigin(origin);
  actor->GetPosition(position);
  vtkNew<vtkTransform> rotation;
  rotation->RotateWXYZ(angle, unit);
  // With a zero origin and centre, position (1,0,0) turned 90 degrees about z becomes (0,1,0).
  const double arm[3] = {position[0] + origin[0] - centre[0], position[1] + origin[1] - centre[1],
                         position[2] + origin[2] - centre[2]};
  double turned[3];
  rotation->TransformVector(arm, turned);
  actor->RotateWXYZ(angle, unit[0], unit[1], unit[2]);
  actor->SetPosition(centre[0] - origin[0] + turned[0], centre[1] - origin[1] + turned[1],
                     centre[2] - origin[2] + turned[2]);
}
