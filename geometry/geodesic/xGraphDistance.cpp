/*
 * Spreads distances over a triangle mesh along its edges, from seed points outwards. The array
 * entry point sizes its output and hands the raw buffer to the seed version, which filters the
 * seeds, makes sure the adjacency exists, marks the points as unreached and runs the propagation.
 * Only after that are the remaining -1 marks turned into the fill value, since the propagation
 * itself relies on them.
 */
#include "xGraphDistance.h"

#include "xMeshAccess.h"
#include "xVertexRings.h"

#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkLinearTransform.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <cfloat>
#include <cmath>

namespace {

// Only differences of points are transformed, so a translation in the metric has no effect on the
// length.
float EdgeLength(const xGraphGeometry& geometry, vtkIdType a, vtkIdType b) {
  float v[3];
  for (int k = 0; k < 3; ++k) v[k] = geometry.points[3 * a + k] - geometry.points[3 * b + k];
  if (geometry.metric) geometry.metric->TransformVector(v, v);
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

bool HasSeeds(vtkIdTypeArray* seeds) { return seeds && seeds->GetNumberOfTuples() > 0; }

}  // namespace

void PropagateGraphDistance(const xGraphTopology& mesh, const xGraphGeometry& geometry,
                            vtkIdType* predecessors, vtkIdTypeArray* seeds, float* distances,
                            vtkIdType* queue, vtkIdTypeArray* reached, float limit) {
  if (!HasSeeds(seeds)) return;
  const vtkIdType seedCount = seeds->GetNumberOfTuples();
  for (vtkIdType i = 0; i < seedCount; ++i) {
    const vtkIdType s = seeds->GetValue(i);
    queue[i] = s;
    distances[s] = 0.0f;
    predecessors[s] = -1;
  }
  // Two buffers are needed because ring is still being walked while the neighbours of its members
  // are collected.
  std::vector<vtkIdType> ring, ringOfMember;
  vtkIdType read = 0, write = seedCount;
  while (read < write) {
    const vtkIdType v = queue[read++];
    ring.clear();
    GetVertexNeighbours(mesh.polys, mesh.topology, v, ring);
    for (vtkIdType s : ring) {
      // A point is queued only when its -1 is overwritten, so it enters once and the queue cannot
      // outgrow the point count.
      if (distances[s] != -1.0f) continue;
      ringOfMember.clear();
      GetVertexNeighbours(mesh.polys, mesh.topology, s, ringOfMember);
      float best = FLT_MAX;
      vtkIdType from = -1;
      // All reached neighbours of s compete, not just v. With v at 2.0 over an edge of 3.0 and t
      // at 2.5 over an edge of 1.0, s gets 3.5 and t as predecessor.
      for (vtkIdType t : ringOfMember) {
        if (distances[t] == -1.0f) continue;
        const float c = EdgeLength(geometry, t, s) + distances[t];
        if (c < best) {
          best = c;
          from = t;
        }
      }
      // A point over the limit keeps its -1, so a neighbour reached later can still offer it a
      // shorter way in.
      if (from >= 0 && best <= limit) {
        distances[s] = best;
        predecessors[s] = from;
        queue[write++] = s;
      }
    }
  }
  if (reached) {
    reached->SetNumberOfComponents(1);
    reached->SetNumberOfTuples(write);
    std::copy(queue, queue + write, reached->GetPointer(0));
  }
}

void ComputeGraphDistanceFromSeeds(vtkPolyData* mesh, std::unique_ptr<xMeshTopology>& topology,
                                   vtkIdTypeArray* seeds, float* distances, float limit,
                                   float fill, vtkLinearTransform* metric) {
  if (!distances || !HasPointsAndPolys(mesh) || !HasSeeds(seeds)) return;
  const vtkIdType n = mesh->GetNumberOfPoints();
  // Seeds outside the mesh would index past the arrays: they are not seeds of this mesh.  A seed
  // given twice would enter the front twice and overrun its queue of one entry per point.
  vtkNew<vtkIdTypeArray> valid;
  std::vector<bool> taken(static_cast<size_t>(n), false);
  for (vtkIdType i = 0; i < seeds->GetNumberOfTuples(); ++i) {
    const vtkIdType s = seeds->GetValue(i);
    if (s < 0 || s >= n || taken[static_cast<size_t>(s)]) continue;
    taken[static_cast<size_t>(s)] = true;
    valid->InsertNextValue(s);
  }
  if (valid->GetNumberOfTuples() == 0) return;
  // A topology passed in is reused when it has one offset per mesh point plus one.
  if (!topology || static_cast<vtkIdType>(topology->Offsets.size()) != n + 1) {
    if (!topology) topology = std::make_unique<xMeshTopology>();
    topology->Build(mesh);
  }
  vtkSMPTools::Fill(distances, distances + n, -1.0f);
  std::vector<vtkIdType> predecessors(static_cast<size_t>(n)), queue(static_cast<size_t>(n));
  PropagateGraphDistance({GetPolysPointer(mesh), topology}, {GetPointsPointer(mesh), metric},
                         predecessors.data(), valid, distances, queue.data(), nullptr, limit);
  // Reached distances are sums of lengths and never negative, so the sign alone tells the
  // unreached points.
  vtkSMPTools::Transform(distances, distances + n, distances,
                         [fill](float d) { return d < 0.0f ? fill : d; });
}

void ComputeGraphDistanceArray(vtkPolyData* mesh, std::unique_ptr<xMeshTopology>& topology,
                               vtkIdTypeArray* seeds, vtkFloatArray* distances, float limit,
                               float fill, vtkLinearTransform* metric) {
  if (!distances || !HasPointsAndPolys(mesh) || !HasSeeds(seeds)) return;
  distances->SetNumberOfComponents(1);
  distances->SetNumberOfTuples(mesh->GetNumberOfPoints());
  ComputeGraphDistanceFromSeeds(mesh, topology, seeds, distances->GetPointer(0), limit, fill,
                                metric);
}
