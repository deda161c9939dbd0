#pragma once
// xSignedDistanceQuery: the closest point on a triangle mesh and the signed distance to it,
// positive on the side the triangles face, negative behind; built once per mesh, then queried
// from parallel loops, one xThreadSlotPool slot per concurrent query.
//
// The sign comes from the angle-weighted pseudo-normal of the closest feature (the face inside a
// triangle, the sum of the face normals on an edge, the angle-weighted vertex normal at a
// corner), which gives the right side next to sharp edges and corners of a closed, consistently
// oriented mesh.  The search and the pseudo-normals are xSurfaceClosestPointQuery's; this class
// is the name the CAD geometry queries it under.  The mesh must stay unchanged while the query
// exists.

#include <memory>

class vtkPolyData;
class xSurfaceClosestPointQuery;

class xSignedDistanceQuery {
 public:
  explicit xSignedDistanceQuery(vtkPolyData* mesh);
  ~xSignedDistanceQuery();
  xSignedDistanceQuery(const xSignedDistanceQuery&) = delete;
  xSignedDistanceQuery& operator=(const xSignedDistanceQuery&) = delete;

  // The number of slots concurrent queries may use (0 .. count - 1).
  int GetSlotCount() const;

  // Writes the closest surface point and returns the signed distance (+0 on the surface).  A
  // mesh without triangles, or a slot out of range, gives the largest double and closest = point.
  double SignedDistance(const double point[3], double closest[3], int slot) const;

 private:
  std::unique_ptr<xSurfaceClosestPointQuery> query;
};
