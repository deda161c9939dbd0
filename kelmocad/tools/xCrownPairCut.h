#pragma once
// xCrownPairCut: separates two neighbouring crowns (world meshes, changed in place) by two
// parallel planes 2h apart, h being half the gap.  The plane normal comes from the closest points
// of the crowns' convex hulls when they are apart, else from a plane fitted through their
// intersection edges, else from the hulls' penetration; an open crown's margin (its rim) stays
// on its side of its plane.  Each crown loses what lies beyond its plane towards the other one
// and is closed by the plane's patch.
//
// @warning GUI thread (the booleans run under the progress dialog when one is installed).

class vtkPolyData;

class xCrownPairCut {
 public:
  // gap: the wanted distance between the crowns; below 0 it counts as 0.
  explicit xCrownPairCut(float gap);

  // False when the pair stays uncut (two open crowns whose rims' prisms overlap, or no plane).
  // direction: the crowns' mean insertion direction (need not be unit).
  bool Cut(vtkPolyData* a, vtkPolyData* b, const float direction[3]);

  float GetHalfGap() const { return halfGap; }
  const double* GetPlaneOrigin() const { return origin; }
  const double* GetPlaneNormal() const { return normal; }

 private:
  float halfGap;
  double origin[3] = {0, 0, 0};
  double normal[3] = {0, 0, 1};
};
