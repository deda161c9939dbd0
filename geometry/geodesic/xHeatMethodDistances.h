#pragma once
// Heat-method geodesic distances (CGAL's Heat_method_3): the smooth alternative to the fast
// marching of vtkFastMarchingGeodesicDistance, and its reference in the benchmarks.  Kept in a
// file of their own because CGAL's solver is costly to compile.

#include <vtkType.h>

#include <vector>

class vtkPolyData;

// One distance per mesh point from the nearest seed into distances (resized); points of
// components without a valid seed, and points the solve could not reach, get notVisited.
// Returns false, leaving distances empty, when no seed lies on a triangle of the mesh.
bool ComputeHeatMethodDistances(vtkPolyData* mesh, const std::vector<vtkIdType>& seeds,
                                float notVisited, std::vector<float>& distances);
