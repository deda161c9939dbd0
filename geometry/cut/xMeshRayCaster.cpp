/*
 * Casts rays at a mesh's triangles through a hierarchy that the constructor builds once. The
 * constructor gathers the triangle ids and a float view of the points, and both are handed to the
 * tree again at each trace, so they must stay as they were at the build. CastRay and Blocked end
 * in Trace, which reports the ray parameter t; the casts turn it into a point, while Blocked keeps
 * only whether there was a hit.
 */
#include "xMeshRayCaster.h"

#include "xMeshAccess.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <limits>

xMeshRayCaster::xMeshRayCaster(vtkPolyData* input) : mesh(input) {
  // The hierarchy's build settings: box cost weight, leaf size, depth, bins, parallel split depth
  // and threshold, no cached boxes.
  options.BoxCostWeight = 0.2f;
  options.LeafSize = 4;
  options.MaxDepth = 256;
  options.BinCount = 64;
  options.ParallelSplitDepth = 4;
  options.ParallelBuildThreshold = 8192;
  options.CacheTriangleBoxes = false;
  if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPoints() == 0 || !mesh->GetPolys() ||
      mesh->GetNumberOfPolys() == 0)
    return;
  const vtkIdType pointCount = mesh->GetNumberOfPoints();
  // Triangle corners are held as 32-bit ids, so a mesh with more points than they can number is
  // left with an unbuilt tree.
  if (pointCount > static_cast<vtkIdType>(std::numeric_limits<std::uint32_t>::max())) return;

  triangles.reserve(3 * static_cast<std::size_t>(mesh->GetNumberOfPolys()));
  if (!CollectTriangleIds(mesh, triangles)) return;

  auto* floats = vtkFloatArray::SafeDownCast(mesh->GetPoints()->GetData());
  if (floats && floats->GetNumberOfComponents() == 3) {
    points = floats->GetPointer(0);
  } else {
    pointCopy.resize(3 * static_cast<std::size_t>(pointCount));
    for (vtkIdType i = 0; i < pointCount; ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      for (int a = 0; a < 3; ++a) pointCopy[3 * static_cast<std::size_t>(i) + a] = static_cast<float>(p[a]);
    }
    points = pointCopy.data();
  }
  const xTriangleSource source{points, triangles.data(), 12};
  // A failed build also drops the ids, so GetTriangleCount() returns 0.
  if (!tree.Build(GetTriangleCount(), source, options)) triangles.clear();
}

bool xMeshRayCaster::Trace(const float origin[3], const float direction[3], float start, float limit,
                           float& t) const {
  // An empty interval, or a NaN at either end, is a miss.
  if (tree.Empty() || !(limit > start)) return false;
  xRayQuery ray;
  for (int a = 0; a < 3; ++a) {
    ray.Origin[a] = origin[a];
    ray.Direction[a] = direction[a];
  }
  ray.MinT = start;
  ray.MaxT = limit;
  xRayHit found;
  const xTriangleSource source{points, triangles.data(), 12};
  if (!tree.Trace(ray, source, found)) return false;
  t = found.T;
  return true;
}

bool xMeshRayCaster::CastRay(const float origin[3], const float direction[3], float hit[3], float limit) const {
  float t = 0.0f;
  if (!Trace(origin, direction, 0.0f, limit, t)) return false;
  // t counts lengths of direction: from z = 10 along (0, 0, -2), t = 3 gives z = 4.
  for (int a = 0; a < 3; ++a) hit[a] = origin[a] + t * direction[a];
  return true;
}

bool xMeshRayCaster::CastRay(const double origin[3], const double direction[3], double hit[3], double limit) const {
  const float o[3] = {static_cast<float>(origin[0]), static_cast<float>(origin[1]), static_cast<float>(origin[2])};
  const float d[3] = {static_cast<float>(direction[0]), static_cast<float>(direction[1]),
                      static_cast<float>(direction[2])};
  // A limit such as the largest double does not fit a float, so it is clamped before narrowing.
  const float l = limit >= static_cast<double>(std::numeric_limits<float>::max())
                      ? std::numeric_limits<float>::max()
                      : static_cast<float>(limit);
  float t = 0.0f;
  if (!Trace(o, d, 0.0f, l, t)) return false;
  // Starts from the double origin and direction, so only t is held to float precision.
  for (int a = 0; a < 3; ++a) hit[a] = origin[a] + static_cast<double>(t) * direction[a];
  return true;
}

bool xMeshRayCaster::Blocked(const float origin[3], const float direction[3], float start, float limit) const {
  float t = 0.0f;
  return Trace(origin, direction, start, limit, t);
}
