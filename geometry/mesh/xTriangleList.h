#pragma once
// Hand-built triangle sets: the builders that number their triangles themselves (bands, fans,
// cylinders) collect them as a list and install them with their points in one step.

#include <vtkType.h>

#include <array>
#include <vector>

class vtkPoints;
class vtkPolyData;

using TriangleList = std::vector<std::array<vtkIdType, 3>>;

// Mesh becomes points with the triangles as its only cells; attribute arrays are emptied
// (ResetMesh) and the mesh is marked modified.
void SetPointsAndTriangles(vtkPolyData* mesh, vtkPoints* points, const TriangleList& triangles);
