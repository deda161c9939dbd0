#pragma once
// Merging a list of meshes into one.

#include <vector>

class vtkPolyData;

// The meshes of the list that have points, in order; the list is emptied.
std::vector<vtkPolyData*> TakeMeshesWithPoints(std::vector<vtkPolyData*>& meshes);

// Appends the meshes that have points, in order, into target (which may be one of them) and,
// unless skipClean, merges points closer than 1e-6 of the bounding-box diagonal.  One mesh is
// copied as it is.  No mesh with points leaves target alone.  The list is emptied.
void AppendMeshes(std::vector<vtkPolyData*>& meshes, vtkPolyData* target, bool copyLines,
                  bool skipClean, bool copyAttributes);
