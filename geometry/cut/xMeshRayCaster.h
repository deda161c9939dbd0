#pragma once
// xMeshRayCaster: the first hit of many rays on one fixed triangle mesh (a margin or a bottom
// cast onto the opposite surface along a direction), through a triangle hierarchy built once.
//
// Only the mesh's three-point polygons are cast against: a quad or a larger polygon is left out
// rather than read as a triangle of its first three corners.  A mesh with float points is read
// in place (its points must stay alive and unchanged while the caster is used); other point types
// are copied once as floats.  Casts only read and may run on several threads at once.

#include "xTriangleBVH.h"

#include <cstdint>
#include <vector>

class vtkPolyData;

class xMeshRayCaster {
 public:
  // An empty mesh (no points or no triangles) leaves the caster empty: every cast misses.
  explicit xMeshRayCaster(vtkPolyData* mesh);
  xMeshRayCaster(const xMeshRayCaster&) = delete;
  xMeshRayCaster& operator=(const xMeshRayCaster&) = delete;

  // The nearest hit with 0 <= t < limit along origin + t * direction (t in units of the
  // direction's length; the direction is not normalised).  True writes hit; false leaves it.
  bool CastRay(const float origin[3], const float direction[3], float hit[3], float limit) const;
  bool CastRay(const double origin[3], const double direction[3], double hit[3], double limit) const;

  // Whether any triangle is met with start <= t < limit (the first hit found, not the nearest):
  // the visibility test of a point on the mesh itself, started just off its own triangles.
  bool Blocked(const float origin[3], const float direction[3], float start, float limit) const;

  bool Empty() const { return tree.Empty(); }
  std::uint32_t GetTriangleCount() const { return static_cast<std::uint32_t>(triangles.size() / 3); }

 private:
  bool Trace(const float origin[3], const float direction[3], float start, float limit, float& t) const;

  vtkPolyData* mesh = nullptr;
  xBVHOptions options;
  xTriangleBVH tree;
  std::vector<std::uint32_t> triangles;
  std::vector<float> pointCopy;  // only for meshes whose points are not floats
  const float* points = nullptr;
};
