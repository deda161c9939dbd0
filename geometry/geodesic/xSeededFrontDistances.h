#pragma once
// Seeded front distances: an approximate distance field grown breadth-first from seed points
// over the point-neighbour graph of a triangle mesh, each newly reached point taking the
// shortest straight step from a point already reached, up to a maximum distance; points beyond
// it (or in another component) read the fill value.  A point's value never changes once set, so
// the field is never below the shortest edge path and cheap to grow (see xGraphDistance, which
// does the propagation).
//
// An optional linear transform maps every step vector before its length is taken (a scale of 2
// doubles the values).
//
// The mesh is checked first: points that are not single-precision floats, polygons that are not
// triangles, an empty seed list or a seed id off the mesh leave the distances untouched and give
// false.

#include "xMeshTopology.h"

#include <vtkType.h>

#include <memory>

class vtkFloatArray;
class vtkIdList;
class vtkLinearTransform;
class vtkPolyData;

// distances holds one float per mesh point.  links is the point-to-triangle incidence; built
// here when null or made for another mesh.
bool ComputeSeededFrontDistances(vtkPolyData* mesh, std::unique_ptr<xMeshTopology>& links,
                                 vtkIdList* seeds, float* distances, float maximumDistance,
                                 float fillValue, vtkLinearTransform* transform = nullptr);

// The same into a float array that is set to one component and one tuple per point (only when
// the mesh and seeds pass the checks).
bool ComputeSeededFrontDistanceArray(vtkPolyData* mesh, vtkIdList* seeds, vtkFloatArray* distances,
                                     float maximumDistance, float fillValue,
                                     vtkLinearTransform* transform = nullptr);
