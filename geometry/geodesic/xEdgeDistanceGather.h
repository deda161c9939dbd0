#pragma once
// xEdgeDistanceGather: the mesh points whose shortest path along mesh edges from a seed point is
// at most a radius (a Dijkstra search cut off at the radius).  Built once per mesh: the edge graph
// in compressed rows with each edge's length, measured after an optional transform (world
// units); then every Gather reuses the same scratch buffers, touching only the points it reaches,
// so a brush that gathers on every mouse move allocates nothing per point.  The search orders
// its queue by single-precision keys: a distance can come out larger than the shortest path by
// that rounding (about 1e-7 of it), never smaller.
//
// @warning One thread at a time (the scratch buffers).

#include "xRadixQueue.h"

#include <vtkType.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class vtkLinearTransform;
class vtkPolyData;

class xEdgeDistanceGather {
 public:
  // The edges of the mesh's polygons (and lines); lengths after `metric` when given.  The mesh
  // is read now only: a later change needs another Build.
  void Build(vtkPolyData* mesh, vtkLinearTransform* metric = nullptr);
  vtkIdType GetNumberOfPoints() const { return vtkIdType(offsets.empty() ? 0 : offsets.size() - 1); }

  // The points within `radius` of `seed` (the seed first, then by distance), into out; nothing
  // for a seed outside the mesh.  Distance(i) tells each one's path length until the next Gather.
  void Gather(vtkIdType seed, double radius, std::vector<vtkIdType>& out);
  double Distance(vtkIdType point) const { return std::fabs(distance[size_t(point)]); }

 private:
  // Compressed rows of 32-bit ids: half the memory traffic of the search.
  std::vector<std::int32_t> offsets;
  std::vector<std::int32_t> neighbours;
  std::vector<double> lengths;
  // Scratch: the distance per point (infinite when unreached) and the search queue.
  std::vector<double> distance;
  // Keyed in single precision; the exact distance stays in `distance`.
  xRadixQueue<std::int32_t> heap;
  std::vector<std::int32_t> touched;
};
