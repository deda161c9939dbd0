#pragma once
// ProjectPointsRadially: carries a point sequence onto a mesh along rays from a centre, then
// smooths the hits along the sequence and pulls them back onto the surface; refinement passes
// nudge them towards the surface's tangent planes so the curve follows it without kinks.

class vtkPoints;
class vtkPolyData;

// For every source point p the ray from the centre (the mesh's bounding-box centre when centre
// is null) through p, or with an axis the ray leaving the axis line through the centre at right
// angles towards p, is cut with the mesh; its crossing nearest to the ray's start is the hit.
// Points whose ray meets nothing are left out; result (float) receives the hits in source
// order, smoothed and projected back onto the mesh.  When no ray hits, result keeps its
// content.  With refinePasses > 0 the mesh's cell normals are smoothed in place (created when
// missing); with 0 the mesh is not changed.
void ProjectPointsRadially(vtkPoints* source, vtkPolyData* mesh, vtkPoints* result,
                           int refinePasses, const double* centre, const double* axis);
