#pragma once
// Cell and point normals of triangle meshes on the vertex adjacency (xMeshTopology).
//
// Cell normals are (P1 - P0) x (P2 - P0), unit length unless the triangle is degenerate.  A
// point normal is the normalised sum of the unit normals of its triangles, each counted once
// whatever its area; a vertex no triangle uses keeps (0, 0, 0).  Normals are unnamed float
// arrays of three components designated NORMALS.  No mesh operation keeps them current: code
// that moves points or changes triangles calls UpdateMeshNormals or ComputeMeshNormals after.

#include <memory>

#include <vtkType.h>

class vtkPolyData;
class vtkTriangle;
class xMeshTopology;

// The angle-weighted pseudo-normal of the triangle's vertex at corner (0, 1 or 2), the vertex
// rule of closest-feature normals.  polys is the flat connectivity (three ids per triangle),
// cellNormals three floats per triangle.  Returns the length of the sum before normalising.
float ComputeVertexPseudoNormal(int corner, float out[3], const xMeshTopology& topology,
                                vtkTriangle* triangle, const vtkIdType* polys,
                                const float* points, const float* cellNormals);

// Writes the unit normal of every triangle into normals (three floats per polygon).
void ComputeCellNormals(vtkPolyData* mesh, float* normals);
// Point normals from the cell normals already attached.
void UpdatePointNormals(vtkPolyData* mesh, const xMeshTopology& topology);
// Refreshes cell and then point normals, keeping float arrays already attached (so references
// to them stay valid); other attribute arrays are not touched.
void UpdateMeshNormalsWithTopology(vtkPolyData* mesh, const xMeshTopology& topology);
void UpdateMeshNormals(vtkPolyData* mesh);
// Replaces both normals arrays by new ones and empties every other attribute array.
void ComputeMeshNormalsWithTopology(vtkPolyData* mesh, const xMeshTopology& topology);
void ComputeMeshNormals(vtkPolyData* mesh);
