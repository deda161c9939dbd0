#pragma once
// Graph distance over mesh edges from seed points: a first-in, first-out wave front in which a
// point takes, the first time it is met, the smallest of (edge length + distance) over its
// neighbours already reached, and keeps it.  A cheap upper bound of the shortest edge path (not
// a Dijkstra search); the surface geodesic is vtkFastMarchingGeodesicDistance.
//
// Edge vectors go through the linear part of an optional transform before their length is
// taken, so distances can be measured in a scaled space.  -1 marks an unreached point.

#include "xMeshTopology.h"

#include <vtkType.h>

#include <memory>
#include <vector>

class vtkFloatArray;
class vtkIdTypeArray;
class vtkLinearTransform;
class vtkPolyData;

// The mesh as the propagation reads it: flat triangles (three ids each) with their adjacency,
// and float points with the optional metric.
struct xGraphTopology {
  const vtkIdType* polys;
  const std::unique_ptr<xMeshTopology>& topology;
};
struct xGraphGeometry {
  const float* points;
  vtkLinearTransform* metric;
};

// distances must hold -1 for every point not yet reached.  Fills distance and predecessor (-1
// for a seed) of every reached point; queue (one entry per point plus one per repeated seed) receives the reached points
// in order, and reached is replaced by them, seeds first.  Points beyond limit stay unreached.
// Without seeds nothing changes.
void PropagateGraphDistance(const xGraphTopology& mesh, const xGraphGeometry& geometry,
                            vtkIdType* predecessors, vtkIdTypeArray* seeds, float* distances,
                            vtkIdType* queue, vtkIdTypeArray* reached, float limit);

// One distance per mesh point into distances: the propagated distance where the front arrived,
// fill elsewhere.  topology is built when null or not matching the mesh.  Without points, polys
// or seeds nothing is written.
void ComputeGraphDistanceFromSeeds(vtkPolyData* mesh, std::unique_ptr<xMeshTopology>& topology,
                                   vtkIdTypeArray* seeds, float* distances, float limit,
                                   float fill, vtkLinearTransform* metric = nullptr);

// The same into a one-component array sized to the mesh; untouched without points, polys or
// seeds.
void ComputeGraphDistanceArray(vtkPolyData* mesh, std::unique_ptr<xMeshTopology>& topology,
                               vtkIdTypeArray* seeds, vtkFloatArray* distances, float limit,
                               float fill, vtkLinearTransform* metric = nullptr);
