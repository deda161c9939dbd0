#pragma once
// xConvexWitnesses: the closest points of the convex hulls of two point sets (Bullet's GJK), or,
// when the hulls overlap, the points of deepest penetration (Bullet's EPA).  The search starts
// along the unit vector between the centres of the two sets' bounds.
//
// Threads: any; nothing is shared between calls.

class vtkPointSet;

struct xConvexWitnesses {
  enum class Kind { kNone, kSeparated, kPenetrating };
  Kind kind = Kind::kNone;
  double onA[3] = {0, 0, 0};
  double onB[3] = {0, 0, 0};
  // Positive when separated, negative (the depth) when penetrating.
  double distance = 0;
};

// GJK only: kSeparated with the witnesses, else kNone (overlapping, touching or empty hulls).
xConvexWitnesses ConvexDistance(vtkPointSet* a, vtkPointSet* b);
// GJK, then EPA when the hulls overlap: kSeparated, kPenetrating, or kNone when both fail.
xConvexWitnesses ConvexDistanceOrPenetration(vtkPointSet* a, vtkPointSet* b);
// ConvexDistance(a, b).kind == kSeparated.
bool AreConvexHullsSeparated(vtkPointSet* a, vtkPointSet* b);
