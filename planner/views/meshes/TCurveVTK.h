#pragma once
// TCurveVTK: a capped tube through a polyline of 3D points (model coordinates), shown by the
// base's actor.  The nerve canal owns one (and a second one for its warning tube) and rebuilds it
// whenever its points, radius or colour change; the 3D view's contour (TSelectionCurve) shows
// its spline through one.
//
// The tube has 18 sides, flat caps at both ends and lies in world coordinates directly (the
// actor's placement stays the identity unless the owner moves it).  Consecutive repeated points
// are dropped first, so a polyline that stays in one place gives no tube rather than a broken one.
// The caps share the wall's end points, so the tube is a closed surface.

#include "TPolyObjectVTK.h"

#include <vector>

class TCurveVTK : public TPolyObjectVTK {
  Q_OBJECT

 public:
  explicit TCurveVTK(vtkRenderer* renderer);
  ~TCurveVTK() override;

  // Builds the tube through count points (x, y, z each) with the radius; fewer than two distinct
  // points (or a radius that is not positive) leave no tube.
  void SetPoints(int count, const double* points, double radius);  // = BuildTube
  void BuildTube(int count, const double* points, double radius);
  // Removes the tube (the mesh becomes empty and the actor leaves the renderer).
  void ClearTube();
  // New radius; an existing tube is rebuilt; then ResetCutCache.
  void SetRadius(double radius);
  double GetRadius() const { return radius; }
  bool HasTube() const { return hasTube; }
  // The points of the last BuildTube (after dropping repeats).
  const std::vector<double>& GetCurvePoints() const { return curvePoints; }
  void SetColorAndVisibility(double r, double g, double b, int visible);

 private:
  void Rebuild();

  double radius;
  bool hasTube = false;
  std::vector<double> curvePoints;
};
