#pragma once
// The surface normal at a point of a mesh triangle given by its barycentric weights: the face
// normal inside the triangle, the mean of the two corners' vertex normals on an edge, the corner's
// vertex normal at a corner, so that walks over the surface see a normal that is continuous
// across edges and corners.  Vertex normals are angle-weighted (ComputeVertexPseudoNormal).

#include <vtkType.h>

class vtkTriangle;
class xMeshTopology;

// weights are replaced in place by their absolute values; a weight below tolerance counts as
// zero.  With all three below it, out is left unchanged.  polys is the flat connectivity (three
// ids per triangle), points three floats per vertex and faceNormals three floats per triangle
// (unit length).  triangle is the cell's vtkTriangle, whose point ids give the corners.
void TriangleNormalAt(float out[3], vtkIdType cell, const xMeshTopology& topology,
                      vtkTriangle* triangle, double weights[3], const vtkIdType* polys,
                      const float* points, const float* faceNormals, double tolerance);
