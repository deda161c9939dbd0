#pragma once
// The small surface operations the bottoms' merge and minimal-thickness objects are made of,
// over the mesh toolkit: a closed shell of a surface and the part of a mesh above a plane.
// Every function works on its arguments only, so different bottoms may call them at the same
// time.

class vtkPolyData;

// out := a closed shell from surface: the surface turned inside out, its copy moved thickness
// along the normals, and a band joining the two rims; consistently oriented.  A surface without
// triangles leaves out as it was.
void BuildOffsetShell(vtkPolyData* surface, float thickness, vtkPolyData* out);

// out := the part of mesh whose height along direction (unit) above origin exceeds height.
void ClipAbovePlane(vtkPolyData* mesh, const double origin[3], const double direction[3], float height,
                    vtkPolyData* out);
