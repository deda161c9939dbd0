#pragma once
// Refining a triangle mesh until no edge is longer than a given length.
class vtkPolyData;

// target (may be source) gets source's triangles split until every edge is at most
// maxEdgeLength, with the points the splitting made twice merged (1e-6 of the diagonal).
// Only points and triangles are kept: attribute arrays are emptied and normals dropped.
void SubdivideMesh(vtkPolyData* source, vtkPolyData* target, float maxEdgeLength);
