#pragma once
// Small mesh utilities: mean normal, exchanging two meshes' geometry, assembling a mesh from
// prepared arrays, shifting triangle ids and standing a direction upright.

#include <vtkType.h>

#include <vector>

class vtkIdTypeArray;
class vtkPoints;
class vtkPolyData;
class vtkTransform;

// Unit mean of the point normals; out is untouched without points.  The mesh must have point
// normals.
void AveragePointNormal(vtkPolyData* mesh, float out[3]);
// a and b exchange their points and their polygons (or, with swapLines, their lines); both lose
// their attribute arrays' contents.  The same mesh twice does nothing.
void SwapMeshes(vtkPolyData* a, vtkPolyData* b, bool swapLines);
// triangles holds records (3, a, b, c), as the project's data file stores them.
void SetPointsAndTriangles(vtkPoints* points, vtkIdTypeArray* triangles, vtkPolyData* mesh);
// Adds offset to every triangle corner id (to concatenate after another point set).
void OffsetTriangleIds(vtkPolyData* mesh, vtkIdType offset);
// Appends: move the bounding-box centre to the origin, then turn direction onto +Z.
void AlignDirectionToZ(vtkPolyData* mesh, const float direction[3], vtkTransform* transform);

// Target's points become those of all meshes in order, with their point normals when every mesh
// has them; otherwise target keeps no normals (never an array that does not fit its points).
// Target's cells are not touched.  The list is emptied.
void MergeMeshPoints(std::vector<vtkPolyData*>& meshes, vtkPolyData* target);
